# The browser build of the game: zephrane.js and zephrane.wasm, the packed
# data folders (zephrane.data) and our own page, together in one folder that
# any static file server can serve.
set(ZEPHRANE_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder of the playable web page")

set(zephrane_data_folders Assets Sound Fonts)
set(zephrane_preloads)
set(zephrane_data_files)
foreach(folder IN LISTS zephrane_data_folders)
  file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*")
  list(APPEND zephrane_data_files ${folder_files})
endforeach()
# Packed at the root of the browser's file system, where the game's relative
# paths find them. Named one by one, in the order of their names: given a
# folder, the packer takes its files in the order the file system lists them,
# which differs from one machine to another.
foreach(data_file IN LISTS zephrane_data_files)
  file(RELATIVE_PATH packed_name "${PROJECT_SOURCE_DIR}" "${data_file}")
  list(APPEND zephrane_preloads "SHELL:--preload-file ${data_file}@/${packed_name}")
endforeach()

target_link_options(zephrane PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2
  # Ending play runs the exit handlers (which also drop the game's event
  # listeners) and tells the page through Module.onExit.
  -sEXIT_RUNTIME=1
  # Each game is a fresh instance, made by createZephrane(), so the page can
  # start another after play ends, handing it the compiled code and the data
  # it already holds.
  -sMODULARIZE=1
  -sEXPORT_NAME=createZephrane
  # SDL's audio calls these JavaScript helpers without asking the linker to
  # keep them.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json"
  # The page tells a game that stopped on an error to go quiet.
  "SHELL:--post-js ${CMAKE_CURRENT_LIST_DIR}/silence.js"
  ${zephrane_preloads})
set_target_properties(zephrane PROPERTIES
  LINK_DEPENDS "${zephrane_data_files};${CMAKE_CURRENT_LIST_DIR}/library-funcs.json;${CMAKE_CURRENT_LIST_DIR}/silence.js")
# Linked in the build folder, where the name the data's loader is given is
# only zephrane.data, with no folder of the build machine; then copied into
# the site, the .js with the packer's random package_uuid made constant.
add_custom_command(TARGET zephrane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ZEPHRANE_WEB_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE_DIR:zephrane>/zephrane.wasm"
          "$<TARGET_FILE_DIR:zephrane>/zephrane.data" "${ZEPHRANE_WEB_SITE_DIR}"
  COMMAND ${CMAKE_COMMAND} "-DJS=$<TARGET_FILE_DIR:zephrane>/zephrane.js"
          "-DDATA=$<TARGET_FILE_DIR:zephrane>/zephrane.data" "-DOUTPUT=${ZEPHRANE_WEB_SITE_DIR}/zephrane.js"
          -P "${CMAKE_CURRENT_LIST_DIR}/stable_package_uuid.cmake"
  VERBATIM)
# The page (web/page.cmake), stamped with the sizes of the game's files, its
# scripts, the game's icon as its own, and the licence it links to (as .txt,
# so that any server sends it as text a browser shows).
include("${CMAKE_CURRENT_LIST_DIR}/page.cmake")
zephrane_stamp_page("${ZEPHRANE_WEB_SITE_DIR}/index.html"
  FILES "${ZEPHRANE_WEB_SITE_DIR}/zephrane.wasm" "${ZEPHRANE_WEB_SITE_DIR}/zephrane.data"
  DEPENDS zephrane $<TARGET_FILE:zephrane>)
set(zephrane_page_scripts download.js life.js)
set(zephrane_web_scripts)
foreach(script IN LISTS zephrane_page_scripts)
  add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/${script}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_LIST_DIR}/${script}" "${ZEPHRANE_WEB_SITE_DIR}/${script}"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/${script}")
  list(APPEND zephrane_web_scripts "${ZEPHRANE_WEB_SITE_DIR}/${script}")
endforeach()
add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/favicon.png"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_32.png"
          "${ZEPHRANE_WEB_SITE_DIR}/favicon.png"
  DEPENDS "${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_32.png")
add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/LICENSE.txt"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${ZEPHRANE_WEB_SITE_DIR}/LICENSE.txt"
  DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
# The web app manifest and its icons, whole enlargements of the 64-pixel
# drawing like every other size of the icon.
add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/manifest.json"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_LIST_DIR}/manifest.json" "${ZEPHRANE_WEB_SITE_DIR}/manifest.json"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/manifest.json")
set(zephrane_web_icons)
foreach(size 192 512)
  set(icon "${ZEPHRANE_WEB_SITE_DIR}/icon-${size}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/scale_icon.py" "${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_64.png"
            ${size} "${icon}"
    DEPENDS "${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_64.png" "${CMAKE_CURRENT_LIST_DIR}/scale_icon.py")
  list(APPEND zephrane_web_icons "${icon}")
endforeach()
set(zephrane_web_static "${ZEPHRANE_WEB_SITE_DIR}/index.html" ${zephrane_web_scripts} "${ZEPHRANE_WEB_SITE_DIR}/favicon.png"
    "${ZEPHRANE_WEB_SITE_DIR}/LICENSE.txt" "${ZEPHRANE_WEB_SITE_DIR}/manifest.json" ${zephrane_web_icons})
# The site's files: the service worker caches these, under a name made from
# their contents, so each build gets a cache of its own.
set(zephrane_web_built "${ZEPHRANE_WEB_SITE_DIR}/zephrane.js" "${ZEPHRANE_WEB_SITE_DIR}/zephrane.wasm"
    "${ZEPHRANE_WEB_SITE_DIR}/zephrane.data")
# (Listed with "|": a ";" would reach the shell.)
string(REPLACE ";" "|" zephrane_web_files "${zephrane_web_static};${zephrane_web_built}")
add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_LIST_DIR}/sw.js.in -DOUTPUT=${ZEPHRANE_WEB_SITE_DIR}/sw.js
          "-DFILES=${zephrane_web_files}" -P "${CMAKE_CURRENT_LIST_DIR}/stamp_worker.cmake"
  DEPENDS zephrane $<TARGET_FILE:zephrane> ${zephrane_web_static} "${CMAKE_CURRENT_LIST_DIR}/sw.js.in"
          "${CMAKE_CURRENT_LIST_DIR}/stamp_worker.cmake"
  VERBATIM)
add_custom_target(zephrane_web_page ALL DEPENDS ${zephrane_web_static} "${ZEPHRANE_WEB_SITE_DIR}/sw.js")
