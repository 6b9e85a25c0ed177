# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 libraries installed
# beside the host's through multiarch (scripts/cross-arm64 installs both). The build's own tools
# (the sound, atlas and course compilers) are arm64 programs too: they run under qemu-user while
# the content is generated, so the cross build makes exactly the content the phone reads.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
# Multiarch keeps both architectures under /usr: look for arm64 libraries in their own folder and
# never pick up the host's.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
# GCC notes that passing std::pair changed ABI in GCC 10; everything here is built by one compiler.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
