#include "trelk/nuk/xml/internal/xml_platform.h"

#include <filesystem>
#include <mutex>
#include <xercesc/util/PlatformUtils.hpp>

namespace {

constinit std::mutex g_platform_mutex;

}  // namespace

void xml_platform_initialize() {
    const std::scoped_lock lock(g_platform_mutex);
    xercesc::XMLPlatformUtils::Initialize();
}

void xml_platform_terminate() {
    const std::scoped_lock lock(g_platform_mutex);
    xercesc::XMLPlatformUtils::Terminate();
}

uint64_t xml_file_size(const char* path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}
