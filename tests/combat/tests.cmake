# The combat arena from the command line: the script shows it, and the tree dump at the end of
# the ten seconds holds no living target dummy.
add_test(NAME scenario.arena
  COMMAND sh -c "f=$(mktemp); $<TARGET_FILE:vellorum> --headless --frames 600 --script ${dir}/arena.txt --dump-tree 599:$f \
&& grep -q '\"class\": \"gameObjects.scenes.Arena\"' $f && ! grep -q 'gameObjects.TargetDummy' $f; s=$?; rm -f $f; exit $s")
set_tests_properties(scenario.arena
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
