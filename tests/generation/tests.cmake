# The generation inspector's answers for fixed inputs, pinned to golden JSON.
set(_gen_dir ${CMAKE_SOURCE_DIR}/tests/generation)
# The aliens' bodies are fitted in picture units: every screen size gives the same answer.
foreach(_case "level 0 0|level_0_0" "level 10 1|level_10_1" "level 10 1 --size 750x480|level_10_1"
              "level 10 1 --size 1500x960|level_10_1" "names|names" "map 0 11|map_0_11" "module RIFFLE 20|module_RIFFLE_20"
              "module 25 3|module_25_3" "module NUKE 2|module_NUKE_2")
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _args)
  list(GET _parts 1 _golden)
  string(REGEX REPLACE "[^A-Za-z0-9]+" "_" _testname "${_args}")
  add_test(NAME inspector_${_testname}
    COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=${_args}"
            -DGOLDEN=${_gen_dir}/golden/${_golden}.json -DACTUAL_DIR=${CMAKE_CURRENT_BINARY_DIR} -P ${_gen_dir}/compare_inspector.cmake)
  set_tests_properties(inspector_${_testname} PROPERTIES ENVIRONMENT "VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
endforeach()
foreach(_bad "" "level 128 0" "level 0 3" "level x y" "module 4 1" "module RIFFLE 0" "module CRAFTED 1"
             "map 5 2" "map 0 200" "names extra" "level 0 0 --size" "level 0 0 --size 12" "level 0 0 --size 0x480"
             "level 0 0 --bigness 2x2")
  string(REPLACE " " "_" _name "args_${_bad}")
  add_test(NAME inspector_rejects_${_name}
    COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=${_bad}" -DEXPECT_USAGE=1
            -P ${_gen_dir}/compare_inspector.cmake)
endforeach()
