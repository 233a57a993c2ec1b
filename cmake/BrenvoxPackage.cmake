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
