# The Linux download: one program that brings its own SDL and C++ runtime and
# asks the system for glibc alone, packed with its data folders, a README,
# the licence, the icon and add-to-menu into the tarball players unpack.
# scripts/linux builds it inside a root of the oldest Debian release Debian's
# archive carries (Debian 11, for glibc 2.31, while it is there); the README
# names the glibc the program turned out to need.

# A release program ships without symbols.
target_link_options(zephrane PRIVATE -static-libgcc -static-libstdc++ -Wl,--as-needed $<$<CONFIG:Release>:-s>)

set(ZEPHRANE_LINUX_TARBALL_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where the Linux download is written")
set(folder zephrane-${PROJECT_VERSION})
set(stage ${CMAKE_CURRENT_BINARY_DIR}/stage)
set(tarball ${ZEPHRANE_LINUX_TARBALL_DIR}/${ZEPHRANE_LINUX_PACKAGE}.tar.gz)
# Where scripts/linux (and through it scripts/release) reads the tarball's
# path, so its name is made here alone.
set(ZEPHRANE_LINUX_TARBALL ${tarball} CACHE INTERNAL "The Linux download this build makes")
file(GLOB_RECURSE data_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/Assets/* ${PROJECT_SOURCE_DIR}/Sound/* ${PROJECT_SOURCE_DIR}/Fonts/*)
set(icon ${PROJECT_SOURCE_DIR}/Assets/icons/zephrane_256.png)
# Every entry of the tarball carries the time SOURCE_DATE_EPOCH gave when the
# build was configured (scripts/linux gives the last commit's), kept in a file
# that changes only with it, so that a new time repacks the tarball.
set(tarball_time ${CMAKE_CURRENT_BINARY_DIR}/tarball_time)
file(WRITE ${tarball_time}.new "$ENV{SOURCE_DATE_EPOCH}")
configure_file(${tarball_time}.new ${tarball_time} COPYONLY)
add_custom_command(
  OUTPUT ${tarball}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zephrane> ${stage}/${folder}/zephrane
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/write-readme.sh $<TARGET_FILE:zephrane> ${CMAKE_CURRENT_LIST_DIR}/README.txt
          ${stage}/${folder}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/add-to-menu ${stage}/${folder}/add-to-menu
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${stage}/${folder}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${stage}/${folder}/zephrane.png
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Assets ${stage}/${folder}/Assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Sound ${stage}/${folder}/Sound
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/Fonts ${stage}/${folder}/Fonts
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/make-tarball.sh ${tarball} ${stage} ${folder} $ENV{SOURCE_DATE_EPOCH}
  DEPENDS zephrane ${CMAKE_CURRENT_LIST_DIR}/README.txt ${CMAKE_CURRENT_LIST_DIR}/write-readme.sh
          ${CMAKE_CURRENT_LIST_DIR}/add-to-menu
          ${CMAKE_CURRENT_LIST_DIR}/make-tarball.sh ${PROJECT_SOURCE_DIR}/LICENSE ${data_files} ${tarball_time}
  COMMENT "Packing ${ZEPHRANE_LINUX_PACKAGE}.tar.gz"
  VERBATIM)
add_custom_target(linux_tarball ALL DEPENDS ${tarball})
