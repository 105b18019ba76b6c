# Runs the layer fence check on a scratch copy of src/ with one include planted, and expects it to
# refuse the copy with the line that names the planted include; the clean copy must pass.
#   cmake -DSOURCE=src -DWORK=dir -DTABLE=layers.txt -DCXX=c++ -DINCLUDES_DIR=dir -DCHECK=check_layers.cmake
#         -DCASE=clean|upward|angled|climbing|tessark -P planted_include.cmake
set(scratch "${WORK}/planted-${CASE}")
file(REMOVE_RECURSE "${scratch}")
file(COPY "${SOURCE}/" DESTINATION "${scratch}/src")

# Each case: the file it plants into, the line, and what the refusal must say.
if(CASE STREQUAL "clean")
  set(file "")
elseif(CASE STREQUAL "upward")
  set(file render/Cursor.h)
  set(line "#include \"ui/UI.h\"")
  set(expected "render/Cursor.h: \"ui/UI.h\" reaches ui, which layer render does not see"
               "render/Cursor.h: does not build against the render layer's include folder")
elseif(CASE STREQUAL "angled")
  # Out of the text scan's sight: only compiling the header against its own include folder finds it.
  set(file render/Cursor.h)
  set(line "#include <ui/UI.h>")
  set(expected "render/Cursor.h: does not build against the render layer's include folder")
elseif(CASE STREQUAL "climbing")
  set(file render/Cursor.cpp)
  set(line "#include \"../framework/Log.h\"")
  set(expected "render/Cursor.cpp: \"../framework/Log.h\" climbs out of its folder")
elseif(CASE STREQUAL "tessark")
  set(file render/Cursor.cpp)
  set(line "#include \"physics/tessark/PhysicsBody.h\"")
  set(expected "render/Cursor.cpp: \"physics/tessark/PhysicsBody.h\" reaches tessark, which layer render does not see")
else()
  message(FATAL_ERROR "unknown case '${CASE}'")
endif()
if(file)
  file(APPEND "${scratch}/src/${file}" "${line}\n")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${scratch}/src -DTABLE=${TABLE} -DWORK=${scratch}/work
                        -DCXX=${CXX} -DINCLUDES_DIR=${INCLUDES_DIR} -DLAYERS=render -DONLY=render/Cursor.h
                        -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${scratch}")
if(CASE STREQUAL "clean")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the clean copy was refused:\n${out}${err}")
  endif()
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "${CASE}: the planted '${line}' in ${file} passed the check")
endif()
foreach(text ${expected})
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${CASE}: the refusal does not say '${text}':\n${err}")
  endif()
endforeach()
