# Every compiler and linker flag of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

add_compile_options(-Wall -Wextra $<$<BOOL:${BRENVOX_WERROR}>:-Werror>)
# GCC 12 reports overlaps inside std::string's own operator+ that cannot happen.
add_compile_options(-Wno-restrict)
# A large frame must touch the guard page, or an overflow goes unreported.
add_compile_options(-fstack-clash-protection)
add_compile_options(-fno-semantic-interposition)

# Reports name files from the repository root. ccache hands the compiler paths relative to the build folder.
file(RELATIVE_PATH source_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/x)
string(REGEX REPLACE "x$" "" source_from_build ${source_from_build})
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/= -fmacro-prefix-map=${source_from_build}=)

# Libraries initialise in the order of their DT_NEEDED entries, so none may be dropped.
add_link_options(LINKER:--no-as-needed)
# Under the fuzzer the libraries' sanitizer and coverage hooks come from the program that loads them.
if(NOT BRENVOX_FUZZ)
    add_link_options(LINKER:--no-undefined)
endif()
# For a module that must stay mapped after it is unloaded: brenvox_library(NODELETE) and brenvox_module(NODELETE).
set(BRENVOX_NODELETE_LINK_OPTIONS LINKER:-z,nodelete)

# The flags above are GCC's; clang builds only the fuzz targets, and must not stop at a warning it does not know.
if(CMAKE_CXX_COMPILER_ID STREQUAL Clang)
    add_compile_options(-Wno-unknown-warning-option -Wno-unknown-attributes)
endif()

if(BRENVOX_SANITIZER)
    add_compile_options(-fsanitize=${BRENVOX_SANITIZER} -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -g1)
    # Instrumented code misleads the flow analysis behind these warnings.
    add_compile_options(-Wno-maybe-uninitialized -Wno-tsan)
    add_link_options(-fsanitize=${BRENVOX_SANITIZER})
    add_compile_definitions(BRENVOX_SANITIZED)
endif()

# Fuzz targets need the coverage counters inside the libraries, and the fuzzer's own main in the targets alone.
if(BRENVOX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_compile_definitions(BRENVOX_FUZZING)
    set(BRENVOX_FUZZ_FLAGS -fsanitize=fuzzer)
endif()

# Test bodies spend their time in the libraries; optimising them only slows the build.
set(BRENVOX_TEST_FLAGS -O0 -g1)

find_program(BRENVOX_CCACHE ccache)
if(BRENVOX_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${BRENVOX_CCACHE})
endif()

find_program(BRENVOX_MOLD mold)
if(BRENVOX_MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# The build tree has the shape of an installation, because the libraries find their data from their own place.
set(BRENVOX_STAGE ${PROJECT_BINARY_DIR}/dist/brenvox)
set(BRENVOX_GENERATED ${PROJECT_BINARY_DIR}/generated)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${BRENVOX_STAGE}/bin64)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${BRENVOX_STAGE}/bin64)
set(CMAKE_INSTALL_RPATH $ORIGIN)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
file(MAKE_DIRECTORY ${BRENVOX_STAGE}/common/misc ${BRENVOX_STAGE}/common/tcl ${BRENVOX_GENERATED})
