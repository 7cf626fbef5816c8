# Test-only dependencies: GoogleTest, Google Benchmark, and GMP and OpenSSL's
# libcrypto (independent references, never linked into the product). A part
# whose libraries are missing is left out and named at the end of the
# configure step; from here on
# KELVARA_BUILD_TESTS and KELVARA_BUILD_BENCH say what is really built.
# CMAKE_REQUIRE_FIND_PACKAGE_<name> turns a missing library into an error
# instead (the test presets do so).
set(KELVARA_LEFT_OUT "")

if(KELVARA_BUILD_TESTS OR KELVARA_BUILD_BENCH)
  find_package(GMP)
  if(GMP_FOUND)
    add_library(kelvara_gmp INTERFACE)
    target_link_libraries(kelvara_gmp INTERFACE GMP::GMP)
  endif()
endif()

if(KELVARA_BUILD_TESTS)
  find_package(GTest)
  if(NOT GTest_FOUND OR NOT GMP_FOUND)
    set(KELVARA_BUILD_TESTS OFF)
    list(APPEND KELVARA_LEFT_OUT "the tests and fuzz targets (GoogleTest and GMP are needed)")
  else()
    include(GoogleTest)
    # The layer rule over every source file, and the check itself on trees that break it.
    add_test(NAME layer_check COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}
      -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
    add_test(NAME layer_check_catches_faults COMMAND ${CMAKE_COMMAND}
      -DCHECK=${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake -DWORK=${CMAKE_BINARY_DIR}/layer_check_cases
      -P ${CMAKE_CURRENT_LIST_DIR}/check_layers_test.cmake)
    # How the clean-machine test finds this machine's Debian mirror.
    add_test(NAME apt_mirror_test COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/tests/apt_mirror_test.sh)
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
endif()

if(KELVARA_BUILD_BENCH)
  find_package(benchmark)
  find_package(OpenSSL COMPONENTS Crypto)
  if(NOT benchmark_FOUND OR NOT OpenSSL_FOUND OR NOT GMP_FOUND)
    set(KELVARA_BUILD_BENCH OFF)
    list(APPEND KELVARA_LEFT_OUT "the benchmarks (Google Benchmark, GMP and OpenSSL's libcrypto are needed)")
  endif()
endif()

# What this configuration builds, and what it had to leave out.
function(kelvara_report_parts)
  set(parts "the arithmetic and the engine")
  foreach(part "UI;the window and the program" "TESTS;the tests" "BENCH;the benchmarks")
    list(GET part 0 option)
    list(GET part 1 what)
    if(KELVARA_BUILD_${option})
      string(APPEND parts ", ${what}")
    endif()
  endforeach()
  message(STATUS "Kelvara builds ${parts}")
  if(KELVARA_LEFT_OUT)
    string(REPLACE ";" "\n  " left_out "${KELVARA_LEFT_OUT}")
    message(NOTICE "Kelvara leaves out, since their libraries were not found:\n  ${left_out}\n"
                   "scripts/install-deps.sh --test installs them; -DBUILD_TESTING=OFF "
                   "-DKELVARA_BUILD_BENCH=OFF leaves them out without this note.")
  endif()
endfunction()

# kelvara_gtest(NAME target SOURCES ... LIBS ...): one GoogleTest binary, each test registered with CTest.
function(kelvara_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
