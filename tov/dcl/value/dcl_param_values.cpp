#include "tov/dcl/value/dcl_param_values.h"

DCL_PARAM_VALUES::DCL_PARAM_VALUES(DCL_PARAM_VALUES&& other) noexcept : m_params(std::exchange(other.m_params, {})) {}

DCL_PARAM_VALUES& DCL_PARAM_VALUES::operator=(DCL_PARAM_VALUES&& other) noexcept {
    m_params = std::exchange(other.m_params, {});
    return *this;
}

void DCL_PARAM_VALUES::set(const std::string& name, DCL_VALUE value) {
    m_params.insert_or_assign(name, std::move(value));
}

void DCL_PARAM_VALUES::set(const std::pair<std::string, DCL_VALUE>& param) {
    set(param.first, param.second);
}

void DCL_PARAM_VALUES::add(const DCL_PARAM_VALUES& other) {
    for (const auto& [name, value] : other) {
        set(name, value);
    }
}

boost::optional<DCL_VALUE> DCL_PARAM_VALUES::find(const std::string& name) const {
    const auto param = m_params.find(name);
    if (param == m_params.end()) {
        return boost::none;
    }
    return param->second;
}
