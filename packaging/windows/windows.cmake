# The Windows game: one self-contained .exe of the GUI subsystem (no console
# window opens; standard output still reaches a file or pipe it is redirected
# to), with the game's icon, packed with its data folders, a README and the
# licence into the zip players unpack.

set_target_properties(zephrane PROPERTIES WIN32_EXECUTABLE ON)
# The C and C++ runtimes go into the .exe too, so it needs only Windows' own
# DLLs. A release .exe ships without symbols.
target_link_options(zephrane PRIVATE -static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)

# The icon Explorer and the taskbar show: the game's icon pictures packed
# into one .ico at build time, linked in as a resource.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB icon_pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_*.png)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/zephrane.ico)
add_custom_command(
  OUTPUT ${icon}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/make_ico.py ${icon} ${icon_pictures}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_ico.py ${icon_pictures}
  COMMENT "Packing the icon"
  VERBATIM)
add_custom_target(zephrane_icon DEPENDS ${icon})
configure_file(${CMAKE_CURRENT_LIST_DIR}/zephrane.rc.in ${CMAKE_CURRENT_BINARY_DIR}/zephrane.rc @ONLY)
target_sources(zephrane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/zephrane.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/zephrane.rc PROPERTIES OBJECT_DEPENDS ${icon})
add_dependencies(zephrane zephrane_icon)

set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
set(ZEPHRANE_WINDOWS_ZIP_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where the Windows zip is written")
set(zip ${ZEPHRANE_WINDOWS_ZIP_DIR}/${ZEPHRANE_WINDOWS_PACKAGE}.zip)
# Where scripts/windows reads the zip's path.
set(ZEPHRANE_WINDOWS_ZIP ${zip} CACHE INTERNAL "The Windows zip this build makes")
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/Assets/* ${PROJECT_SOURCE_DIR}/Sound/* ${PROJECT_SOURCE_DIR}/Fonts/*)
# Every entry of the zip carries the time SOURCE_DATE_EPOCH gave when the
# build was configured (scripts/windows gives the last commit's). It is kept in
# a file that changes only with it, so that a new time repacks the zip.
set(zip_time ${CMAKE_CURRENT_BINARY_DIR}/zip_time)
file(WRITE ${zip_time}.new "$ENV{SOURCE_DATE_EPOCH}")
configure_file(${zip_time}.new ${zip_time} COPYONLY)
add_custom_command(
  OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zephrane> ${stage}/zephrane.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/README.txt ${stage}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Assets ${stage}/Assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Sound ${stage}/Sound
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Fonts ${stage}/Fonts
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}
    ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make_zip.py ${zip} ${stage}
  DEPENDS zephrane ${CMAKE_CURRENT_LIST_DIR}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE ${data_files}
          ${PROJECT_SOURCE_DIR}/tools/make_zip.py ${zip_time}
  COMMENT "Packing ${ZEPHRANE_WINDOWS_PACKAGE}.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${zip})
