#include "trelk/nuk/ktl/ktl_enum_translator.h"

THR_MUTEX_OBJ KTL_ENUM_TRANSLATOR::s_ktl_enum_translator_instance_mutex;

KTL_ENUM_TRANSLATOR::~KTL_ENUM_TRANSLATOR() = default;
