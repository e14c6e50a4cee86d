# The committed scene files are what tools/scenes/make_scenes.py makes now:
# regenerates them into OUT and compares each with the one under SCENES.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${PYTHON} "${TOOL}" --out "${OUT}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_scenes.py failed (${rc}): ${err}")
endif()
file(GLOB made RELATIVE "${OUT}" "${OUT}/*.json")
file(GLOB committed RELATIVE "${SCENES}" "${SCENES}/*.json")
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "make_scenes.py makes [${made}] but data/scenes holds [${committed}]")
endif()
foreach(f IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${f}" "${SCENES}/${f}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "data/scenes/${f} differs from what make_scenes.py makes: "
                        "run python3 tools/scenes/make_scenes.py and commit the result")
  endif()
endforeach()
