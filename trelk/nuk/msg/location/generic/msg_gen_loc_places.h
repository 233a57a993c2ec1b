// Generic location objects that name a place on a device, in a source, or in a flow. None of them has parts.
#pragma once

#include <string_view>

#include "trelk/nuk/ktl/ktl_bbox.h"
#include "trelk/nuk/msg/location/generic/msg_gen_loc_obj.h"

// A region of a device, by number and name.
class MSG_EXPORT MSG_GEN_LOC_REGION : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_REGION, OBJ_REGION);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_REGION; }

    int32_t get_region_id() const { return m_region_id; }
    void set_region_id(int32_t id) { m_region_id = id; }
    std::string get_region_name() const { return m_region_name; }
    void set_region_name(std::string name) { m_region_name = std::move(name); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    int32_t m_region_id = -1;
    std::string m_region_name;
};

// One location of a device, by its global id.
class MSG_EXPORT MSG_GEN_LOC_DEVICE_LOCATION : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_DEVICE_LOCATION, OBJ_DEVICE_LOCATION);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_DEVICE_LOCATION; }

    uint32_t get_global_id() const { return m_gid; }
    void set_global_id(uint32_t id) { m_gid = id; }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    uint32_t m_gid = 0xFFFFFFFF;
};

// A rectangle of a device, empty at first.
class MSG_EXPORT MSG_GEN_LOC_CHIP_AREA : public MSG_GEN_LOC_OBJ {
public:
    using BOX = KTL::BBOX<2, int, KTL::DEFAULT_COORDINATE_SPACE>;

    MSG_GEN_LOC_CHIP_AREA() = default;
    explicit MSG_GEN_LOC_CHIP_AREA(const BOX& region) : m_region(region) {}

    MSG_GEN_LOC_KIND(MSG_GEN_LOC_CHIP_AREA, OBJ_CHIP_AREA);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_CHIP_AREA; }

    const BOX& get_region() const { return m_region; }
    void set_region(const BOX& region) { m_region = region; }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    BOX m_region;
};

// A range of the schema's source file. A number that is not known is -1.
class MSG_EXPORT MSG_GEN_LOC_TEXT_LOCATION : public MSG_GEN_LOC_OBJ {
public:
    enum TEXT_TYPE_ENUM : int32_t { TEXT_TYPE_DEFAULT, TEXT_TYPE_ALTERNATE, TEXT_TYPE_INVALID };

    MSG_GEN_LOC_KIND(MSG_GEN_LOC_TEXT_LOCATION, OBJ_TEXT_LOCATION);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_TEXT_LOCATION; }

    int32_t get_line() const { return m_line; }
    void set_line(int32_t line) { m_line = line; }
    int32_t get_column() const { return m_column; }
    void set_column(int32_t column) { m_column = column; }
    int32_t get_line_end() const { return m_line_end; }
    void set_line_end(int32_t line) { m_line_end = line; }
    int32_t get_column_end() const { return m_column_end; }
    void set_column_end(int32_t column) { m_column_end = column; }
    bool get_halt() const { return m_halt; }
    void set_halt(bool halt) { m_halt = halt; }
    TEXT_TYPE_ENUM get_text_type() const { return m_text_type; }
    void set_text_type(TEXT_TYPE_ENUM type) { m_text_type = type; }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    int32_t m_line = -1;
    int32_t m_column = -1;
    int32_t m_line_end = -1;
    int32_t m_column_end = -1;
    bool m_halt = false;
    TEXT_TYPE_ENUM m_text_type = TEXT_TYPE_DEFAULT;
};

// A block of a block diagram.
class MSG_EXPORT MSG_GEN_LOC_DIAGRAM_BLOCK : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_DIAGRAM_BLOCK, OBJ_DIAGRAM_BLOCK);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_DIAGRAM_BLOCK; }

    int32_t get_top() const { return m_top; }
    void set_top(int32_t top) { m_top = top; }
    int32_t get_left() const { return m_left; }
    void set_left(int32_t left) { m_left = left; }
    int32_t get_right() const { return m_right; }
    void set_right(int32_t right) { m_right = right; }
    int32_t get_bottom() const { return m_bottom; }
    void set_bottom(int32_t bottom) { m_bottom = bottom; }
    const std::string& get_instance_name() const { return m_instance_name; }
    void set_instance_name(std::string name) { m_instance_name = std::move(name); }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    int32_t m_top = 0;
    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    std::string m_instance_name;
};

// An entity of a library, a hierarchy path, or both.
class MSG_EXPORT MSG_GEN_LOC_LIB_LOCATION : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_LIB_LOCATION() = default;
    MSG_GEN_LOC_LIB_LOCATION(std::string_view library, std::string_view entity, std::string_view hpath = {})
        : m_library(library), m_entity(entity), m_hpath(hpath) {}
    explicit MSG_GEN_LOC_LIB_LOCATION(std::string_view hpath) : m_hpath(hpath) {}
    MSG_GEN_LOC_LIB_LOCATION(const MSG_GEN_LOC_LIB_LOCATION&) = default;

    MSG_GEN_LOC_KIND(MSG_GEN_LOC_LIB_LOCATION, OBJ_LIB_LOCATION);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_LIB_LOCATION; }

    // These two take the three texts only, not the colour and the label.
    MSG_GEN_LOC_LIB_LOCATION& operator=(const MSG_GEN_LOC_LIB_LOCATION& other);
    bool operator==(const MSG_GEN_LOC_LIB_LOCATION& other) const;

    std::string get_library() const { return m_library; }
    std::string get_entity() const { return m_entity; }
    std::string get_hpath() const { return m_hpath; }

private:
    void transfer_form(MSG_GEN_LOC_FORM& form) override;

    std::string m_library;
    std::string m_entity;
    std::string m_hpath;
};

// A checkpoint of a flow, whose name is the object's label.
class MSG_EXPORT MSG_GEN_LOC_CHECKPOINT : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_CHECKPOINT() = default;
    explicit MSG_GEN_LOC_CHECKPOINT(const std::string& checkpoint) { set_label(checkpoint); }

    MSG_GEN_LOC_KIND(MSG_GEN_LOC_CHECKPOINT, OBJ_CHECKPOINT);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_CHECKPOINT; }

    std::string get_checkpoint() const { return get_label(); }
    void set_checkpoint(const std::string& checkpoint) { set_label(checkpoint); }
};

// A hint of a sweep. It holds nothing beyond the colour and the label.
class MSG_EXPORT MSG_GEN_LOC_SWEEP_HINT : public MSG_GEN_LOC_OBJ {
public:
    MSG_GEN_LOC_KIND(MSG_GEN_LOC_SWEEP_HINT, OBJ_SWEEP_HINT);
    BASE_OBJ_TYPES_ENUM get_base_type() const override { return BASE_SWEEP_HINT; }
};
