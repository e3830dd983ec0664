# The game's sounds are rendered from the recipes in this folder during the
# build into the build's generated folder (deterministic; the WAV files are not kept in the
# repository).
set(VELLORUM_SOUND_NAMES
  And_alert Mus_boss Mus_boss1_i Mus_boss2_i Mus_boss3_i Mus_f3 Mus_f3_2_i Mus_f3_i Mus_fn3
  Mus_fn3_i Mus_fn3_i2 Mus_hangar Mus_map Mus_preview Mus_settings Mus_shop Mus_title
  Mus_title_i Mus_win Snd_achive Snd_bosDie Snd_boss1 Snd_boss2 Snd_boss3 Snd_bosskill Snd_call
  Snd_click Snd_clickNO Snd_coins Snd_crystal Snd_flyto Snd_gun1 Snd_gun2 Snd_gun3 Snd_heal
  Snd_jumpFly Snd_laser Snd_laser1 Snd_launch Snd_mele1 Snd_mele2 Snd_mele3 Snd_modExp
  Snd_modPlace Snd_modUp Snd_modWrong Snd_nuke Snd_over Snd_pickup Snd_ray Snd_rock_2
  Snd_rock_exp1 Snd_rock_l1 Snd_rock_l2 Snd_shield1 Snd_shield2 Snd_slug1 Snd_slug2 Snd_slugExp_1
  Snd_slugExp_2 Snd_slugExp_3 Snd_teleport
)
set(VELLORUM_SOUND_DIR ${VELLORUM_GENERATED_DIR}/content/sounds)
set(VELLORUM_SOUND_FILES)
foreach(n ${VELLORUM_SOUND_NAMES})
  list(APPEND VELLORUM_SOUND_FILES ${VELLORUM_SOUND_DIR}/${n}.wav)
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/sounds.stamp ${VELLORUM_SOUND_FILES}
  COMMAND vellorum-synth --out ${VELLORUM_SOUND_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/sounds.stamp
  DEPENDS vellorum-synth
  COMMENT "Rendering the game's sounds"
  VERBATIM)
add_custom_target(vellorum_sounds DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/sounds.stamp)
add_dependencies(vellorum_content vellorum_sounds)
