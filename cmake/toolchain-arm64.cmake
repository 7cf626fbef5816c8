# arm64 (little-endian): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-arm64.cmake
set(KELVARA_CROSS_TRIPLET aarch64-linux-gnu)
set(KELVARA_CROSS_PROCESSOR aarch64)
set(KELVARA_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
