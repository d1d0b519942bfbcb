# Cross-compiles a 64-bit twin of the Windows build (g++-mingw-w64-x86-64). It exists for machines whose
# kernel cannot run 32-bit programs, where the tests run the same sources under 64-bit Wine instead.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
