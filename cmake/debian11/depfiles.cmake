# Ninja reads the headers each object depends on from the compiler's depfile,
# and finds them on this machine: the root's own headers (/usr/include and
# GCC's) are not there, so listing them would make every object out of date
# at every build. Only the project's headers are listed (-MMD); the root and
# the SDL libraries change only with their recipes, which are stamped.
set(CMAKE_DEPFILE_FLAGS_C "-MMD -MT <DEP_TARGET> -MF <DEP_FILE>")
set(CMAKE_DEPFILE_FLAGS_CXX "-MMD -MT <DEP_TARGET> -MF <DEP_FILE>")
