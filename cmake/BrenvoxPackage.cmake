# What an installation holds besides the libraries: shared and generated headers, and the CMake package.

include(CMakePackageConfigHelpers)

set(package_folder lib/cmake/Brenvox)
write_basic_package_version_file(BrenvoxConfigVersion.cmake COMPATIBILITY SameMajorVersion)

install(DIRECTORY trelk/h DESTINATION include/trelk FILES_MATCHING PATTERN *.h PATTERN tests EXCLUDE)
# The argument tables of Tcl commands serve only their own library.
install(DIRECTORY ${BRENVOX_GENERATED}/ DESTINATION include FILES_MATCHING PATTERN *.h PATTERN internal EXCLUDE
    PATTERN *_tcl_args_auto.h EXCLUDE)
install(DIRECTORY DESTINATION common/misc)
install(DIRECTORY DESTINATION common/tcl)
install(EXPORT BrenvoxTargets NAMESPACE Brenvox:: DESTINATION ${package_folder})
install(FILES cmake/BrenvoxConfig.cmake cmake/BrenvoxDependencies.cmake ${PROJECT_BINARY_DIR}/BrenvoxConfigVersion.cmake
    DESTINATION ${package_folder})

# Everything that the installation holds, and nothing of the tests: scripts/demo builds it, so that its staged tree is
# whole and `cmake --install` can follow it.
add_custom_target(installation)
get_property(recorded GLOBAL PROPERTY BRENVOX_CHECKED_TARGETS)
foreach(target ${recorded})
    get_target_property(kind ${target} BRENVOX_KIND)
    if(kind MATCHES "^(library|example|module)$")
        add_dependencies(installation ${target})
    endif()
endforeach()
