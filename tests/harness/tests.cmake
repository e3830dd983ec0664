# The game binary's own command line: a malformed script line is reported with its number and
# exit status 2; an unknown option too; an assets folder that does not exist ends the run with
# status 1 and one line naming it; a plain headless run writes its tree dump and exits 0.
add_test(NAME harness.bad_script_exits_2
  COMMAND sh -c "out=$($<TARGET_FILE:vellorum> --headless --no-gpu --frames 5 --script ${dir}/bad_script.txt 2>&1); \
status=$?; echo \"$out\"; [ $status -eq 2 ] && echo \"$out\" | grep -q 'bad_script.txt:3:'")
add_test(NAME harness.unknown_option_exits_2
  COMMAND sh -c "$<TARGET_FILE:vellorum> --headless --fly 2>/dev/null; [ $? -eq 2 ]")
add_test(NAME harness.missing_assets_exit_1_with_one_line_naming_the_folder
  COMMAND sh -c "out=$($<TARGET_FILE:vellorum> --headless --frames 30 --assets /nonexistent 2>&1); \
status=$?; echo \"$out\"; [ $status -eq 1 ] && [ \"$(echo \"$out\" | wc -l)\" -eq 1 ] && echo \"$out\" | grep -q '/nonexistent'")
add_test(NAME harness.headless_dump
  COMMAND sh -c "f=$(mktemp); $<TARGET_FILE:vellorum> --headless --frames 30 --dump-tree 29:$f && grep -q '\"frame\": 29' $f; s=$?; rm -f $f; exit $s")
set_tests_properties(harness.bad_script_exits_2 harness.unknown_option_exits_2 harness.headless_dump
  harness.missing_assets_exit_1_with_one_line_naming_the_folder
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
# The same scripted run of the real game twice gives the same tree dump, byte for byte.
add_test(NAME harness.scripted_run_repeats
  COMMAND sh -c "a=$(mktemp); b=$(mktemp); \
$<TARGET_FILE:vellorum> --headless --no-gpu --frames 151 --script ${dir}/replay.txt --dump-tree 150:$a && \
$<TARGET_FILE:vellorum> --headless --no-gpu --frames 151 --script ${dir}/replay.txt --dump-tree 150:$b && \
grep -q '\"frame\": 150' $a && cmp $a $b; s=$?; rm -f $a $b; exit $s")
set_tests_properties(harness.scripted_run_repeats
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
add_test(NAME harness.data_folder_must_be_usable_and_free
  COMMAND sh ${dir}/data_folder.sh $<TARGET_FILE:vellorum>)
set_tests_properties(harness.data_folder_must_be_usable_and_free
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
# The in-process runs are compared with a run of the game binary itself.
target_compile_definitions(test_harness PRIVATE VELLORUM_GAME="$<TARGET_FILE:vellorum>")
add_dependencies(test_harness vellorum)
add_test(NAME harness.command_lines_of_the_game_and_tools
  COMMAND sh ${dir}/command_line.sh $<TARGET_FILE:vellorum> $<TARGET_FILE:vellorum-galaxy>
          $<TARGET_FILE:vellorum-pictures> $<TARGET_FILE:vellorum-synth> $<TARGET_FILE:vellorum-fontbake>)
set_tests_properties(harness.command_lines_of_the_game_and_tools
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
# A recorded run's replay gives the same dumps and report, byte for byte (docs/COMMANDLINE.md).
add_test(NAME harness.replay_gives_the_same_run
  COMMAND sh ${dir}/replay.sh $<TARGET_FILE:vellorum>)
set_tests_properties(harness.replay_gives_the_same_run
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
# A fatal signal writes a crash report, costs no save, and the next start tells where it is.
add_test(NAME harness.a_crash_leaves_a_report_and_the_saves
  COMMAND sh ${dir}/crash.sh $<TARGET_FILE:vellorum>)
set_tests_properties(harness.a_crash_leaves_a_report_and_the_saves
  PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;VELLORUM_ASSETS=${CMAKE_SOURCE_DIR}")
