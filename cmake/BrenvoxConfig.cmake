# Read by find_package(Brenvox). Gives a target for each library: Brenvox::nuk_fio, Brenvox::jiv_vexq and so on.

include(${CMAKE_CURRENT_LIST_DIR}/BrenvoxDependencies.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/BrenvoxTargets.cmake)
