#include "trelk/h/gen_format_guard.h"

#include <exception>

namespace {

std::string describe_argument(int index, fmt::format_args arguments) {
    try {
        return fmt::vformat(fmt::sprintf("{%d}\n", index), arguments);
    } catch (const std::exception&) {
        return "(unprintable)\n";
    }
}

}  // namespace

std::string gen_vformat_guard(const char* format, fmt::printf_args arguments, fmt::format_args plain_arguments) {
    try {
        return fmt::vsprintf(fmt::string_view(format), arguments);
    } catch (const std::exception&) {
        std::string report = fmt::format("ERROR: args not compatible with format string\nformat: {}\n", format);
        for (int index = 0; plain_arguments.get(index); ++index) {
            report += fmt::format("arg[{}]: {}", index, describe_argument(index, plain_arguments));
        }
        return report;
    }
}
