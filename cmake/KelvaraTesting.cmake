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

# kelvara_gtest(NAME target SOURCES ... LIBS ...): one GoogleTest binary, each
# test registered with CTest under the binary's name as its label (ctest -L).
function(kelvara_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS ${name})
endfunction()

# A header outside a target's include folders is not found: a probe compiled
# with what one layer's sources see includes another layer's private header
# (or a public one of a layer it does not link), and must fail for that reason.
# The probe with a header it may include must compile, so that a failure means
# the header, not the probe.
function(kelvara_header_probes)
  if(NOT KELVARA_BUILD_TESTS)
    return()
  endif()
  # name | target whose view the probe takes | header | PASS or "missing"
  set(probes
    "calc_sees_radix_private|kelvara_calc|chunks.hpp|missing"
    "calc_sees_nat|kelvara_calc|kelvara/nat/nat.hpp|missing"
    "radix_sees_nat_private|kelvara_radix|nat_words.hpp|missing"
    "bits_tests_see_calc_private|bitstring_tests|decimal_text.hpp|missing"
    "fuzz_sees_radix_private|fuzz_conversion_replay|word_base.hpp|missing"
    "calc_sees_its_public_headers|kelvara_calc|kelvara/calc/engine.hpp|PASS")
  if(KELVARA_BUILD_BENCH)
    # Only the benchmarks of internal code see the word core's private folder.
    list(APPEND probes "bench_sees_nat_private|kelvara_bench|nat_words.hpp|missing")
  endif()
  if(KELVARA_BUILD_UI)
    list(APPEND probes "ui_sees_radix|kelvara_ui|kelvara/radix/radix.hpp|missing"
                       "ui_sees_calc_private|kelvara_ui|is_zero.hpp|missing")
  endif()
  foreach(p IN LISTS probes)
    string(REPLACE "|" ";" parts "${p}")
    list(GET parts 0 name)
    list(GET parts 1 target)
    list(GET parts 2 header)
    list(GET parts 3 expected)
    set(probe ${CMAKE_BINARY_DIR}/header_probes/${name}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    set(dirs "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    add_test(NAME header_probe_${name}
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only "$<$<BOOL:${dirs}>:-I$<JOIN:${dirs},;-I>>" ${probe}
      COMMAND_EXPAND_LISTS)
    if(expected STREQUAL "missing")
      string(REPLACE "." "\\." pattern "${header}")
      set_tests_properties(header_probe_${name} PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}.*(No such file or directory|file not found)")
    endif()
  endforeach()
endfunction()
