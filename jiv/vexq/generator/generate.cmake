# Generates the catalogues' tables and the resource bundle; vexq_generated lists the resulting sources.

brenvox_generate(vexq_generated SCRIPT generator/generate_tables.py
    INPUTS icons/data/icons.csv actions/data/actions.csv generator/catalogues.py generator/fixed_rows.py
    OUTPUTS icons/vexq_icon_auto.h icons/vexq_icon_auto.cpp
            actions/vexq_action_auto.h actions/vexq_action_texts_auto.h actions/vexq_action_auto.cpp)

# The first Python on the path need not be the one for which Pillow is installed.
function(_vexq_has_pillow result python)
    execute_process(COMMAND ${python} -c "import PIL" RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()

find_program(BRENVOX_PILLOW_PYTHON python3 VALIDATOR _vexq_has_pillow REQUIRED)
find_program(BRENVOX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(BRENVOX_SFNT2WOFF sfnt2woff REQUIRED)
find_path(BRENVOX_ICON_SET zoom-in.svg PATH_SUFFIXES share/bootstrap-icons/svg REQUIRED)
find_path(BRENVOX_FONTS OpenSans-Regular.ttf PATH_SUFFIXES share/fonts/truetype/open-sans REQUIRED)

set(bundle ${CMAKE_CURRENT_BINARY_DIR}/bundle)
file(GLOB_RECURSE bundle_inputs CONFIGURE_DEPENDS artwork/* generator/*.py)
add_custom_command(OUTPUT ${bundle}/vexq_bundle.cpp
    COMMAND ${BRENVOX_PILLOW_PYTHON} -B generator/generate_bundle.py --output ${bundle} --icons icons/data/icons.csv
        --icon-set ${BRENVOX_ICON_SET} --fonts ${BRENVOX_FONTS}
        --rsvg-convert ${BRENVOX_RSVG_CONVERT} --sfnt2woff ${BRENVOX_SFNT2WOFF}
    # A fixed date for the files keeps the output the same from build to build.
    COMMAND ${CMAKE_COMMAND} -E env QT_RCC_SOURCE_DATE_OVERRIDE=1
        $<TARGET_FILE:Qt5::rcc> --format-version 3 --compress-algo zlib --name vexq_bundle
        --output ${bundle}/vexq_bundle.cpp ${bundle}/vexq_bundle.qrc
    DEPENDS ${bundle_inputs} icons/data/icons.csv
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    VERBATIM)
set_source_files_properties(${bundle}/vexq_bundle.cpp PROPERTIES SKIP_AUTOMOC ON)
list(APPEND vexq_generated ${bundle}/vexq_bundle.cpp)

# The notices of the packages whose files the bundle embeds.
foreach(package bootstrap-icons fonts-open-sans)
    find_file(BRENVOX_NOTICE_${package} copyright PATH_SUFFIXES share/doc/${package} REQUIRED)
    configure_file(${BRENVOX_NOTICE_${package}} ${CMAKE_CURRENT_BINARY_DIR}/${package}.txt COPYONLY)
    brenvox_data(${CMAKE_CURRENT_BINARY_DIR}/${package}.txt DESTINATION common/notices)
endforeach()
