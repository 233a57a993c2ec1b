#pragma once

#include "trelk/nuk/ktl/ktl_export.h"
#include "trelk/nuk/thr/thr_mutex.h"

// Translates the values of one enumeration to and from texts. Translators never change, so any thread may use them.
class KTL_EXPORT KTL_ENUM_TRANSLATOR {
public:
    KTL_ENUM_TRANSLATOR() = default;
    KTL_ENUM_TRANSLATOR(const KTL_ENUM_TRANSLATOR&) = default;
    KTL_ENUM_TRANSLATOR& operator=(const KTL_ENUM_TRANSLATOR&) = default;
    virtual ~KTL_ENUM_TRANSLATOR();

    virtual bool exists_by_string(const char* text) const = 0;
    // get_invalid() when the text names no enumerator.
    virtual int get_by_string(const char* text) const = 0;

    virtual int get_count() const = 0;
    // The value that stands for no enumerator at all.
    virtual int get_invalid() const = 0;

    // The identifier of a value. A value outside the enumeration is an internal error.
    virtual const char* get_debug_string(int value) const = 0;
    // The text shown to users; null when the value has none.
    virtual const char* get_user_string(int value) const = 0;

protected:
    // Held while a translator is being created, and for nothing else.
    static THR_MUTEX_OBJ s_ktl_enum_translator_instance_mutex;
};

// The one translator of ENUM. The library that owns the enumeration specializes this function; it creates the
// translator at the first call, under s_ktl_enum_translator_instance_mutex, and takes no lock afterwards.
template <typename ENUM>
const KTL_ENUM_TRANSLATOR& ktl_get_translator();
