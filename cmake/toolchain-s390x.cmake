# s390x (big-endian): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-s390x.cmake
set(KELVARA_CROSS_TRIPLET s390x-linux-gnu)
set(KELVARA_CROSS_PROCESSOR s390x)
set(KELVARA_CROSS_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
