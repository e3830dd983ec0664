# A copy of data/ with an unknown class id, a malformed rectangle and a removed
# required text key: the check names all three and exits 1, and a start on it says the same on
# standard error.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/data DESTINATION ${WORK})

file(READ ${WORK}/data/objects.xml objects)
string(REPLACE "</objects>"
  "<node ueuaaie=\"brokenBtn\" classID=\"6\" rect=\"-70d-26d140\" ><node classID=\"77\" name=\"ghost\" ></node></node>\n</objects>"
  objects "${objects}")
file(WRITE ${WORK}/data/objects.xml "${objects}")

file(READ ${WORK}/data/texts.txt texts)
string(FIND "${texts}" "#TROPHYROOM\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the shipped text table has no TROPHYROOM entry")
endif()
string(REPLACE "#TROPHYROOM\nTROPHY ROOM\n" "" texts "${texts}")
file(WRITE ${WORK}/data/texts.txt "${texts}")

execute_process(COMMAND ${GAME} --validate-data --assets ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, wanted 1\n${out}${err}")
endif()
foreach(wanted
    "unknown class id \"77\""
    "malformed value rect=\"-70d-26d140\""
    "required text key \"TROPHYROOM\" is missing")
  string(FIND "${out}" "${wanted}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the report does not say: ${wanted}\n${out}")
  endif()
endforeach()

# A start on the same data is not silent either: the same errors reach standard error.
execute_process(COMMAND ${GAME} --headless --no-gpu --frames 5 --assets ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
foreach(wanted
    "vellorum: error: data/objects.xml"
    "malformed value rect=\"-70d-26d140\""
    "required text key \"TROPHYROOM\" is missing"
    "vellorum --validate-data lists everything")
  string(FIND "${err}" "${wanted}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the start does not say: ${wanted}\n${err}")
  endif()
endforeach()
