# The inspector's placing command is compiled into its tests, which call it in-process; the
# program itself must refuse bad arguments with its usage line.
target_sources(test_placing PRIVATE ${CMAKE_SOURCE_DIR}/src/tools/galaxy/PlacingCommand.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/galaxy/ShipCommand.cpp)
set(_gen_dir ${CMAKE_SOURCE_DIR}/tests/generation)
foreach(_bad "placing" "placing 0" "placing 128 0" "placing 0 0 --bogus 1" "placing 0 0 --port"
             "placing 0 0 --noise /nonexistent/noise.json")
  string(REPLACE " " "_" _name "${_bad}")
  add_test(NAME inspector_rejects_${_name}
    COMMAND ${CMAKE_COMMAND} -DINSPECTOR=$<TARGET_FILE:vellorum-galaxy> "-DARGS=${_bad}" -DEXPECT_USAGE=1
            -P ${_gen_dir}/compare_inspector.cmake)
  set_tests_properties(inspector_rejects_${_name} PROPERTIES ENVIRONMENT "VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
endforeach()
