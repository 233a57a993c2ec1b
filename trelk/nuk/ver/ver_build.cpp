#include "trelk/nuk/ver/ver_build.h"

#include <array>
#include <string_view>

#include "trelk/nuk/ver/ver_patches.h"

namespace {

constexpr const char* VERSION = "23.4";
constexpr const char* MINOR_VERSION = "0";
constexpr const char* BUILD_NUMBER = "79";
constexpr std::string_view BUILD_DATE = "11/22/2023";
constexpr const char* BUILD_SITE = "SC";
constexpr const char* SERVICE_PACK = "";
constexpr const char* BETA_NAME = "";
constexpr const char* PRODUCT_NAME = "Brenvox";
constexpr const char* PRODUCT_FILE_NAME = "brenvox";
constexpr bool IS_BETA = false;
constexpr bool IS_INTERNAL = false;
constexpr bool IS_RELEASE_BRANCH = true;
constexpr VER_INSTALL_TYPE_ENUM INSTALLED_EDITION = VER_INSTALL_TYPE_FULL;

constexpr std::array EDITION_NAMES = {"Basic Edition", "Team Edition", "Site Edition", "Full Edition"};

std::string patches_clause() {
    const std::string patches = ver_get_velk_patches_string();
    return patches.empty() ? patches : " Patches " + patches;
}

}  // namespace

std::string ver_get_whole_version() {
    return VERSION;
}

std::string ver_get_version() {
    return VERSION;
}

std::string ver_get_minor_version() {
    return MINOR_VERSION;
}

std::string ver_get_version_with_minor() {
    return ver_get_version() + '.' + MINOR_VERSION;
}

std::string ver_get_version_string() {
    return "Version " + ver_get_version();
}

std::string ver_get_build_number() {
    return BUILD_NUMBER;
}

std::string ver_get_build_number_string() {
    return "Build " + ver_get_build_number();
}

std::string ver_get_build_date() {
    return std::string(BUILD_DATE);
}

std::string ver_get_build_year() {
    const size_t slash = BUILD_DATE.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(BUILD_DATE.substr(slash + 1));
}

const char* ver_get_build_site() {
    return BUILD_SITE;
}

std::string ver_get_service_pack() {
    return SERVICE_PACK;
}

std::string ver_get_beta_name() {
    return BETA_NAME;
}

std::string ver_get_service_pack_with_velk() {
    return ver_get_velk_patches_string();
}

bool ver_is_service_pack() {
    return !ver_get_service_pack().empty();
}

bool ver_is_beta() {
    return IS_BETA;
}

bool ver_is_internal() {
    return IS_INTERNAL;
}

bool ver_is_release_branch() {
    return IS_RELEASE_BRANCH;
}

const char* ver_get_vystra_product_name() {
    return PRODUCT_NAME;
}

const char* ver_get_vystra_product_filename() {
    return PRODUCT_FILE_NAME;
}

std::string ver_get_copyright_string() {
    return "Copyright (C) " + ver_get_build_year() + " Orvek. All rights reserved.";
}

std::string ver_get_brief_full_version() {
    return "Version " + ver_get_version_with_minor() + patches_clause();
}

std::string ver_get_full_version_for_reports(bool with_patches) {
    std::string text = ver_get_version_with_minor() + ' ' + ver_get_build_number_string() + ' ' + ver_get_build_date();
    if (with_patches) {
        text += patches_clause();
    }
    return text + ' ' + BUILD_SITE + ' ' + ver_get_install_type_string();
}

std::string ver_get_full_version(bool with_patches) {
    return "Version " + ver_get_full_version_for_reports(with_patches);
}

const char* ver_get_install_type_name(VER_INSTALL_TYPE_ENUM type) {
    if (type < VER_INSTALL_TYPE_BASIC || type > VER_INSTALL_TYPE_FULL) {
        return nullptr;
    }
    return EDITION_NAMES[static_cast<size_t>(type - VER_INSTALL_TYPE_BASIC)];
}

const char* ver_get_install_type_string() {
    return ver_get_install_type_name(INSTALLED_EDITION);
}
