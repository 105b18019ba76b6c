# Start-up without a window or without a GL context: the game must end with status 1 after one line
# that says what failed, never going on into GLEW, the GUI or the states.
#   cmake -DGAME=path/to/vaelmark -DXVFB_RUN=path/to/xvfb-run -DCASE=window|context -P failed_startup.cmake
if(CASE STREQUAL "window")
  # SDL's dummy video driver has no OpenGL, so the window cannot be made.
  set(run ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null ${GAME})
  set(last "Failed to initialize")
  set(cause "Window could not be created: ")
elseif(CASE STREQUAL "context")
  # A window on a virtual screen whose driver offers no 3.1 core context.
  set(run ${XVFB_RUN} -a -s "-screen 0 640x480x24"
      ${CMAKE_COMMAND} -E env MESA_GL_VERSION_OVERRIDE=3.0 ALSOFT_DRIVERS=null ${GAME})
  set(last "OpenGL context could not be created: ")
  set(cause "${last}")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()

execute_process(COMMAND ${run} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "${CASE}: exit status '${status}', expected 1\n${out}")
endif()
string(FIND "${out}" "${cause}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${CASE}: no line '${cause}...'\n${out}")
endif()
string(STRIP "${out}" trimmed)
string(REGEX REPLACE ".*\n" "" final "${trimmed}")
string(FIND "${final}" "${last}" lastAt)
if(NOT lastAt EQUAL 0)
  message(FATAL_ERROR "${CASE}: start-up went on after the failure; last line '${final}'\n${out}")
endif()
foreach(later "GLEW" "GSM:" "OpenGL loader")
  string(FIND "${out}${err}" "${later}" laterAt)
  if(NOT laterAt EQUAL -1)
    message(FATAL_ERROR "${CASE}: '${later}' after the failure\n${out}${err}")
  endif()
endforeach()
