# Renders the window's icon with the built program itself: the response plot of option 8, played
# by voltkit-script. Run as cmake -DDRIVER=... -DKEYS=... -DOUTPUT=... -P render_icon.cmake
get_filename_component(directory "${OUTPUT}" DIRECTORY)
set(prefix "${directory}/icon-render")
execute_process(COMMAND "${DRIVER}" --keys "${KEYS}" --png "${prefix}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS "${prefix}-icon.png")
  message(FATAL_ERROR "voltkit-script could not render the icon (status ${status}): ${errors}")
endif()
file(RENAME "${prefix}-icon.png" "${OUTPUT}")
file(REMOVE "${prefix}-end.png")
