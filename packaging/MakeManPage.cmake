# The man page from its template: @OPTIONS@ becomes what `washgame --man-page` prints, the
# OPTIONS section made from the game's flag table, so the page lists exactly the flags the game
# accepts.
#   cmake -DGAME=washgame -DTEMPLATE=washgame.6.in -DOUT=washgame.6 -P MakeManPage.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GAME} --man-page OUTPUT_VARIABLE OPTIONS RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR OPTIONS STREQUAL "")
  message(FATAL_ERROR "${GAME} --man-page failed (${code})")
endif()
string(REGEX REPLACE "\n$" "" OPTIONS "${OPTIONS}")
file(READ ${TEMPLATE} page)
string(REPLACE "@OPTIONS@" "${OPTIONS}" page "${page}")
file(WRITE ${OUT} "${page}")
