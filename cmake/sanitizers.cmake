# The sanitizer build: everything (game, tools, tests, benchmarks) compiled and linked with
# AddressSanitizer (with its leak checker) and UndefinedBehaviorSanitizer; any report ends
# the program with an error. Used by .ci/run in its own build folder:
#   cmake -S . -B build-asan -DCMAKE_PROJECT_INCLUDE=$PWD/cmake/sanitizers.cmake
#   LSAN_OPTIONS=suppressions=$PWD/cmake/lsan.supp cmake --build build-asan
# (CMake reads this file right after the project() call of CMakeLists.txt.)
set(TRIBULON_SANITIZE_FLAGS "-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
string(APPEND CMAKE_CXX_FLAGS " ${TRIBULON_SANITIZE_FLAGS}")
string(APPEND CMAKE_C_FLAGS " ${TRIBULON_SANITIZE_FLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -fsanitize=address,undefined")
message(STATUS "Sanitizer build: ${TRIBULON_SANITIZE_FLAGS}")
