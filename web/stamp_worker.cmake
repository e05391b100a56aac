# Writes the service worker with a cache name made from this build's files, so
# that every build caches under a name of its own.
# Usage: cmake -DTEMPLATE=sw.js.in -DOUTPUT=site/sw.js -DFILES="a|b|c" -P stamp_worker.cmake
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 "${file}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 build_hash "${digests}")
string(SUBSTRING "${build_hash}" 0 16 ZEPHRANE_BUILD_HASH)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
