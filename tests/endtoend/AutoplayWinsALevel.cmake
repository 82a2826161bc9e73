# cmake -DGAME=washgame -DDATA_DIR=folder -P AutoplayWinsALevel.cmake
#
# First run: a fresh data folder, the scripted player, fixed time steps, a small off-screen
# window, sound to the dummy driver. The first level is won after about 2,000 frames and the
# result screen is left about 300 frames later; 3,000 frames leave room for both. Second run:
# a few frames, to read back through the game's own store what the first run saved.

file(REMOVE_RECURSE "${DATA_DIR}")
set(env --unset=WASH_SDK_CONFIG --unset=WASH_SDK_TRACE SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
set(common --fixed-dt 0.0166 --window 270x480 --sync-frames --stats --data-dir "${DATA_DIR}")

function(run_game name)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} "${GAME}" ${common} ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "${out}${err}")
  file(WRITE "${DATA_DIR}/${name}.log" "${log}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: washgame exited with ${code}; log in ${DATA_DIR}/${name}.log")
  endif()
  set(log "${log}" PARENT_SCOPE)
endfunction()

function(expect_in_log name pattern what)
  if(NOT log MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: ${what} (no match for \"${pattern}\"); log in ${DATA_DIR}/${name}.log")
  endif()
endfunction()

function(expect_clean_log name)
  string(REGEX MATCHALL "\\[(error|critical)\\][^\n]*" errors "${log}")
  if(errors)
    string(REPLACE ";" "\n" errors "${errors}")
    message(FATAL_ERROR "${name}: the log has errors:\n${errors}")
  endif()
endfunction()

run_game(play --autoplay --frames 3000 --report-dirt-in-view)
expect_clean_log(play)
expect_in_log(play "dirt in view: [1-9][0-9]* attached, [0-9]+ seen, patch of [0-9]+ at \\([0-9]+, [0-9]+\\)"
              "no report of the dirt in view")
expect_in_log(play "progress at start: coins 0, normal level 1 \\(passed 0" "not a fresh start")
expect_in_log(play "level 1: complete after [0-9]+ frames" "the first level was not won")
expect_in_log(play "autoplay: [1-9][0-9]* starts, [0-9]+ drags, [1-9][0-9]* results"
              "the result screen was not reached")
if(NOT EXISTS "${DATA_DIR}/settings.db")
  message(FATAL_ERROR "play: no settings store in ${DATA_DIR}")
endif()

run_game(reopen --frames 60)
expect_clean_log(reopen)
expect_in_log(reopen "progress at start: coins [1-9][0-9]*, normal level 2 \\(passed 1, highest 1\\)"
              "the won level and its coins were not saved")
message(STATUS "the first level was won and saved")
