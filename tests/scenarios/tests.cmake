# Headless runs of the game binary driven by the scripts in this folder; each checks its tree dump.
add_test(NAME scenario.exit_question
  COMMAND sh -c "f=$(mktemp); $<TARGET_FILE:vellorum> --headless --frames 171 --script ${dir}/exit_question.txt --dump-tree 170:$f \
&& grep -q '\"name\": \"sureQuestion\"' $f && grep -q '\"modalHidding\": false' $f; s=$?; rm -f $f; exit $s")
set_tests_properties(scenario.exit_question
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
