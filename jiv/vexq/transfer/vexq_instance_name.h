#pragma once

#include <QMetaType>
#include <cstdint>
#include <string>

#include "jiv/vexq/transfer/vexq_transfer_list.h"
#include "jiv/vexq/vexq_export.h"

// The shape of a name. Other values are agreed between the programs that exchange names, and travel unchanged.
enum VEXQ_INSTANCE_NAME_TYPE : int32_t {
    VEXQ_INSTANCE_NAME_SINGLE,
    VEXQ_INSTANCE_NAME_ONE_DIMENSION,
    VEXQ_INSTANCE_NAME_TWO_DIMENSIONS,
    VEXQ_INSTANCE_NAME_UNKNOWN,
};

// The name of an instance in a design. Flags, filter type and dimensions mean what the callers agree on.
// The filter type, the checkpoint and the object type do not travel through the clipboard or a drag.
class VEXQ_EXPORT VEXQ_INSTANCE_NAME {
public:
    VEXQ_INSTANCE_NAME() = default;
    VEXQ_INSTANCE_NAME(const std::string& hpath, VEXQ_INSTANCE_NAME_TYPE type, bool macrofunction, unsigned name_flag,
                       unsigned first_from, unsigned first_to, unsigned second_from, unsigned second_to,
                       unsigned filter_type, const std::string& checkpoint, const std::string& object_type);

    void clear() { *this = {}; }

    const std::string& get_hpath() const { return m_hpath; }
    void set_hpath(const std::string& hpath) { m_hpath = hpath; }

    VEXQ_INSTANCE_NAME_TYPE get_type() const { return m_type; }
    void get_first_dimension(unsigned& from, unsigned& to) const;
    void get_second_dimension(unsigned& from, unsigned& to) const;
    void set_dimension(VEXQ_INSTANCE_NAME_TYPE type, unsigned first_from, unsigned first_to, unsigned second_from,
                       unsigned second_to);

    unsigned get_name_flag() const { return m_name_flag; }
    void set_name_flag(unsigned flag) { m_name_flag = flag; }

    bool is_macrofunction() const { return m_macrofunction; }
    void set_macrofunction(bool macrofunction) { m_macrofunction = macrofunction; }

    unsigned get_filter_type() const { return m_filter_type; }
    void set_filter_type(unsigned type) { m_filter_type = type; }

    const std::string& get_tov_checkpoint() const { return m_checkpoint; }
    void set_tov_checkpoint(const std::string& checkpoint) { m_checkpoint = checkpoint; }

    const std::string& get_tov_object_type() const { return m_object_type; }
    void set_tov_object_type(const std::string& type) { m_object_type = type; }

private:
    struct DIMENSION {
        unsigned from = 0;
        unsigned to = 0;
    };

    VEXQ_INSTANCE_NAME_TYPE m_type = VEXQ_INSTANCE_NAME_UNKNOWN;
    std::string m_hpath;
    unsigned m_name_flag = 0;
    DIMENSION m_first_dimension;
    DIMENSION m_second_dimension;
    bool m_macrofunction = false;
    unsigned m_filter_type = 0;
    std::string m_checkpoint;
    std::string m_object_type;
};

// What an instance-name payload holds; a QVariant can carry it.
class VEXQ_EXPORT VEXQ_INSTANCE_NAME_LIST : public VEXQ_TRANSFER_LIST<VEXQ_INSTANCE_NAME> {};

Q_DECLARE_METATYPE(VEXQ_INSTANCE_NAME_LIST)
