# Writes the page with the sizes of the game's files, to which the page holds
# every download of them: a body cut short by a clean close, with no length
# sent to betray it, then never reaches the game.
# Usage: cmake -DTEMPLATE=index.html -DOUTPUT=site/index.html -DFILES="a|b" -P stamp_page.cmake
string(REPLACE "|" ";" files "${FILES}")
set(sizes "")
foreach(file IN LISTS files)
  file(SIZE "${file}" size)
  get_filename_component(name "${file}" NAME)
  list(APPEND sizes "'${name}': ${size}")
endforeach()
list(JOIN sizes ", " ZEPHRANE_FILE_SIZES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
