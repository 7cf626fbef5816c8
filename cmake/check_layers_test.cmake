# The layer check must fail on a tree that breaks the rule, naming the file and
# the include, and pass on one that keeps it:
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.25)

# name | file written | its text | expected: PASS, or a text the report must hold
set(cases
  "keeps the rule|calc/bases.cpp|#include \"kelvara/calc/engine.hpp\"\n#include \"kelvara/radix/radix.hpp\"\n#include <vector>\n|PASS"
  "ui reaches the BitStrings|ui/form1_rules.cpp|#include \"kelvara/bits/bitstring.hpp\"\n|ui/form1_rules.cpp includes \"kelvara/bits/bitstring.hpp\""
  "ui reaches the word core|ui/form1.cpp|  #  include \"kelvara/nat/nat.hpp\"\n|ui/form1.cpp includes \"kelvara/nat/nat.hpp\""
  "ui's tests use the public headers below|ui/tests/boxes_test.cpp|#include \"kelvara/calc/power_limits.hpp\"\n#include \"kelvara/bits/bitstring.hpp\"\n|PASS"
  "product code includes a test's header|calc/power_command.cpp|#include \"tests/engine_fixture.hpp\"\n|calc/power_command.cpp includes \"tests/engine_fixture.hpp\""
  "product code includes test support|bits/bitstring_power.cpp|#include \"kelvara/bits/testing/reference_model.hpp\"\n|bits/bitstring_power.cpp includes \"kelvara/bits/testing/reference_model.hpp\""
  "product code includes the shared test support|nat/nat_pow.cpp|#include \"kelvara/testing/seed.hpp\"\n|nat/nat_pow.cpp includes \"kelvara/testing/seed.hpp\""
  "test support uses its own folder|calc/testing/fake_window.cpp|#include \"kelvara/calc/testing/fake_window.hpp\"\n|PASS"
  "an include climbs out of its folder|radix/read.cpp|#include \"../nat/nat_words.hpp\"\n|radix/read.cpp includes \"../nat/nat_words.hpp\""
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
  file(WRITE "${tree}/radix/write.cpp" "#include \"kelvara/radix/radix.hpp\"\n#include \"chunks.hpp\"\n")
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
