# Writes our page with the held-fire repeat timing of the game's input, read
# from the header that holds it, in place of the page's placeholders
# (@kFireRepeatDelayMs@ and @kFireRepeatsPerSecond@), so that the thumb
# controls' FIRE repeats exactly as a controller's held button does.
# Usage: cmake -DPAGE=index.html -DINPUT_HEADER=app/input.h -DOUTPUT=site/index.html -P stamp_page.cmake
file(READ "${INPUT_HEADER}" header)
file(READ "${PAGE}" page)
foreach(name kFireRepeatDelayMs kFireRepeatsPerSecond)
  if(NOT header MATCHES "constexpr [a-z_:0-9]+ ${name} = ([0-9]+);")
    message(FATAL_ERROR "${INPUT_HEADER} gives ${name} no whole number the page can take")
  endif()
  string(FIND "${page}" "@${name}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no @${name}@ to write ${name} into")
  endif()
  string(REPLACE "@${name}@" "${CMAKE_MATCH_1}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
