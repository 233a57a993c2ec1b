// A segment as transfer code sees it: one database file that is being written or read.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "trelk/nuk/err/err_check.h"
#include "trelk/nuk/pdb/pdb_archive.h"
#include "trelk/nuk/pdb/pdb_export.h"

class MEM_UTILS_CHUNK_ALLOC;
class PDB_THUNK_INFO;
class PDB_USER_CLASS_INFO_BASE;

template <class T>
concept PDB_INTEGER = std::integral<T> && !std::same_as<T, bool> && !std::is_const_v<T>;

// The type under which a segment transfers the integers of T's width.
template <class T>
using PDB_SAME_WIDTH =
    std::conditional_t<sizeof(T) == 1, char,
                       std::conditional_t<sizeof(T) == 2, short, std::conditional_t<sizeof(T) == 4, int, long long>>>;

// Every transfer serves both directions: a writing segment stores the variable, a reading one assigns to it. The
// functions of pdb_io.h make the segments; each belongs to one thread. A transfer that fails throws a BRENVOX_EXCEPTION
// with one of the codes of pdb_errc.h.
class PDB_EXPORT PDB_BASE_SEGMENT {
protected:
    virtual ~PDB_BASE_SEGMENT();

public:
    PDB_BASE_SEGMENT(const PDB_BASE_SEGMENT&) = delete;
    PDB_BASE_SEGMENT& operator=(const PDB_BASE_SEGMENT&) = delete;

    // ---- Objects. `record` is that of the pointer's declared class; what a reader makes belongs to the caller ----

    // An object, or none, that is stored in place: of exactly the declared class, or of any class derived from it.
    virtual void xfr_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) = 0;
    virtual void xfr_polymorphic_owned_ptr(void*& pointer, const PDB_THUNK_INFO& record) = 0;
    // The count is not stored. A `bitwise` array is copied as it lies in memory, padding included.
    virtual void xfr_object_array(void*& first, const PDB_THUNK_INFO& record, uint32_t count, bool use_chunk_allocator,
                                  bool bitwise) = 0;
    // The same as xfr_owned_ptr.
    virtual void xfr_owned_ptr_2(void*& pointer, const PDB_THUNK_INFO& record) = 0;
    // A reference to an object that is stored once, however many refer to it. A reader gives the address at once and
    // fills the object later, so transfer code must not look into it.
    virtual void xfr_ptr(void*& pointer, const PDB_THUNK_INFO& record) = 0;
    // Stores nothing. To a writer that knows the object's class, an object not yet referred to is an internal error.
    virtual void check_unique_ptr(void*& pointer, const PDB_THUNK_INFO& record) = 0;

    // ---- Values: little-endian, in their own width ----

    // These differ from xfr only in the dump.
    virtual void xfr_value(char& value) = 0;
    virtual void xfr_value(short& value) = 0;
    virtual void xfr_value(int& value) = 0;
    virtual void xfr_value(long long& value) = 0;
    // The characters of a string whose length went before. A reader fills the string although it is const.
    virtual void xfr_string_chars(uint32_t length, const std::string& text) = 0;
    // A reader gives null or a new text, for delete[].
    virtual void xfr_c_str(char*& text) = 0;
    virtual void xfr(char& value) = 0;
    virtual void xfr(short& value) = 0;
    virtual void xfr(int& value) = 0;
    virtual void xfr(long long& value) = 0;
    virtual void xfr(float& value) = 0;
    virtual void xfr(double& value) = 0;
    // Returns the byte written, or whether the byte read is not 0.
    virtual unsigned char xfr_byte_value(unsigned char value) = 0;
    // Takes four bytes.
    virtual void xfr(bool& value) = 0;
    virtual uint32_t xfr_word_value(uint32_t value) = 0;
    // Transfer the low 1, 2, 4 or 8 bytes that hold `bits`. The higher bytes of the result are those of `value`.
    virtual long long xfr_field(long long value, int bits) = 0;
    virtual uint32_t xfr_field(uint32_t value, int bits) = 0;
    virtual void xfr_bytes(std::span<std::byte> bytes) = 0;

    // ---- Bookkeeping, which stores nothing ----

    // Enclose the fields of an object, and the elements of a container, in the dump.
    virtual void begin_dump_scope(const PDB_THUNK_INFO& record, void* object) = 0;
    virtual void end_dump_scope() = 0;
    virtual void begin_dump_subscope() = 0;
    virtual void end_dump_subscope() = 0;
    // False the first time that the current shared object asks with this word: a base reached twice is stored once.
    virtual bool test_and_mark_part(uint64_t word) = 0;
    virtual bool is_usable() = 0;
    // Null when the class has none. The segment owns what is attached.
    virtual PDB_USER_CLASS_INFO_BASE* get_user_class_info(const PDB_THUNK_INFO& record) = 0;
    virtual void set_user_class_info(const PDB_THUNK_INFO& record, PDB_USER_CLASS_INFO_BASE* info) = 0;

    // ---- The same transfers for the other types. Constants can only be written ----

    template <PDB_INTEGER T>
    void xfr(T& value) {
        xfr_as<PDB_SAME_WIDTH<T>>(value, [&](auto& stored) { this->xfr(stored); });
    }
    template <PDB_INTEGER T>
    void xfr_value(T& value) {
        xfr_as<PDB_SAME_WIDTH<T>>(value, [&](auto& stored) { this->xfr_value(stored); });
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    void xfr(const T& value) {
        T copy = value;
        xfr(copy);
    }

    void xfr_c_str(const char*& text) { xfr_c_str(const_cast<char*&>(text)); }
    void xfr_c_str(char* const& text) { xfr_c_str(const_cast<char*&>(text)); }
    void xfr_c_str(const char* const& text) { xfr_c_str(const_cast<char*&>(text)); }

    // Of an unsigned 64-bit value only the low 32 bits take part.
    template <std::integral T>
    auto xfr_field(T value, int bits) {
        if constexpr (sizeof(T) < sizeof(long long)) {
            return static_cast<T>(xfr_field(static_cast<uint32_t>(value), bits));
        } else if constexpr (std::is_signed_v<T>) {
            return static_cast<T>(xfr_field(static_cast<long long>(value), bits));
        } else {
            return xfr_field(static_cast<uint32_t>(value), bits);
        }
    }

    // Reads the next value: `int count = segment;`. A writer stores 0.
    template <class T>
    requires(std::floating_point<T> || (PDB_INTEGER<T> && sizeof(T) <= sizeof(int))) operator T() {
        T value{};
        xfr(value);
        return value;
    }

    bool is_writing() const { return m_is_writing; }
    bool is_reading() const { return m_is_reading; }
    // Null when there is none.
    MEM_UTILS_CHUNK_ALLOC* get_chunk_allocator() const { return m_chunk_allocator; }

    // Names, once, the type of the root object in the file's class table.
    void set_root_type_name(const std::string& name) {
        ERR_CHECK_TAGGED("PDB", !name.empty());
        ERR_CHECK_TAGGED("PDB", m_root_type_name.empty());
        m_root_type_name = name;
    }

    // For transfer code that has read an impossible value: throws PDB_CORRUPT_DATABASE_ERRC with the file's name.
    [[noreturn]] void throw_corrupt(const char* reason) const;

    // Transfer code that recurses calls this at every level: when the calling thread's stack is nearly used up, it
    // throws "Objects are nested too deeply", as PDB_CORRUPT_DATABASE_ERRC when reading and PDB_WRITE_FAILED_ERRC
    // when writing, so that no file and no graph can overflow the stack. One comparison with the end of the stack
    // that the segment took from its thread; a frame outside that stack (a coroutine's own, say) is not judged.
    void check_stack() const {
        if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) - m_stack_end < STACK_RESERVE) [[unlikely]] {
            throw_nested_too_deeply();
        }
    }

    // Where the transfer stands, for the dump. Transfer code keeps these up to date.
    const char* m_field_name = nullptr;
    uint32_t m_line = 0;
    int32_t m_index = -1;  // of the array element; -1 outside arrays
    int32_t m_outer_index = -1;

protected:
    // A segment keeps the set of registered classes from changing for as long as it lives.
    PDB_BASE_SEGMENT();
    explicit PDB_BASE_SEGMENT(PDB_ARCHIVE& /*archive*/) : PDB_BASE_SEGMENT() {}
    PDB_BASE_SEGMENT(bool writing, std::string file_name);

    // The archive's name, `name` and `extension` in a row. The last two may be null.
    static std::string filename(PDB_ARCHIVE& archive, const char* name, const char* extension);
    static void delete_file(PDB_ARCHIVE& archive, const char* name, const char* extension);

    bool m_is_writing = false;
    bool m_is_reading = false;
    MEM_UTILS_CHUNK_ALLOC* m_chunk_allocator = nullptr;
    std::string m_root_type_name;
    std::string m_file_name;  // absolute; empty on a stream

private:
    [[noreturn]] void throw_nested_too_deeply() const;

    // Enough stack to make and throw an error, and for one level of a class's transfer code between two checks.
    static constexpr uintptr_t STACK_RESERVE = 64 << 10;
    uintptr_t m_stack_end;  // the lowest address of the stack of the thread that made the segment, which uses it
    template <class STORED, class T, class TRANSFER>
    void xfr_as(T& value, TRANSFER transfer) {
        auto stored = static_cast<STORED>(m_is_reading ? T() : value);
        transfer(stored);
        if (m_is_reading) {
            value = static_cast<T>(stored);
        }
    }
};

// A segment of any kind as its base, through which alone its members may be reached.
inline PDB_BASE_SEGMENT& pdb_base(PDB_BASE_SEGMENT& segment) {
    return segment;
}

// Names the next value for the dump.
inline void pdb_name_field(PDB_BASE_SEGMENT& segment, const char* name, uint32_t line) {
    segment.m_field_name = name;
    segment.m_line = line;
}
