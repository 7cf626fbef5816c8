# Test-only dependencies: GoogleTest and GMP (an independent reference, never linked into the product).
if(KELVARA_BUILD_TESTS OR KELVARA_BUILD_BENCH)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmp gmpxx)
  add_library(kelvara_gmp INTERFACE)
  target_link_libraries(kelvara_gmp INTERFACE PkgConfig::GMP)
endif()

if(KELVARA_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# kelvara_gtest(NAME target SOURCES ... LIBS ...): one GoogleTest binary, each test registered with CTest.
function(kelvara_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
