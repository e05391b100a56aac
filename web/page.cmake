# Our page as the browser build serves it, written to `output`: the web build
# puts it into the site, and the unit tests check it against the game's input.
# Files given after `output` have their sizes written into the page too, and
# the page is written again whenever `depends` (targets or files) change.
# zephrane_stamp_page(output [FILES file...] [DEPENDS dependency...])
function(zephrane_stamp_page output)
  cmake_parse_arguments(PARSE_ARGV 1 stamp "" "" "FILES;DEPENDS")
  set(web "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  set(sized)
  if(stamp_FILES)
    # (Listed with "|": a ";" would reach the shell.)
    string(REPLACE ";" "|" files "${stamp_FILES}")
    set(sized "-DFILES=${files}")
  endif()
  add_custom_command(OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DPAGE=${web}/index.html" "-DINPUT_HEADER=${PROJECT_SOURCE_DIR}/app/input.h"
            "-DOUTPUT=${output}" ${sized} -P "${web}/stamp_page.cmake"
    DEPENDS "${web}/index.html" "${PROJECT_SOURCE_DIR}/app/input.h" "${web}/stamp_page.cmake" ${stamp_DEPENDS}
    VERBATIM)
endfunction()
