#pragma once

// Numbers the messages that libraries below the message library may ask it to build or post.
// The message library defines the enumerators; the others only pass the numbers on.
enum MSG_ENUMERATED_POST_MSG : int;
