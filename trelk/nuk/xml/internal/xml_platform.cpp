#include "trelk/nuk/xml/internal/xml_platform.h"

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
