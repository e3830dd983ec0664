# The data check on the shipped data, on a damaged copy of it, and a start with a damaged store file.
add_test(NAME data_check_shipped
  COMMAND vellorum --validate-data --assets ${CMAKE_SOURCE_DIR})
add_test(NAME data_check_broken_copy
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:vellorum> -DSOURCE=${CMAKE_SOURCE_DIR}
          -DWORK=${CMAKE_BINARY_DIR}/data_check_broken_copy -P ${CMAKE_CURRENT_LIST_DIR}/broken_copy.cmake)
add_test(NAME store_garbage_start
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:vellorum>
          -DWORK=${CMAKE_BINARY_DIR}/store_garbage_start -P ${CMAKE_CURRENT_LIST_DIR}/garbage_store.cmake)
set_tests_properties(data_check_shipped data_check_broken_copy store_garbage_start PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null" TIMEOUT 240)
# The start with a damaged store loads a library whose thread-local storage the leak
# checker's own tracer cannot walk (it crashes with signal 11); leaks of game runs are
# checked by the other runs of the game binary.
set_tests_properties(store_garbage_start PROPERTIES
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0")
