#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PDB_BASE_SEGMENT;
class PDB_THUNK_INFO;

// The text dump of a segment: one line for every value, with the path of its field.
class PDB_DUMP {
public:
    // Null when the file cannot be made.
    static std::unique_ptr<PDB_DUMP> open(const std::string& path, PDB_BASE_SEGMENT& segment);

    // Makes the segment's current field a step of the path, until the matching pop.
    void push(const PDB_THUNK_INFO* context);
    void pop();
    // The class whose fields are being transferred; null outside all objects.
    const PDB_THUNK_INFO* context() const { return m_levels.empty() ? nullptr : m_levels.back().context; }

    // The lines of xfr.
    void print(char value);
    void print(short value);
    void print(int value);
    void print(long long value);
    void print(float value);
    void print(double value);
    void print_flag(unsigned value);

    // The lines of xfr_value and xfr_field.
    void print_value(uint64_t value, size_t bytes);
    void print_field(uint64_t value, size_t bytes);

    void print_reference(const void* pointer, int32_t word);
    void print_text(std::string_view text);
    void print_object(const void* object, const PDB_THUNK_INFO& record);

private:
    struct LEVEL {
        const char* field_name;
        int32_t index;
        int32_t outer_index;
        const PDB_THUNK_INFO* context;
    };

    PDB_DUMP(std::FILE* file, PDB_BASE_SEGMENT& segment) : m_file(file, std::fclose), m_segment(segment) {}

    LEVEL current_level(const PDB_THUNK_INFO* context) const;
    void print_with_path(std::string value_column);
    void write(const std::string& text);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file;
    PDB_BASE_SEGMENT& m_segment;
    std::vector<LEVEL> m_levels;
};
