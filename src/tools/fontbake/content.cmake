# The font baker rasterises with FreeType and writes PNG itself.
target_link_libraries(vellorum-fontbake PRIVATE PkgConfig::FREETYPE PkgConfig::PNG)

# The font sheets and the font table are baked from the Play Bold face at build
# time into the build's generated folder; they are never committed.
set(VELLORUM_FONT_FACE /usr/share/fonts/truetype/play/Play-Bold.ttf)
set(VELLORUM_FONT_OUTPUTS
  ${VELLORUM_GENERATED_DIR}/content/pictures/Font_clip.png
  ${VELLORUM_GENERATED_DIR}/content/pictures/Font_clip_title.png
  ${VELLORUM_GENERATED_DIR}/data/fonts.xml)
add_custom_command(OUTPUT ${VELLORUM_FONT_OUTPUTS}
  # A build step, not a test: leak reports of the sanitizer build must not stop it.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:vellorum-fontbake> --font ${VELLORUM_FONT_FACE} --root ${VELLORUM_GENERATED_DIR}
  DEPENDS vellorum-fontbake ${VELLORUM_FONT_FACE}
  COMMENT "Baking the font sheets"
  VERBATIM)
add_custom_target(vellorum_fonts DEPENDS ${VELLORUM_FONT_OUTPUTS})
add_dependencies(vellorum_content vellorum_fonts)
