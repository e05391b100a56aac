# Our page as the browser build serves it, written to `output`: the web build
# puts it into the site, and the unit tests check it against the game's input.
function(zephrane_stamp_page output)
  set(web "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DPAGE=${web}/index.html" "-DINPUT_HEADER=${PROJECT_SOURCE_DIR}/app/input.h"
            "-DOUTPUT=${output}" -P "${web}/stamp_page.cmake"
    DEPENDS "${web}/index.html" "${PROJECT_SOURCE_DIR}/app/input.h" "${web}/stamp_page.cmake"
    VERBATIM)
endfunction()
