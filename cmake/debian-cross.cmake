# Cross-building with Debian's cross compilers (g++-<triplet>) for
# KELVARA_CROSS_TRIPLET, their programs, tests included, run under
# KELVARA_CROSS_QEMU: ctest and gtest_discover_tests go through the emulator.
# The C and C++ libraries are the cross compiler's (/usr/<triplet>); GMP is
# the target's own package unpacked into KELVARA_CROSS_GMP (a folder holding
# usr/), which scripts/test-cross.sh fills. Included by the toolchain files
# beside it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KELVARA_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${KELVARA_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KELVARA_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KELVARA_CROSS_TRIPLET})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELVARA_CROSS_GMP)

set(cross_libs /usr/${KELVARA_CROSS_TRIPLET})
set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVARA_CROSS_QEMU} -L ${cross_libs})
# pkg-config (FindGMP) reads the target's .pc files, never the host's.
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_LIBDIR} ${cross_libs}/lib/pkgconfig)
if(KELVARA_CROSS_GMP)
  set(gmp_lib ${KELVARA_CROSS_GMP}/usr/lib/${KELVARA_CROSS_TRIPLET})
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -E LD_LIBRARY_PATH=${gmp_lib})
  set(ENV{PKG_CONFIG_LIBDIR} ${gmp_lib}/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KELVARA_CROSS_GMP})
  # gmp.h sits in the multiarch folder, which the .pc file leaves out.
  set(CMAKE_CXX_FLAGS_INIT "-isystem ${KELVARA_CROSS_GMP}/usr/include/${KELVARA_CROSS_TRIPLET}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
