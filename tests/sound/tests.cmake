# The sound tool renders the same bytes every time: a fresh render of a few
# sounds must equal what the build put into its generated content/sounds.
add_test(NAME SoundTool.RendersTheSameBytesAsTheBuild
  COMMAND ${CMAKE_COMMAND} -DSYNTH=$<TARGET_FILE:vellorum-synth>
          -DOUT=${CMAKE_CURRENT_BINARY_DIR}/synth_check -DREF=${VELLORUM_GENERATED_DIR}/content/sounds
          "-DNAMES=Snd_click;Snd_nuke;Mus_title_i;Mus_boss"
          -P ${CMAKE_SOURCE_DIR}/tests/sound/synth_check.cmake)
