# The browser build of the game: zephrane.js and zephrane.wasm, the packed
# data folders (zephrane.data) and our own page, together in one folder that
# any static file server can serve.
set(ZEPHRANE_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder of the playable web page")

set(zephrane_data_folders Assets Sound Fonts)
set(zephrane_preloads)
set(zephrane_data_files)
foreach(folder IN LISTS zephrane_data_folders)
  # Packed at the root of the browser's file system, where the game's relative
  # paths find them.
  list(APPEND zephrane_preloads "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/${folder}@/${folder}")
  file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*")
  list(APPEND zephrane_data_files ${folder_files})
endforeach()

target_link_options(zephrane PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sMAX_WEBGL_VERSION=2
  # Ending play runs the exit handlers and tells the page through Module.onExit.
  -sEXIT_RUNTIME=1
  # The page starts the game on a click: browsers allow sound only after one.
  -sEXPORTED_RUNTIME_METHODS=callMain
  # SDL's audio calls these JavaScript helpers without asking the linker to
  # keep them.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-funcs.json"
  ${zephrane_preloads})
set_target_properties(zephrane PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${ZEPHRANE_WEB_SITE_DIR}"
  LINK_DEPENDS "${zephrane_data_files};${CMAKE_CURRENT_LIST_DIR}/library-funcs.json")
# The page, with the game's icon as its own, and the licence it links to
# (as .txt, so that any server sends it as text a browser shows).
add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_CURRENT_LIST_DIR}/index.html" "${ZEPHRANE_WEB_SITE_DIR}/index.html"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/index.html")
add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/favicon.png"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_32.png"
          "${ZEPHRANE_WEB_SITE_DIR}/favicon.png"
  DEPENDS "${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_32.png")
add_custom_command(OUTPUT "${ZEPHRANE_WEB_SITE_DIR}/LICENSE.txt"
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/LICENSE" "${ZEPHRANE_WEB_SITE_DIR}/LICENSE.txt"
  DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
add_custom_target(zephrane_web_page ALL
  DEPENDS "${ZEPHRANE_WEB_SITE_DIR}/index.html" "${ZEPHRANE_WEB_SITE_DIR}/favicon.png"
          "${ZEPHRANE_WEB_SITE_DIR}/LICENSE.txt")
