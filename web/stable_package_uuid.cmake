# Copies the game's .js into the site with the packed data's package_uuid made
# from the data itself: Emscripten's file packager draws it at random on every
# link, and the same data must give the same page, byte for byte. The page
# never reads it (it names a cached copy of the data, and the data is not
# cached that way).
# Usage: cmake -DJS=zephrane.js -DDATA=zephrane.data -DOUTPUT=site/zephrane.js -P stable_package_uuid.cmake
file(READ "${JS}" script)
file(SHA256 "${DATA}" digest)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5" uuid "${digest}")
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${uuid}\"" script "${script}")
file(WRITE "${OUTPUT}" "${script}")
