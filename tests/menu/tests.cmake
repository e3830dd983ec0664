# A run that visits the settings and quits through the exit question: with --analytics on,
# analytics.jsonl in the data folder holds the screen view, the launch and the exit with its level;
# with off, no file.
foreach(_mode on off)
  add_test(NAME menu.analytics_quit_run_${_mode}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:vellorum> -DANALYTICS=${_mode} -DSCRIPT=${dir}/quit_run.txt
            -DDIR=${CMAKE_CURRENT_BINARY_DIR}/analytics_run_${_mode} -P ${dir}/analytics_run.cmake)
  set_tests_properties(menu.analytics_quit_run_${_mode}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
endforeach()
