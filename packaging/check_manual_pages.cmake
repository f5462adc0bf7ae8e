# Renders each manual page in PAGES as man does and fails on any warning of
# man or groff (a misspelt macro, a line that cannot be broken, a bad escape).
if(NOT PAGES)
  message(FATAL_ERROR "no manual pages were made: help2man is needed (`make deps` installs it)")
endif()
find_program(MAN man)
find_program(GROFF groff)
foreach(page IN LISTS PAGES)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "missing manual page ${page}")
  endif()
  if(MAN)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 ${MAN} --warnings -E UTF-8 -l ${page}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE warnings)
  elseif(GROFF)
    execute_process(COMMAND ${GROFF} -ww -man -Tutf8 ${page} RESULT_VARIABLE rc OUTPUT_VARIABLE text
                    ERROR_VARIABLE warnings)
  else()
    message(FATAL_ERROR "neither man nor groff is installed")
  endif()
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "" OR text STREQUAL "")
    message(FATAL_ERROR "${page} does not render cleanly (status ${rc}):\n${warnings}")
  endif()
endforeach()
