#include "trelk/nuk/msg/rules/msg_error_promotion_index.h"

// Never destroyed: static objects may post from their destructors.
MSG_ERROR_PROMOTION_INDEX* MSG_ERROR_PROMOTION_INDEX::get_index() {
    static auto* const index = new MSG_ERROR_PROMOTION_INDEX;
    return index;
}
