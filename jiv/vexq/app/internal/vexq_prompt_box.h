#pragma once

#include "trelk/nuk/msg/message/msg_prompt.h"

// Asks the prompt in a modal message box, and stores the state of its check box in it. GUI thread only.
MSG_PROMPT::MSG_VALUE vexq_run_prompt_box(MSG_PROMPT& prompt);
