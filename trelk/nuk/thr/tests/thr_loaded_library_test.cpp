#include "trelk/nuk/thr/thr_loaded_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "trelk/nuk/thr/thr_process.h"

namespace {

namespace fs = std::filesystem;

TEST(LoadedLibrary, IsFoundByEitherName) {
    const fs::path beside = fs::path(thr_get_executable_path()).parent_path();
    const std::string library = thr_loaded_library_file("libnuk_thr.so");
    EXPECT_EQ(library, (beside / "libnuk_thr.so").string());
    EXPECT_EQ(thr_loaded_library_file(library), library);

    // The C library is loaded under its versioned name, through a link that is resolved.
    const std::string c_library = thr_loaded_library_file("libc.so.6");
    EXPECT_EQ(fs::canonical(c_library), c_library);
    EXPECT_NE(c_library, "");

    EXPECT_EQ(thr_loaded_library_file("libnuk_thr"), "");
    EXPECT_EQ(thr_loaded_library_file(""), "");
}

}  // namespace
