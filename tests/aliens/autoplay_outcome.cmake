# Plays a level with the pilot at the controls and checks how the first level played ended.
# GAME: the game binary; LEVEL: X,Y; SHIP: the ship record; FRAMES; OUTCOME: "won", or "not-won"
# (lost, or left once stranded); REPORT: the report file to write.
execute_process(COMMAND "${GAME}" --headless --no-gpu --start-level "${LEVEL}" --ship "${SHIP}" --autoplay
                        --frames "${FRAMES}" --report "${REPORT}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}: ${err}")
endif()
file(READ "${REPORT}" report)
string(JSON levels LENGTH "${report}" levels)
if(levels EQUAL 0)
  message(FATAL_ERROR "no level ended within ${FRAMES} frames: ${report}")
endif()
string(JSON outcome GET "${report}" levels 0 outcome)
string(JSON caught GET "${report}" caughtExceptions)
if(OUTCOME STREQUAL "not-won")
  if(outcome STREQUAL "won")
    message(FATAL_ERROR "level ${LEVEL} with ship ${SHIP} was won: ${report}")
  endif()
elseif(NOT outcome STREQUAL "${OUTCOME}")
  message(FATAL_ERROR "level ${LEVEL} with ship ${SHIP}: ${outcome}, expected ${OUTCOME}: ${report}")
endif()
if(NOT caught EQUAL 0)
  message(FATAL_ERROR "${caught} exceptions were caught in play: ${report}")
endif()
