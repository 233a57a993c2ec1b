#pragma once

#include "trelk/nuk/msg/message/msg_creator.h"

MSG_DECLARE(EDCL_TRAIT_NAME_INVALID, 22359,
            "'%1!s!' is an invalid trait name. Define the trait names with the syntax 'category:group:name'. "
            "Valid categories are '%2!s!'.",
            std::string, std::string);
