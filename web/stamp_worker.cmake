# Writes the service worker: the site's files it caches, and a cache name made
# from their contents, so that every build caches under a name of its own.
# Usage: cmake -DTEMPLATE=sw.js.in -DOUTPUT=site/sw.js -DFILES="a|b|c" -P stamp_worker.cmake
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
set(names "")
foreach(file IN LISTS files)
  file(SHA256 "${file}" digest)
  string(APPEND digests "${digest}")
  get_filename_component(name "${file}" NAME)
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 build_hash "${digests}")
string(SUBSTRING "${build_hash}" 0 16 ZEPHRANE_BUILD_HASH)
list(JOIN names ", " ZEPHRANE_SITE_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
