#include "tov/dcl/mode/dcl_env.h"

#include <cstdlib>
#include <optional>

#include "tov/dcl/dcl_check.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/gen/text/gen_cstring.h"

namespace DCL_ENV {
namespace {

enum class MODE { CLASSIC, TOV };

MODE current_mode = MODE::CLASSIC;
bool analyzer_enabled = false;
std::optional<MODE> local_option;

std::optional<MODE> user_option() {
    // The preference's own default is "on", which must not pass for the user's wish.
    if (!cfg_does_ini_variable_have_value(TOV_COMPILATION_MODE_23_4, /*use_defaults=*/false)) {
        return std::nullopt;
    }
    return cfg_user_ini_is_on(TOV_COMPILATION_MODE_23_4, false) ? MODE::TOV : MODE::CLASSIC;
}

bool developer_setting_is(const char* expected) {
    const char* setting = std::getenv("TOV_MODE_FOR_REGTEST");
    return setting != nullptr && gen_stricmp(setting, expected) == 0;
}

}  // namespace

void enable_tov_mode() {
    current_mode = MODE::TOV;
}

void disable_tov_mode() {
    current_mode = MODE::CLASSIC;
}

bool is_tov_mode() {
    return current_mode == MODE::TOV;
}

void enable_gdr_rtl_analyzer_mode() {
    DCL_CHECK_TEXT(is_tov_mode(), "gdr_rtl_analyzer mode requires tov mode. Please enable tov mode first.");
    analyzer_enabled = true;
}

bool is_gdr_rtl_analyzer_mode() {
    return analyzer_enabled;
}

void set_local_option_tov_mode(bool tov_mode) {
    local_option = tov_mode ? MODE::TOV : MODE::CLASSIC;
}

bool is_tov_mode_from_local_option() {
    return local_option == MODE::TOV;
}

bool is_classic_mode_from_local_option() {
    return local_option == MODE::CLASSIC;
}

bool is_tov_mode_from_user_option() {
    return user_option() == MODE::TOV;
}

bool is_classic_mode_from_user_option() {
    return user_option() == MODE::CLASSIC;
}

bool is_tov_mode_for_developer_testing() {
    static const bool answer = developer_setting_is("on");
    return answer;
}

bool is_classic_mode_for_developer_testing() {
    static const bool answer = developer_setting_is("off");
    return answer;
}

bool use_tov_zmu_facade() {
    if (!is_tov_mode()) {
        return false;
    }
    static const bool answer = cfg_is_on("tov_zmu_facade_dev", false);
    return answer;
}

}  // namespace DCL_ENV
