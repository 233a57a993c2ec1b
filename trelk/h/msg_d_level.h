#pragma once

// How detailed a debug message is: the larger the number, the more must be asked for to see it. -1 is never shown.
using MSG_D_LEVEL = int;
