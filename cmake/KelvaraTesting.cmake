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
  # The layer rule over every source file, and the check itself on trees that break it.
  add_test(NAME layer_check COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
  add_test(NAME layer_check_catches_faults COMMAND ${CMAKE_COMMAND}
    -DCHECK=${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake -DWORK=${CMAKE_BINARY_DIR}/layer_check_cases
    -P ${CMAKE_CURRENT_LIST_DIR}/check_layers_test.cmake)
  # An internal header included from outside its layer stops the compiler.
  foreach(header bits/nat_words.hpp radix/chunks.hpp calc/is_zero.hpp ui/fonts.hpp)
    string(REGEX REPLACE "/.*" "" layer ${header})
    set(probe ${CMAKE_BINARY_DIR}/internal_header_probes/${layer}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    add_test(NAME internal_header_${layer}_refused
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR} ${probe})
    set_tests_properties(internal_header_${layer}_refused PROPERTIES
      PASS_REGULAR_EXPRESSION "${header} is internal to ${layer}")
  endforeach()
endif()

# kelvara_gtest(NAME target SOURCES ... LIBS ...): one GoogleTest binary, each test registered with CTest.
function(kelvara_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
