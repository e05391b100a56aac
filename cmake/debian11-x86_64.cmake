# The Linux download's build (scripts/linux): CMake and Ninja run on this
# machine, while every compile and link runs inside the build root that
# scripts/linux makes, through the two wrappers beside this file, so the
# program is made by Debian 11's GCC 10 against glibc 2.31 (or, once Debian's
# archive no longer carries Debian 11, by the oldest release's it carries).
set(CMAKE_C_COMPILER ${CMAKE_CURRENT_LIST_DIR}/debian11/gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/debian11/g++)
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/debian11/depfiles.cmake)
