# Cross-building with Debian's cross compilers (g++-<triplet>) for
# KELVARA_CROSS_TRIPLET, the target's libraries coming through multiarch
# (libgmp-dev:<arch>), and its programs, tests included, run under
# KELVARA_CROSS_QEMU: ctest and gtest_discover_tests go through the emulator.
# Included by the toolchain files beside it; scripts/test-cross.sh uses them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${KELVARA_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${KELVARA_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KELVARA_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${KELVARA_CROSS_TRIPLET})

# Without binfmt, the emulator is named. The programs load the target's libc
# and libstdc++ from multiarch (libc6:<arch>, which scripts/install-deps.sh
# --cross installs at the host's version), not the cross compiler's copies
# under /usr/<triplet> (-L): with those, qemu 7.2 stops every s390x program
# at start-up ("stack smashing detected").
set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVARA_CROSS_QEMU})

# pkg-config (FindGMP) reads the target's .pc files, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KELVARA_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
