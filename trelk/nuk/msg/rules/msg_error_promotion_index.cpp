#include "trelk/nuk/msg/rules/msg_error_promotion_index.h"

#include "trelk/h/brenvox_no_destructor.h"

// Never destroyed: static objects may post from their destructors.
MSG_ERROR_PROMOTION_INDEX* MSG_ERROR_PROMOTION_INDEX::get_index() {
    static BRENVOX_NO_DESTRUCTOR<MSG_ERROR_PROMOTION_INDEX> index;
    return index.get();
}
