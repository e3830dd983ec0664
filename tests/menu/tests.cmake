# The game binary itself: Esc pressed on the main menu at frame 130 shows the exit question
# (its YES button is in the dumped dialog at frame 170), and the run still ends normally.
add_test(NAME menu.esc_shows_exit_question
  COMMAND sh -c "f=$(mktemp); $<TARGET_FILE:vellorum> --headless --no-gpu --frames 175 --script ${dir}/exit_question.txt --dump-tree 120:$f.before --dump-tree 170:$f \
&& ! grep -q '\"okBtn\"' $f.before && grep -q '\"okBtn\"' $f && grep -q '\"mainMenu\"' $f; s=$?; rm -f $f $f.before; exit $s")
set_tests_properties(menu.esc_shows_exit_question
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
# A run that quits through the exit question: with --analytics on, analytics.jsonl in the data
# folder holds the screen view, the launch and the exit with its level; with off, no file.
foreach(_mode on off)
  add_test(NAME menu.analytics_quit_run_${_mode}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:vellorum> -DANALYTICS=${_mode} -DSCRIPT=${dir}/quit_run.txt
            -DDIR=${CMAKE_CURRENT_BINARY_DIR}/analytics_run_${_mode} -P ${dir}/analytics_run.cmake)
  set_tests_properties(menu.analytics_quit_run_${_mode}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
endforeach()
