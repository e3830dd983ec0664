# The art inspector: an answer for every module type, a plan from given inputs pinned to golden
# JSON, and its answers to bad arguments.
set(_gen_dir ${CMAKE_SOURCE_DIR}/tests/generation)
set(_art_dir ${CMAKE_SOURCE_DIR}/tests/art)
add_test(NAME inspector_art_every_type
  COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> -P ${_art_dir}/every_type.cmake)
add_test(NAME inspector_art_given_inputs
  COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy>
          "-DARGS=art 20,5 --inputs '{\"childFrameCounts\":[2,1,3],\"detailFrameCount\":7,\"w\":64,\"h\":64,\"firstOpaque\":14,\"lastOpaque\":49}'"
          -DGOLDEN=${_art_dir}/golden/art_shield_5_given.json -DACTUAL_DIR=${CMAKE_BINARY_DIR}
          -P ${_gen_dir}/compare_inspector.cmake)
set_tests_properties(inspector_art_every_type inspector_art_given_inputs PROPERTIES
  ENVIRONMENT "VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
foreach(_bad "art" "art 10,0" "art 10,1001" "art 10,3 --inputs '{bad'" "art 10,3 --inputs []"
             "art 10,3 --inputs '{\"childFrameCounts\":[0],\"detailFrameCount\":7,\"w\":64,\"h\":64,\"firstOpaque\":1,\"lastOpaque\":9}'"
             "art 10,3 --inputs '{\"childFrameCounts\":[],\"detailFrameCount\":0,\"w\":64,\"h\":64,\"firstOpaque\":1,\"lastOpaque\":9}'"
             "art 10,3 --inputs '{\"childFrameCounts\":[],\"detailFrameCount\":1,\"w\":64,\"h\":64,\"firstOpaque\":1}'"
             "art 10,3 --inputs '{\"childFrameCounts\":[],\"detailFrameCount\":1,\"w\":64,\"h\":64,\"firstOpaque\":1,\"lastOpaque\":9,\"x\":1}'"
             "art 10,3 --frames 2" "art rockets 3")
  string(MAKE_C_IDENTIFIER "${_bad}" _name)
  add_test(NAME inspector_art_rejects_${_name}
    COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=${_bad}" -DEXPECT_USAGE=1
            -P ${_gen_dir}/compare_inspector.cmake)
  set_tests_properties(inspector_art_rejects_${_name} PROPERTIES ENVIRONMENT "VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
endforeach()
# The pictures tool draws the contact sheet of every module and an assembled ship on the GPU.
add_test(NAME pictures_modules_and_ship
  COMMAND sh -c "d=$(mktemp -d); $<TARGET_FILE:vellorum-pictures> modules $d/m.png && \
$<TARGET_FILE:vellorum-pictures> ship '5,1,4,4#25,1,4,3#0,1,4,2' $d/s.png && test -s $d/m.png && test -s $d/s.png; \
s=$?; rm -rf $d; exit $s")
set_tests_properties(pictures_modules_and_ship PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
