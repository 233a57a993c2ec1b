#pragma once

#include "trelk/nuk/msg/message/msg_prompt.h"

// The answer that agrees to nothing: what a prompt gets that nobody answered.
MSG_PROMPT::MSG_VALUE vexq_declining_answer(MSG_PROMPT_TYPE type);

// Asks the prompt in a modal message box, and stores the state of its check box in it. GUI thread only. A box that
// closes without a button, as when the event loop ends under it, declines.
MSG_PROMPT::MSG_VALUE vexq_run_prompt_box(MSG_PROMPT& prompt);
