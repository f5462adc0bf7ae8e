# Makes the Debian package of the build in BUILD_DIR with CPack (from the
# build's own install, no second build) and checks it with lintian: no error
# and no warning may remain.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${SCRATCH}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs ${SCRATCH}/*.deb)
if(NOT rc EQUAL 0 OR NOT debs)
  message(FATAL_ERROR "cpack made no package:\n${out}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-level ">=warning" ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian on ${debs}:\n${out}")
endif()
message(STATUS "lintian: ${debs} is clean\n${out}")
file(REMOVE_RECURSE ${SCRATCH})
