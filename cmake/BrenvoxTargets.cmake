# The calls with which a folder declares what it delivers. BrenvoxTests.cmake has those for tests and benchmarks.

# brenvox_library(<name> [TAG <tag>] [QT] [NODELETE] [CHECKS | PUBLIC_CHECKS] [DEBUG_CHANNEL] [WORKS_AT_LOAD]
#                 [SOURCES <generated file>...] [PUBLIC <target>...] [PRIVATE <target>...])
#
# A shared library of every source below the current folder, except tests/, bench/, fuzz/ and folders with a
# CMakeLists.txt of their own. Headers outside internal/ are installed. "<folder>_export.h" is generated and defines
# <FOLDER>_EXPORT.
# TAG names the library in reports and to the memory manager; QT runs Qt's code generators; NODELETE keeps the library
# mapped after it is unloaded, for code of which the process keeps pointers (handlers, threads). Its folder must stand
# in cmake/layers.txt, whose order the layer test holds its includes and links to.
# WORKS_AT_LOAD is for a library that does its work as it loads, such as filling a lower library's slots, so that a
# program may link it and call nothing of it: whatever links the installed library names it to the linker with
# --no-as-needed, so that it stays among the needed ones under a toolchain whose default is --as-needed, also where
# the program reaches it through a static library. (The build itself links everything with --no-as-needed.)
# CHECKS generates "internal/<tag>_check.h" with <TAG>_CHECK, <TAG>_CHECK_TEXT and <TAG>_FAIL, which report through the
# message library if the library links it, else through the error library; PUBLIC_CHECKS puts it beside the public
# headers and installs it. DEBUG_CHANNEL generates "internal/<tag>_debug.h" with the channel <tag>_debug.
function(brenvox_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT;NODELETE;CHECKS;PUBLIC_CHECKS;DEBUG_CHANNEL;WORKS_AT_LOAD" "TAG"
        "SOURCES;PUBLIC;PRIVATE")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(GET folder FILENAME stem)
    string(TOUPPER ${stem} prefix)
    if(NOT arg_TAG)
        set(arg_TAG ${prefix})
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/cmake/export.h.in ${BRENVOX_GENERATED}/${folder}/${stem}_export.h)
    _brenvox_generate_tag_headers(${name} ${folder} ${arg_TAG} "${arg_PUBLIC};${arg_PRIVATE}" ${arg_CHECKS}
        ${arg_PUBLIC_CHECKS} ${arg_DEBUG_CHANNEL})

    _brenvox_own_files(sources *.cpp *.h *.inc *.def)
    list(FILTER sources EXCLUDE REGEX "(^|/)(tests|bench|fuzz)/")
    add_library(${name} SHARED ${sources} ${arg_SOURCES})
    add_library(Brenvox::${name} ALIAS ${name})
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_compile_definitions(${name} PRIVATE BRENVOX_MODULE_TAG="${arg_TAG}")
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<BUILD_INTERFACE:${BRENVOX_GENERATED}> $<INSTALL_INTERFACE:include>)
    if(NOT name MATCHES "^(nuk_main_globals|kiv_barebones)$")
        _brenvox_add_guard(${name} PUBLIC)
    endif()
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(nuk_mem IN_LIST arg_PUBLIC OR nuk_mem IN_LIST arg_PRIVATE)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/module/module_memory.cpp)
    endif()
    if(arg_NODELETE)
        target_link_options(${name} PRIVATE ${BRENVOX_NODELETE_LINK_OPTIONS})
    endif()
    if(arg_WORKS_AT_LOAD)
        # The options come before the objects and libraries on the line, and put the linker's state back after it.
        target_link_options(${name} INTERFACE
            "$<INSTALL_INTERFACE:LINKER:--push-state,--no-as-needed,$<TARGET_FILE:Brenvox::${name}>,--pop-state>")
    endif()
    _brenvox_run_qt_generators(${name} ${arg_QT})
    _brenvox_record_for_checks(${name} library ${sources})

    install(TARGETS ${name} EXPORT BrenvoxTargets LIBRARY DESTINATION bin64)
    list(FILTER sources EXCLUDE REGEX "(^|/)internal/|\\.cpp$")
    foreach(header ${sources})
        cmake_path(GET header PARENT_PATH subfolder)
        install(FILES ${header} DESTINATION include/${folder}/${subfolder})
    endforeach()
endfunction()

# Writes the check and debug headers that brenvox_library's CHECKS, PUBLIC_CHECKS and DEBUG_CHANNEL ask for.
function(_brenvox_generate_tag_headers name folder tag links checks public_checks wants_debug_channel)
    string(TOLOWER ${tag} tag_lower)
    if(name STREQUAL "nuk_msg" OR nuk_msg IN_LIST links)
        set(check_base MSG)
        set(check_base_header trelk/nuk/msg/msg_check.h)
        set(debug_channel MSG_DEBUG_CHANNEL)
        set(debug_channel_header trelk/nuk/msg/debug/msg_debug.h)
    else()
        set(check_base ERR)
        set(check_base_header trelk/nuk/err/err_check.h)
        set(debug_channel MEM_DEBUG_CHANNEL)
        set(debug_channel_header trelk/nuk/mem/mem_debug_channel.h)
    endif()
    if(public_checks)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/check.h.in ${BRENVOX_GENERATED}/${folder}/${tag_lower}_check.h @ONLY)
    elseif(checks)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/check.h.in ${BRENVOX_GENERATED}/${folder}/internal/${tag_lower}_check.h
            @ONLY)
    endif()
    if(wants_debug_channel)
        configure_file(${PROJECT_SOURCE_DIR}/cmake/debug.h.in ${BRENVOX_GENERATED}/${folder}/internal/${tag_lower}_debug.h
            @ONLY)
    endif()
endfunction()

# brenvox_example(<name> [QT] LINKS <target>...)
#
# An installed program of every source in the current folder. It runs on tcmalloc.
function(brenvox_example name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "LINKS")
    _brenvox_own_files(sources *.cpp *.h)
    list(FILTER sources EXCLUDE REGEX "(^|/)(tests|bench|fuzz)/")
    add_executable(${name} ${sources})
    _brenvox_add_guard(${name} PRIVATE)
    target_link_libraries(${name} PRIVATE ${arg_LINKS} brenvox_allocator)
    _brenvox_run_qt_generators(${name} ${arg_QT})
    _brenvox_record_for_checks(${name} example ${sources})
    install(TARGETS ${name} RUNTIME DESTINATION bin64)
endfunction()

# brenvox_helper_program(<name> FOR <library> SOURCES <file>...)
#
# An installed program that a library starts itself, beside which it is staged and installed. Building the library
# builds it. It uses nothing but the C library, linked in, so that it starts as fast as a program can; under a
# sanitizer, which cannot be linked in, it is linked as usual.
function(brenvox_helper_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOR" "SOURCES")
    add_executable(${name} ${arg_SOURCES})
    target_compile_features(${name} PRIVATE cxx_std_20)
    if(NOT BRENVOX_SANITIZER)
        target_link_options(${name} PRIVATE -static)
    endif()
    add_dependencies(${arg_FOR} ${name})
    _brenvox_record_for_checks(${name} example ${arg_SOURCES})
    install(TARGETS ${name} RUNTIME DESTINATION bin64)
endfunction()

# brenvox_module(<name> [QT] [NODELETE] SOURCES <file>... [LINKS <target>...] [FOR <target>...])
#
# An installed library that a program or a library of the FOR list loads by name, so that building one of those builds
# it. It exports what its sources mark with default visibility and carries the guard. It may include the headers of the
# library in whose folder it lies, which cannot link it; the layer test allows no other header that it does not link.
function(brenvox_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT;NODELETE" "" "SOURCES;LINKS;FOR")
    add_library(${name} MODULE ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    if(arg_NODELETE)
        target_link_options(${name} PRIVATE ${BRENVOX_NODELETE_LINK_OPTIONS})
    endif()
    _brenvox_add_guard(${name} PRIVATE)
    _brenvox_run_qt_generators(${name} ${arg_QT})
    foreach(user ${arg_FOR})
        add_dependencies(${user} ${name})
    endforeach()
    _brenvox_record_for_checks(${name} module ${arg_SOURCES})
    install(TARGETS ${name} LIBRARY DESTINATION bin64)
endfunction()

# brenvox_data(<file>... DESTINATION <folder of the installation, such as common/misc>)
function(brenvox_data)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "DESTINATION" "")
    foreach(file ${arg_UNPARSED_ARGUMENTS})
        cmake_path(GET file FILENAME leaf)
        configure_file(${file} ${BRENVOX_STAGE}/${arg_DESTINATION}/${leaf} COPYONLY)
        install(FILES ${file} DESTINATION ${arg_DESTINATION})
    endforeach()
endfunction()

# brenvox_generate(<variable> SCRIPT <python file> INPUTS <file>... OUTPUTS <file name>...)
#
# Runs "<script> <output folder> <input>..." when one of them has changed. The outputs are included as if they stood in
# the current folder; <variable> receives their paths, for the SOURCES of brenvox_library.
function(brenvox_generate variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT" "INPUTS;OUTPUTS")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    list(TRANSFORM arg_OUTPUTS PREPEND ${BRENVOX_GENERATED}/${folder}/)
    add_custom_command(OUTPUT ${arg_OUTPUTS}
        COMMAND Python3::Interpreter -B ${arg_SCRIPT} ${BRENVOX_GENERATED}/${folder} ${arg_INPUTS}
        DEPENDS ${arg_SCRIPT} ${arg_INPUTS}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        VERBATIM)
    set_source_files_properties(${arg_OUTPUTS} PROPERTIES SKIP_AUTOMOC ON)
    set(${variable} ${arg_OUTPUTS} PARENT_SCOPE)
endfunction()

# Lists the matching files below the current folder, leaving out folders that are built by themselves.
function(_brenvox_own_files variable)
    file(GLOB_RECURSE files RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${ARGN})
    file(GLOB nested RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} */CMakeLists.txt)
    foreach(list_file ${nested})
        cmake_path(GET list_file PARENT_PATH subfolder)
        list(FILTER files EXCLUDE REGEX "^${subfolder}/")
    endforeach()
    set(${variable} ${files} PARENT_SCOPE)
endfunction()

# Notes a target and its own files, relative to the current folder, for the checks of BrenvoxChecks.cmake.
function(_brenvox_record_for_checks target kind)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(files ${ARGN})
    list(FILTER files EXCLUDE REGEX "^/")  # generated
    list(TRANSFORM files PREPEND ${folder}/)
    set_target_properties(${target} PROPERTIES BRENVOX_KIND ${kind} BRENVOX_FOLDER ${folder} BRENVOX_FILES "${files}")
    set_property(GLOBAL APPEND PROPERTY BRENVOX_CHECKED_TARGETS ${target})
endfunction()

# Gives a module the stub that installs the fault and termination handlers before its static objects are built.
function(_brenvox_add_guard target scope)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/module/module_guard.cpp)
    target_link_libraries(${target} ${scope} nuk_main_globals)
endfunction()

function(_brenvox_run_qt_generators target enabled)
    set_target_properties(${target} PROPERTIES AUTOMOC ${enabled} AUTORCC ${enabled})
    # A new source makes CMake run again, but moc would overlook it while this stamp stands.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()
