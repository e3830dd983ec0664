# The first planet played by the pilot from the command line: a ship with three fuel tanks, two
# rifles and a shield wins it; a lone cabin does not (it has no fuel: stranded, it goes home).
set(_aliens_dir ${CMAKE_SOURCE_DIR}/tests/aliens)
foreach(_case "armed|0,1,4,2#5,1,3,3#5,1,5,3#5,1,4,4#10,1,3,2#10,1,5,2#20,1,4,3|won"
              "cabin|0,1,4,2|not-won")
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _ship)
  list(GET _parts 2 _outcome)
  add_test(NAME autoplay_first_planet_${_name}
    COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:vellorum> -DLEVEL=0,0 "-DSHIP=${_ship}" -DFRAMES=40000
            -DOUTCOME=${_outcome} -DREPORT=${CMAKE_CURRENT_BINARY_DIR}/autoplay_${_name}.json
            -P ${_aliens_dir}/autoplay_outcome.cmake)
  set_tests_properties(autoplay_first_planet_${_name} PROPERTIES
    ENVIRONMENT "VELLORUM_ASSETS=${CMAKE_SOURCE_DIR};SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null")
endforeach()
