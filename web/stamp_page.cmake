# Writes our page with what only the build knows:
# - the held-fire repeat timing of the game's input, read from the header
#   that holds it, so that the thumb controls' FIRE repeats exactly as a
#   controller's held button does (@kFireRepeatDelayMs@, @kFireRepeatsPerSecond@);
# - given FILES, the sizes of the game's files, to which the page holds every
#   download of them: a body cut short by a clean close, with no length sent
#   to betray it, then never reaches the game (@ZEPHRANE_FILE_SIZES@). Without
#   FILES that placeholder is left as it is.
# Usage: cmake -DPAGE=index.html -DINPUT_HEADER=app/input.h -DOUTPUT=site/index.html [-DFILES="a|b"]
#        -P stamp_page.cmake
file(READ "${INPUT_HEADER}" header)
file(READ "${PAGE}" page)

function(fill_placeholder name value)
  string(FIND "${page}" "@${name}@" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no @${name}@ to write ${name} into")
  endif()
  string(REPLACE "@${name}@" "${value}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()

foreach(name kFireRepeatDelayMs kFireRepeatsPerSecond)
  if(NOT header MATCHES "constexpr [a-z_:0-9]+ ${name} = ([0-9]+);")
    message(FATAL_ERROR "${INPUT_HEADER} gives ${name} no whole number the page can take")
  endif()
  fill_placeholder(${name} "${CMAKE_MATCH_1}")
endforeach()

if(DEFINED FILES)
  string(REPLACE "|" ";" files "${FILES}")
  set(sizes "")
  foreach(file IN LISTS files)
    file(SIZE "${file}" size)
    get_filename_component(name "${file}" NAME)
    list(APPEND sizes "'${name}': ${size}")
  endforeach()
  list(JOIN sizes ", " file_sizes)
  fill_placeholder(ZEPHRANE_FILE_SIZES "${file_sizes}")
endif()
file(WRITE "${OUTPUT}" "${page}")
