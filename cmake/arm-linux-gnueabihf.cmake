# 32-bit ARM Linux with hardware floating point (armhf: the 32-bit Raspberry
# Pi OS), with g++-arm-linux-gnueabihf:
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DV_CROSS_TRIPLE arm-linux-gnueabihf)
set(DV_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
