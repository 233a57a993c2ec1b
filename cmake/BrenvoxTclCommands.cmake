# brenvox_tcl_commands(<variable> PACKAGES <short package name>.toml...)
#
# Derives from the descriptions of a library's Tcl packages (docs/nuk_ytcl.md has the format):
#   - <folder>_tcl_args_auto.h and .cpp, with the argument definitions; <variable> receives their paths, for the SOURCES
#     of brenvox_library;
#   - each package's start-up scripts, help files and completion data, staged and installed under common/tcl.
function(brenvox_tcl_commands variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PACKAGES")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    cmake_path(GET folder FILENAME stem)
    set(sources ${stem}_tcl_args_auto.h ${stem}_tcl_args_auto.cpp)
    list(TRANSFORM sources PREPEND ${BRENVOX_GENERATED}/${folder}/)

    set(staged)
    foreach(description ${arg_PACKAGES})
        cmake_path(GET description STEM package)
        foreach(file
                internal/init/${package}.pkg_info internal/init/${package}.tcl internal/init/${package}.exe_info
                internal/init/${package}.hlp internal/init/${package}.cmds.hlp
                auto_completion/${package}.cmds auto_completion/${package}.options auto_completion/${package}.enums)
            cmake_path(GET file PARENT_PATH subfolder)
            list(APPEND staged ${BRENVOX_STAGE}/common/tcl/${file})
            install(FILES ${BRENVOX_STAGE}/common/tcl/${file} DESTINATION common/tcl/${subfolder})
        endforeach()
    endforeach()

    set(generator ${PROJECT_SOURCE_DIR}/trelk/nuk/ytcl/generator)
    file(GLOB scripts ${generator}/*.py)
    add_custom_command(OUTPUT ${sources} ${staged}
        COMMAND Python3::Interpreter -B ${generator}/generate_commands.py
            ${BRENVOX_GENERATED} ${folder} ${BRENVOX_STAGE}/common/tcl ${arg_PACKAGES}
        DEPENDS ${scripts} ${arg_PACKAGES}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        VERBATIM)
    set_source_files_properties(${sources} PROPERTIES SKIP_AUTOMOC ON)
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()
