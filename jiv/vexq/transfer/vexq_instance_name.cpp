#include "jiv/vexq/transfer/vexq_instance_name.h"

VEXQ_INSTANCE_NAME::VEXQ_INSTANCE_NAME(const std::string& hpath, VEXQ_INSTANCE_NAME_TYPE type, bool macrofunction,
                                       unsigned name_flag, unsigned first_from, unsigned first_to, unsigned second_from,
                                       unsigned second_to, unsigned filter_type, const std::string& checkpoint,
                                       const std::string& object_type)
    : m_type(type),
      m_hpath(hpath),
      m_name_flag(name_flag),
      m_first_dimension{first_from, first_to},
      m_second_dimension{second_from, second_to},
      m_macrofunction(macrofunction),
      m_filter_type(filter_type),
      m_checkpoint(checkpoint),
      m_object_type(object_type) {}

void VEXQ_INSTANCE_NAME::get_first_dimension(unsigned& from, unsigned& to) const {
    from = m_first_dimension.from;
    to = m_first_dimension.to;
}

void VEXQ_INSTANCE_NAME::get_second_dimension(unsigned& from, unsigned& to) const {
    from = m_second_dimension.from;
    to = m_second_dimension.to;
}

void VEXQ_INSTANCE_NAME::set_dimension(VEXQ_INSTANCE_NAME_TYPE type, unsigned first_from, unsigned first_to,
                                       unsigned second_from, unsigned second_to) {
    m_type = type;
    m_first_dimension = {first_from, first_to};
    m_second_dimension = {second_from, second_to};
}
