# Checks of the tree's own rules, which CTest runs beside the tests under the label "checks".
#
# brenvox_layers: every library includes and links only libraries of a lower layer of cmake/layers.txt, and every
# library, module and example includes only headers of what it links (cmake/layer_check.py). What the targets link,
# and their files, are written out here, once all folders have been read.

# Sets <variable> to a JSON array of the strings that follow, leaving out generator expressions.
function(_brenvox_json_array variable)
    set(values ${ARGN})
    list(FILTER values EXCLUDE REGEX "^\\$<|-NOTFOUND$")
    list(TRANSFORM values REPLACE "^Brenvox::" "")
    list(TRANSFORM values REPLACE "(.+)" "\"\\1\"")
    list(JOIN values ", " joined)
    set(${variable} "[${joined}]" PARENT_SCOPE)
endfunction()

function(_brenvox_write_targets file)
    get_property(targets GLOBAL PROPERTY BRENVOX_CHECKED_TARGETS)
    set(entries "")
    foreach(target ${targets})
        get_target_property(kind ${target} BRENVOX_KIND)
        get_target_property(folder ${target} BRENVOX_FOLDER)
        get_target_property(files ${target} BRENVOX_FILES)
        get_target_property(links ${target} LINK_LIBRARIES)
        get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
        get_target_property(loads ${target} MANUALLY_ADDED_DEPENDENCIES)
        set(entry "{\"name\": \"${target}\", \"kind\": \"${kind}\", \"folder\": \"${folder}\"}")
        foreach(field files links public loads)
            _brenvox_json_array(array ${${field}})
            string(JSON entry SET "${entry}" ${field} "${array}")
        endforeach()
        list(APPEND entries "${entry}")
    endforeach()
    list(JOIN entries ",\n" joined)
    file(CONFIGURE OUTPUT ${file} CONTENT "[\n${joined}\n]\n" @ONLY)
endfunction()

if(BRENVOX_BUILD_TESTS)
    set(targets_file ${PROJECT_BINARY_DIR}/checks/targets.json)
    _brenvox_write_targets(${targets_file})
    add_test(NAME brenvox_layers
        COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/cmake/layer_check.py ${PROJECT_SOURCE_DIR}
            ${targets_file})
    add_test(NAME brenvox_layer_check_test
        COMMAND ${Python3_EXECUTABLE} -B -m unittest -q layer_check_test
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/cmake/tests)
    set_tests_properties(brenvox_layers brenvox_layer_check_test PROPERTIES LABELS checks)
endif()

# docs_snippets: every C++ block of the README and of docs/ compiles against the headers that its page names
# (cmake/docs_snippets.py says how a block becomes a translation unit). It is built with the tests, and only built;
# the sanitizers would find nothing more in code that never runs.
if(BRENVOX_BUILD_TESTS AND NOT BRENVOX_SANITIZER)
    file(GLOB pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
    list(APPEND pages ${PROJECT_SOURCE_DIR}/README.md)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pages} ${PROJECT_SOURCE_DIR}/cmake/docs_snippets.py)
    execute_process(COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/cmake/docs_snippets.py ${PROJECT_SOURCE_DIR}
            ${PROJECT_BINARY_DIR}/docs_snippets
        RESULT_VARIABLE failed ERROR_VARIABLE reason)
    if(failed)
        message(FATAL_ERROR "cannot draw the code blocks from the documentation:\n${reason}")
    endif()
    file(GLOB snippets ${PROJECT_BINARY_DIR}/docs_snippets/*.cpp)
    add_library(docs_snippets OBJECT ${snippets})
    get_property(recorded GLOBAL PROPERTY BRENVOX_CHECKED_TARGETS)
    foreach(target ${recorded})
        get_target_property(kind ${target} BRENVOX_KIND)
        if(kind STREQUAL "library")
            target_link_libraries(docs_snippets PRIVATE ${target})
        endif()
    endforeach()
    # A block stops where the page goes on in words, so its function may end without a value, and keep names unused.
    target_compile_options(docs_snippets PRIVATE ${BRENVOX_TEST_FLAGS} -Wno-return-type -Wno-unused)
endif()
