# Making a content pack's pictures and sounds from its recipes (art/frames.tsv and
# sounds/sounds.tsv under SOURCE) into the pack's res and sounds folders under OUT, each stamped
# when done. The stamps are appended to the list named by OUTPUTS; LABEL names the pack in the
# build's messages.
function(hb_pack_pictures_and_sounds SOURCE OUT LABEL OUTPUTS)
  add_custom_command(
    OUTPUT ${OUT}/res.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${OUT}/res
    COMMAND $<TARGET_FILE:hollowbright-art> --recipe ${SOURCE}/art/frames.tsv
            --font ${HB_NOTO_DIR}/NotoSansCJK-Bold.ttc --out ${OUT}/res
    COMMAND ${CMAKE_COMMAND} -E touch ${OUT}/res.stamp
    DEPENDS hollowbright-art ${SOURCE}/art/frames.tsv
    COMMENT "${LABEL} pictures"
    VERBATIM)
  add_custom_command(
    OUTPUT ${OUT}/sounds.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${OUT}/sounds
    COMMAND $<TARGET_FILE:hollowbright-sounds> --recipe ${SOURCE}/sounds/sounds.tsv
            --out ${OUT}/sounds
    COMMAND ${CMAKE_COMMAND} -E touch ${OUT}/sounds.stamp
    DEPENDS hollowbright-sounds ${SOURCE}/sounds/sounds.tsv
    COMMENT "${LABEL} sounds"
    VERBATIM)
  set(${OUTPUTS} ${${OUTPUTS}} ${OUT}/res.stamp ${OUT}/sounds.stamp PARENT_SCOPE)
endfunction()
