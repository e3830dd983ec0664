# The ship inspector: the new-game ship pinned to golden JSON, and its answers to bad records.
set(_gen_dir ${CMAKE_SOURCE_DIR}/tests/generation)
set(_ship_dir ${CMAKE_SOURCE_DIR}/tests/ship)
add_test(NAME inspector_ship_new_game
  COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=ship 5,1,4,4#25,1,4,3#0,1,4,2"
          -DGOLDEN=${_ship_dir}/golden/ship_new_game.json -P ${_gen_dir}/compare_inspector.cmake)
add_test(NAME inspector_ship_unknown_type
  COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=ship 0,1,4,2#4,1,4,3"
          -P ${_ship_dir}/unknown_type.cmake)
add_test(NAME inspector_ship_rejects_no_record
  COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=ship" -DEXPECT_USAGE=1
          -P ${_gen_dir}/compare_inspector.cmake)
set_tests_properties(inspector_ship_new_game inspector_ship_unknown_type PROPERTIES
  ENVIRONMENT "VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
