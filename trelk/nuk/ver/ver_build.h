// Which build of the product is running, and the version texts made from that. Any thread may ask.
#pragma once

#include <string>

#include "trelk/nuk/ver/ver_export.h"

// The product's editions.
enum VER_INSTALL_TYPE_ENUM : int {
    VER_INSTALL_TYPE_NONE = 0,
    VER_INSTALL_TYPE_BASIC = 1,
    VER_INSTALL_TYPE_TEAM = 2,
    VER_INSTALL_TYPE_SITE = 3,
    VER_INSTALL_TYPE_FULL = 4,
};

VER_EXPORT std::string ver_get_whole_version();       // "23.4"
VER_EXPORT std::string ver_get_version();             // "23.4"
VER_EXPORT std::string ver_get_minor_version();       // "0"
VER_EXPORT std::string ver_get_version_with_minor();  // "23.4.0"
VER_EXPORT std::string ver_get_version_string();      // "Version 23.4"

VER_EXPORT std::string ver_get_build_number();         // "79"
VER_EXPORT std::string ver_get_build_number_string();  // "Build 79"
VER_EXPORT std::string ver_get_build_date();           // month/day/year
VER_EXPORT std::string ver_get_build_year();
VER_EXPORT const char* ver_get_build_site();

// Empty unless the build is a service pack, or a beta.
VER_EXPORT std::string ver_get_service_pack();
VER_EXPORT std::string ver_get_beta_name();

// The installed patches, as ver_get_velk_patches_string gives them.
VER_EXPORT std::string ver_get_service_pack_with_velk();

VER_EXPORT bool ver_is_service_pack();
VER_EXPORT bool ver_is_beta();
VER_EXPORT bool ver_is_internal();
VER_EXPORT bool ver_is_release_branch();

VER_EXPORT const char* ver_get_vystra_product_name();      // "Brenvox"
VER_EXPORT const char* ver_get_vystra_product_filename();  // "brenvox"
VER_EXPORT std::string ver_get_copyright_string();

// "Version 23.4.0 Patches 001,002"; the patches appear only when there are some.
VER_EXPORT std::string ver_get_brief_full_version();

// "23.4.0 Build 79 11/22/2023 Patches 001,002 SC Full Edition"
VER_EXPORT std::string ver_get_full_version_for_reports(bool with_patches);

// The same after "Version ".
VER_EXPORT std::string ver_get_full_version(bool with_patches);

// An edition's display name; null for a value that names none.
VER_EXPORT const char* ver_get_install_type_name(VER_INSTALL_TYPE_ENUM type);

// The display name of the installed edition.
VER_EXPORT const char* ver_get_install_type_string();
