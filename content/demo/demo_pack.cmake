# Generation of the demo content pack into the build tree: the committed data tables are copied,
# the fonts are copied from Debian's Noto CJK fonts, and the pictures and sounds are made by the
# art and sound tools from their recipes. The result is a content root with the folders res,
# fonts, data and sounds, as the game's search paths expect.
#
#   hb_demo_pack     builds the pack (part of the default build)
#   hb_demo_content  interface target: HB_DEFAULT_CONTENT_DIR names the pack's root
include(${PROJECT_SOURCE_DIR}/tools/pack_recipes.cmake)

set(HB_DEMO_SOURCE ${PROJECT_SOURCE_DIR}/content/demo)
set(HB_DEMO_CONTENT_DIR ${PROJECT_BINARY_DIR}/content/demo)

set(HB_NOTO_DIR /usr/share/fonts/opentype/noto)
set(hb_demo_fonts
    "NotoSerifJP-Black.otf=NotoSerifCJK-Black.ttc"
    "NotoSerifJP-Light.otf=NotoSerifCJK-Light.ttc"
    "fakeappW3.ttc=NotoSansCJK-Regular.ttc"
    "fakeappW6.ttc=NotoSansCJK-Bold.ttc")
set(hb_demo_outputs "")
foreach(pair ${hb_demo_fonts})
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 target_name)
  list(GET parts 1 source_name)
  if(NOT EXISTS ${HB_NOTO_DIR}/${source_name})
    message(FATAL_ERROR "${HB_NOTO_DIR}/${source_name} is missing: run scripts/deps "
                        "(fonts-noto-cjk and fonts-noto-cjk-extra)")
  endif()
  # A copy, not a link: the game refuses resource names that lead outside the content root.
  add_custom_command(
    OUTPUT ${HB_DEMO_CONTENT_DIR}/fonts/${target_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${HB_NOTO_DIR}/${source_name}
            ${HB_DEMO_CONTENT_DIR}/fonts/${target_name}
    DEPENDS ${HB_NOTO_DIR}/${source_name}
    COMMENT "Demo pack font ${target_name}"
    VERBATIM)
  list(APPEND hb_demo_outputs ${HB_DEMO_CONTENT_DIR}/fonts/${target_name})
endforeach()

# The tables, and the pack's own pages and settings (the official account's page).
file(GLOB hb_demo_tables CONFIGURE_DEPENDS ${HB_DEMO_SOURCE}/data/*.csv
     ${HB_DEMO_SOURCE}/data/*.html ${HB_DEMO_SOURCE}/data/*.txt)
foreach(table ${hb_demo_tables})
  get_filename_component(table_name ${table} NAME)
  add_custom_command(
    OUTPUT ${HB_DEMO_CONTENT_DIR}/data/${table_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${table} ${HB_DEMO_CONTENT_DIR}/data/${table_name}
    DEPENDS ${table}
    VERBATIM)
  list(APPEND hb_demo_outputs ${HB_DEMO_CONTENT_DIR}/data/${table_name})
endforeach()

hb_pack_pictures_and_sounds(${HB_DEMO_SOURCE} ${HB_DEMO_CONTENT_DIR} "Demo pack" hb_demo_outputs)

add_custom_target(hb_demo_pack ALL DEPENDS ${hb_demo_outputs})

add_library(hb_demo_content INTERFACE)
target_compile_definitions(hb_demo_content INTERFACE
                           HB_DEFAULT_CONTENT_DIR="${HB_DEMO_CONTENT_DIR}")
add_dependencies(hb_demo_content hb_demo_pack)

# The contact sheet of every frame, on request: cmake --build <build> --target hb_demo_contact_sheet
add_custom_target(hb_demo_contact_sheet
  COMMAND $<TARGET_FILE:hollowbright-art> --recipe ${HB_DEMO_SOURCE}/art/frames.tsv
          --font ${HB_NOTO_DIR}/NotoSansCJK-Bold.ttc --out ${PROJECT_BINARY_DIR}/contact-sheet-res
          --contact-sheet ${PROJECT_BINARY_DIR}/demo-contact-sheet.png
  DEPENDS hollowbright-art
  COMMENT "Contact sheet: ${PROJECT_BINARY_DIR}/demo-contact-sheet.png"
  VERBATIM)
