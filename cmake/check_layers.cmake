# The layer rule, checked: cmake -DROOT=<source tree> -P check_layers.cmake
#
# Every C++ file under ROOT belongs to a zone: a product layer (bits, radix,
# calc, ui), a layer's tests (<layer>/tests) or test support (<layer>/testing,
# testing/), or bench/ and fuzz/. A quoted include with a folder in it names a
# header of the tree, and each zone may include only what the layout allows:
#
#   bits            bits/
#   radix           radix/, bits/nat.hpp, bits/bitstring.hpp, bits/assert.hpp
#   calc            calc/, bits/bitstring.hpp, radix/radix.hpp
#   ui              ui/, calc/engine.hpp, calc/window.hpp
#   <layer>/tests   all of <layer>, the public headers of the layers below,
#                   their test support, and testing/
#   <layer>/testing the public headers of <layer> and of the layers below,
#                   their test support, and testing/
#   bench, fuzz     their own folder, every public header, all test support
#   testing/        every public header
#
# Product code never includes test code; the few benchmarks of internal code
# are listed by name below, each with what it reaches. Each header of a layer that is not
# public also starts with the guard that makes including it from
# elsewhere fail to compile (#ifndef KELVARA_<LAYER>_INTERNAL ... #error).
# Every fault is reported with the file and the include; any fault fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(layers bits radix calc ui)
set(public_bits bits/nat.hpp bits/bitstring.hpp bits/assert.hpp)
set(public_radix radix/radix.hpp radix/tuning.hpp)
set(public_calc calc/engine.hpp calc/window.hpp calc/power_limits.hpp)
set(public_ui ui/form1.hpp)
# What each layer may include of the others.
set(allow_bits)
set(allow_radix bits/nat.hpp bits/bitstring.hpp bits/assert.hpp)
set(allow_calc bits/bitstring.hpp radix/radix.hpp)
set(allow_ui calc/engine.hpp calc/window.hpp)
# Whose test support a layer's tests may use.
set(below_bits)
set(below_radix bits)
set(below_calc bits radix)
set(below_ui bits radix calc)
set(guarded_layers bits radix calc ui)
# Benchmarks that measure internal code on purpose, each with exactly what it
# reaches: "file|include". bench/CMakeLists.txt gives these files, and only
# these, the layer's definition.
set(measured_internals
  "bench/transform_level_bench.cpp|bits/nat_words.hpp"
  "bench/transform_other_level.cpp|bits/nat_ntt.cpp"
  "bench/powm_bench.cpp|bits/cpu_features.hpp"
  "bench/tune_radix.cpp|radix/power_divider.hpp")

# The zone of a file, from its path relative to ROOT; empty when none.
function(zone_of path out)
  string(REGEX MATCH "^([^/]+)/" _ "${path}")
  set(top "${CMAKE_MATCH_1}")
  set(zone "")
  if(top IN_LIST layers)
    if(path MATCHES "^${top}/tests/")
      set(zone "${top}/tests")
    elseif(path MATCHES "^${top}/testing/")
      set(zone "${top}/testing")
    else()
      set(zone "${top}")
    endif()
  elseif(top STREQUAL "bench" OR top STREQUAL "fuzz" OR top STREQUAL "testing")
    set(zone "${top}")
  endif()
  set(${out} "${zone}" PARENT_SCOPE)
endfunction()

# Whether a header (relative to ROOT) is test code: tests, test support.
function(is_test_header header out)
  if(header MATCHES "^[^/]+/tests/" OR header MATCHES "^[^/]+/testing/" OR header MATCHES "^testing/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Whether zone may include header; why holds the rule when it may not.
function(allowed zone header out why)
  set(ok FALSE)
  string(REGEX MATCH "^([^/]+)/" _ "${header}")
  set(htop "${CMAKE_MATCH_1}")
  is_test_header("${header}" htest)
  # Every public header, of any layer.
  set(all_public ${public_bits} ${public_radix} ${public_calc} ${public_ui})

  if(zone IN_LIST layers)
    set(may ${allow_${zone}})
    string(REPLACE ";" ", " shown "${may}")
    if(htest)
      set(rule "product code includes no test code")
    else()
      if(htop STREQUAL zone OR header IN_LIST may)
        set(ok TRUE)
      endif()
      if(shown STREQUAL "")
        set(rule "${zone} includes only its own headers")
      else()
        set(rule "${zone} includes only its own headers and ${shown}")
      endif()
    endif()
  elseif(zone MATCHES "^([^/]+)/(tests|testing)$")
    set(layer "${CMAKE_MATCH_1}")
    set(kind "${CMAKE_MATCH_2}")
    set(may ${allow_${layer}})
    set(support "testing/")
    foreach(b IN LISTS below_${layer})
      string(APPEND support ", ${b}/testing/")
    endforeach()
    foreach(b IN LISTS below_${layer})
      list(APPEND may ${public_${b}})
    endforeach()
    list(REMOVE_DUPLICATES may)
    if(kind STREQUAL "tests")
      set(own "all of ${layer}/, ${layer}/testing/")
      if(htop STREQUAL layer)
        set(ok TRUE)
      endif()
    else()
      list(APPEND may ${public_${layer}})
      set(own "${layer}/testing/")
      if(header MATCHES "^${layer}/testing/")
        set(ok TRUE)
      endif()
    endif()
    if(header IN_LIST may OR header MATCHES "^testing/")
      set(ok TRUE)
    endif()
    foreach(b IN LISTS below_${layer})
      if(header MATCHES "^${b}/testing/")
        set(ok TRUE)
      endif()
    endforeach()
    string(REPLACE ";" ", " shown "${may}")
    set(rule "${zone} includes ${own}, ${support} and ${shown}")
  elseif(zone STREQUAL "bench" OR zone STREQUAL "fuzz")
    if(htop STREQUAL zone OR header IN_LIST all_public OR htest)
      set(ok TRUE)
    endif()
    set(rule "${zone} includes its own files, test support and public headers only")
  elseif(zone STREQUAL "testing")
    if(htop STREQUAL "testing" OR header IN_LIST all_public)
      set(ok TRUE)
    endif()
    set(rule "testing/ includes its own files and public headers only")
  endif()
  set(${out} ${ok} PARENT_SCOPE)
  set(${why} "${rule}" PARENT_SCOPE)
endfunction()

set(faults 0)
# Top folders, without hidden ones and build trees (generated code).
set(sources)
file(GLOB tops RELATIVE "${ROOT}" LIST_DIRECTORIES TRUE "${ROOT}/*")
foreach(top IN LISTS tops)
  if(NOT IS_DIRECTORY "${ROOT}/${top}" OR top MATCHES "^\\." OR EXISTS "${ROOT}/${top}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE "${ROOT}" LIST_DIRECTORIES FALSE
    "${ROOT}/${top}/*.cpp" "${ROOT}/${top}/*.hpp" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cc")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
set(checked 0)
foreach(path IN LISTS sources)
  zone_of("${path}" zone)
  if(zone STREQUAL "")
    message("LAYER CHECK: ${path} is in no layer (bits, radix, calc, ui, their tests/ and testing/, bench, fuzz, testing)")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${ROOT}/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(header "${CMAKE_MATCH_1}")
    # A name without a folder is the including file's neighbour.
    if(NOT header MATCHES "/")
      continue()
    endif()
    string(REGEX MATCH "^([^/]+)/" _ "${header}")
    set(htop "${CMAKE_MATCH_1}")
    if(NOT (htop IN_LIST layers OR htop STREQUAL "bench" OR htop STREQUAL "fuzz" OR htop STREQUAL "testing"))
      continue()  # a library's header
    endif()
    allowed("${zone}" "${header}" ok why)
    if("${path}|${header}" IN_LIST measured_internals)
      set(ok TRUE)
    endif()
    if(NOT ok)
      message("LAYER CHECK: ${path} includes \"${header}\": ${why}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()

  # An internal header of a guarded layer carries its guard.
  if(zone IN_LIST guarded_layers AND path MATCHES "\\.(hpp|h)$" AND NOT path IN_LIST public_${zone})
    string(TOUPPER "${zone}" upper)
    file(STRINGS "${ROOT}/${path}" guard REGEX "^#ifndef KELVARA_${upper}_INTERNAL$")
    file(STRINGS "${ROOT}/${path}" stop REGEX "^#error \"${path} is internal to ${zone}\"$")
    if(NOT guard OR NOT stop)
      message("LAYER CHECK: ${path} is internal to ${zone} but lacks its guard: "
              "#ifndef KELVARA_${upper}_INTERNAL / #error \"${path} is internal to ${zone}\" / #endif")
      math(EXPR faults "${faults} + 1")
    endif()
  endif()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "LAYER CHECK: no source file found under ${ROOT}")
endif()
if(faults GREATER 0)
  message(FATAL_ERROR "LAYER CHECK: ${faults} fault(s) in ${checked} files")
endif()
message(STATUS "LAYER CHECK: ${checked} files keep to their layers")
