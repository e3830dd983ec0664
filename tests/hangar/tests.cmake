# The progress inspector: one run through every event pinned to golden JSON, and its answers to
# bad input.
set(_gen_dir ${CMAKE_SOURCE_DIR}/tests/generation)
set(_hangar_dir ${CMAKE_SOURCE_DIR}/tests/hangar)
add_test(NAME inspector_progress_run
  COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=progress @${_hangar_dir}/progress_run.json"
          -DGOLDEN=${_hangar_dir}/golden/progress_run.json -DACTUAL_DIR=${CMAKE_BINARY_DIR}
          -P ${_gen_dir}/compare_inspector.cmake)
foreach(_case "unknown_event;{\"events\":[{\"op\":\"fly\"}]}" "bad_json;{\"events\":" "bad_field;{\"state\":{\"portSize\":46}}"
              "no_file;@${_hangar_dir}/missing.json")
  list(GET _case 0 _name)
  list(GET _case 1 _arg)
  add_test(NAME inspector_progress_rejects_${_name}
    COMMAND sh -c "out=$($<TARGET_FILE:vellorum-galaxy> progress '${_arg}' 2>/dev/null); [ $? -eq 2 ] && [ -z \"$out\" ]")
endforeach()
add_test(NAME inspector_progress_unknown_type
  COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy>
          "-DARGS=progress @${_hangar_dir}/progress_unknown_type.json" -P ${CMAKE_SOURCE_DIR}/tests/ship/unknown_type.cmake)
set_tests_properties(inspector_progress_run inspector_progress_unknown_type PROPERTIES
  ENVIRONMENT "VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
# The box test runs the game binary and kills it in the middle of a box.
target_compile_definitions(test_hangar PRIVATE VELLORUM_GAME="$<TARGET_FILE:vellorum>")
add_dependencies(test_hangar vellorum)
