# Scenario scripts: each runs the real game headless in a fresh data folder.
#
#   tractor_scenario(<name> <script>
#                    [SCENE <scene>]            start in this scene (--scene)
#                    [THEN <script>...]         more runs after it, same data folder
#                                               (what a restart of the game keeps)
#                    [EXPECT_FAILURE <text>...] the run must fail and print each <text>
#                    [ARGS <arg>...])           further command-line arguments
#
# Scripts are relative to tests/scenarios (or absolute). Every run is
#   tractor --headless --data-dir <fresh folder> --seed 1
#           --scene-dir <source>/tests/scenes --script <script> [--scene <scene>] [ARGS]
# tests/CMakeLists.txt includes this file, so every test folder can call it.
include_guard(GLOBAL)
set(TRACTOR_SCENARIO_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_scenario.cmake)

function(tractor_scenario name script)
  cmake_parse_arguments(PARSE_ARGV 2 S "" "SCENE" "THEN;ARGS;EXPECT_FAILURE")
  set(scripts)
  foreach(f ${script} ${S_THEN})
    if(NOT IS_ABSOLUTE ${f})
      set(f ${CMAKE_SOURCE_DIR}/tests/scenarios/${f})
    endif()
    list(APPEND scripts ${f})
  endforeach()
  set(args --headless --seed 1 --scene-dir ${CMAKE_SOURCE_DIR}/tests/scenes)
  if(S_SCENE)
    list(APPEND args --scene ${S_SCENE})
  endif()
  list(APPEND args ${S_ARGS})
  # Lists cross the command line joined with "|".
  string(REPLACE ";" "|" scripts_arg "${scripts}")
  string(REPLACE ";" "|" args_arg "${args}")
  string(REPLACE ";" "|" failure_arg "${S_EXPECT_FAILURE}")
  add_test(NAME scenario.${name}
    COMMAND ${CMAKE_COMMAND}
      -DEXE=$<TARGET_FILE:tractor>
      -DDATA_DIR=${CMAKE_BINARY_DIR}/scenario-data/${name}
      "-DSCRIPTS=${scripts_arg}"
      "-DARGS=${args_arg}"
      "-DEXPECT_FAILURE=${failure_arg}"
      -P ${TRACTOR_SCENARIO_RUNNER})
  set_tests_properties(scenario.${name} PROPERTIES LABELS scenario TIMEOUT 300)
endfunction()
