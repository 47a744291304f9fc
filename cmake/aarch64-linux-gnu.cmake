# Cross-building for arm64 (aarch64) on a Debian machine with the arm64 architecture added:
# Debian's cross compilers, the arm64 libraries of multiarch (/usr/lib/aarch64-linux-gnu, no
# sysroot), and qemu-user to run what the build and its tests run: GoogleTest's discovery and
# every test reach the arm64 programs through CMAKE_CROSSCOMPILING_EMULATOR. qemu-aarch64-static
# is started directly, so the kernel's binfmt_misc is neither needed nor changed.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake ...
# scripts/install-deps.sh --arch arm64 installs what it names (scripts/packages-cross-arm64.txt).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# pkg-config's arm64 side, which reads the arm64 libraries' .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")
find_program(ARENA_QEMU_AARCH64 qemu-aarch64-static)
if(NOT ARENA_QEMU_AARCH64)
    message(FATAL_ERROR "qemu-aarch64-static not found (Debian: qemu-user-static)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${ARENA_QEMU_AARCH64})
