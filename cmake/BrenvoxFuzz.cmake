# The call with which a folder declares its fuzz targets. It does nothing without BRENVOX_FUZZ (the fuzz preset).

if(BRENVOX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL Clang)
        message(FATAL_ERROR "Fuzz targets need clang: configure them with the fuzz preset.")
    endif()
    add_custom_target(fuzzers)
    # One line a target: its name, its program, its seed corpus and its dictionary (or "-"). scripts/fuzz reads it.
    set(BRENVOX_FUZZ_LIST ${PROJECT_BINARY_DIR}/fuzz_targets.txt)
    file(WRITE ${BRENVOX_FUZZ_LIST} "")
    add_library(brenvox_fuzzing STATIC ${PROJECT_SOURCE_DIR}/testing/fuzzing/fuzzing_linux.cpp)
    target_link_libraries(brenvox_fuzzing PUBLIC Threads::Threads)
    target_include_directories(brenvox_fuzzing PUBLIC ${PROJECT_SOURCE_DIR})
    # The libraries must reach the program's own _Exit, which keeps the input of a fatal exit.
    target_link_options(brenvox_fuzzing INTERFACE LINKER:--export-dynamic-symbol=_Exit)
endif()

# brenvox_fuzz(<library> [LINKS <target>...])
#
# The program <name>_fuzz of every fuzz/<name>_fuzz.cpp below the current folder, linked with <library>, LINKS and
# the fuzzer's main. Its seed corpus is fuzz/corpus/<name>/ and its dictionary, where there is one, fuzz/<name>.dict.
# The target "fuzzers" builds them all.
function(brenvox_fuzz library)
    if(NOT BRENVOX_FUZZ)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*fuzz/*_fuzz.cpp)
    foreach(source ${sources})
        cmake_path(GET source STEM stem)
        cmake_path(GET source PARENT_PATH folder)
        string(REGEX REPLACE "_fuzz$" "" name ${stem})
        add_executable(${stem} EXCLUDE_FROM_ALL ${source})
        _brenvox_link_subject(${stem} ${library})
        target_link_libraries(${stem} PRIVATE ${arg_LINKS} brenvox_fuzzing)
        target_compile_options(${stem} PRIVATE ${BRENVOX_FUZZ_FLAGS})
        target_link_options(${stem} PRIVATE ${BRENVOX_FUZZ_FLAGS})
        add_dependencies(fuzzers ${stem})
        set(dictionary -)
        if(EXISTS ${folder}/${name}.dict)
            set(dictionary ${folder}/${name}.dict)
        endif()
        file(APPEND ${BRENVOX_FUZZ_LIST}
            "${name} ${BRENVOX_STAGE}/bin64/${stem} ${folder}/corpus/${name} ${dictionary}\n")
    endforeach()
endfunction()
