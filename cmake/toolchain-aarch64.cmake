# Cross-compiling for arm64 (aarch64) Linux with Debian's g++-aarch64-linux-gnu, the libraries of
# Debian's arm64 architecture (multiarch: libsqlite3-dev:arm64 and friends) and programs linked
# statically, so that qemu-aarch64-static runs them without an arm64 system around them. CTest
# runs each test through that emulator.
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and packages of the target only; headers may be shared (Debian's are arch-independent).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# The static library (the platform files would otherwise prefer the shared one).
set(SQLite3_LIBRARY /usr/lib/aarch64-linux-gnu/libsqlite3.a CACHE FILEPATH "arm64 SQLite, static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Release at -O2, as the native RelWithDebInfo build optimises, but without debug information:
# with it each static test program is about 100 MB, and qemu's runs never read it.
set(CMAKE_C_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
