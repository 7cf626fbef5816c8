# The layer check must fail on a tree that breaks the rule, naming the file and
# the include, and pass on one that keeps it:
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

set(guard_calc "#pragma once\n#ifndef KELVARA_CALC_INTERNAL\n#error \"calc/is_zero.hpp is internal to calc\"\n#endif\n")
# name | file written | its text | expected: PASS, or a text the report must hold
set(cases
  "keeps the rule|calc/bases.cpp|#include \"calc/engine.hpp\"\n#include \"radix/radix.hpp\"\n#include <vector>\n|PASS"
  "calc reaches the word layer|calc/power_limits.cpp|#include \"bits/nat.hpp\"\n|calc/power_limits.cpp includes \"bits/nat.hpp\""
  "ui reaches radix|ui/form1_rules.cpp|#include \"radix/radix.hpp\"\n|ui/form1_rules.cpp includes \"radix/radix.hpp\""
  "bits reaches radix|bits/nat_basic.cpp|  #  include \"radix/radix.hpp\"\n|bits/nat_basic.cpp includes \"radix/radix.hpp\""
  "bench reaches an internal header|bench/radix_bench.cpp|#include \"radix/chunks.hpp\"\n|bench/radix_bench.cpp includes \"radix/chunks.hpp\""
  "a test reaches another layer's internals|calc/tests/bases_test.cpp|#include \"radix/word_base.hpp\"\n|calc/tests/bases_test.cpp includes \"radix/word_base.hpp\""
  "a test uses the public headers below|ui/tests/boxes_test.cpp|#include \"calc/power_limits.hpp\"\n#include \"bits/nat.hpp\"\n|PASS"
  "product code includes test code|bits/nat_pow.cpp|#include \"bits/testing/reference_model.hpp\"\n|bits/nat_pow.cpp includes \"bits/testing/reference_model.hpp\""
  "an internal header without its guard|radix/chunks.hpp|#pragma once\n|radix/chunks.hpp is internal to radix but lacks its guard"
  "an internal header with its guard|calc/is_zero.hpp|${guard_calc}|PASS"
  "a listed benchmark of internal code|bench/transform_level_bench.cpp|#include \"bits/nat_words.hpp\"\n|PASS"
  "the listed benchmark reaches further|bench/transform_level_bench.cpp|#include \"radix/chunks.hpp\"\n|bench/transform_level_bench.cpp includes \"radix/chunks.hpp\""
  "a file in no layer|tools/helper.cpp|int main() {}\n|tools/helper.cpp is in no layer"
)

set(failures 0)
set(n 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  list(GET parts 2 text)
  list(GET parts 3 expected)
  math(EXPR n "${n} + 1")
  set(tree "${WORK}/case${n}")
  file(REMOVE_RECURSE "${tree}")
  # Every tree also holds a file that keeps the rule, so the check has work.
  file(WRITE "${tree}/radix/read.cpp" "#include \"radix/radix.hpp\"\n#include \"bits/nat.hpp\"\n")
  file(WRITE "${tree}/${file}" "${text}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CHECK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(report "${out}${err}")
  if(expected STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      message("FAIL: ${name}: the check refused a tree that keeps the rule:\n${report}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${report}" "${expected}" at)
    if(rc EQUAL 0 OR at EQUAL -1)
      message("FAIL: ${name}: want a failure naming '${expected}', got exit ${rc}:\n${report}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of ${n} cases of the layer check went wrong")
endif()
message(STATUS "the layer check judged all ${n} trees right")
