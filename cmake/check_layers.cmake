# What the build cannot state of the layer rule, checked:
#   cmake -DROOT=<source tree> -P check_layers.cmake
#
# The target_link_libraries lines state which layer sees which, and a header
# outside a target's include folders is not found. Three things remain that
# the include paths allow:
#
# - ui/ sees bits/ through calc/'s public headers, but includes nothing of the
#   arithmetic (kelvara/bits/, kelvara/radix/, kelvara/nat/) itself: the window
#   works through calc::Engine.
# - A layer's private folder also holds its tests/ and testing/, so product
#   code could reach test code by a relative name; it never includes test code.
# - No include climbs out of its folder with "..".
#
# Every C++ file under ROOT belongs to a layer (nat, bits, radix, calc, ui),
# to testing/, bench/ or fuzz/. Every fault is reported with the file and the
# include; any fault fails.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(layers nat bits radix calc ui)
set(zones ${layers} testing bench fuzz)

# The fault of one include of path (relative to ROOT), empty when none.
function(include_fault path header out)
  set(fault "")
  string(REGEX MATCH "^([^/]+)/" _ "${path}")
  set(top "${CMAKE_MATCH_1}")
  set(product FALSE)
  if(top IN_LIST layers AND NOT path MATCHES "^[^/]+/(tests|testing)/")
    set(product TRUE)
  endif()
  if(header MATCHES "(^|/)\\.\\./")
    set(fault "no include climbs out of its folder")
  elseif(product AND header MATCHES "(^|/)(tests|testing)/")
    set(fault "product code includes no test code")
  elseif(product AND top STREQUAL "ui" AND header MATCHES "^kelvara/(nat|bits|radix)/")
    set(fault "ui includes of the layers below only kelvara/calc/")
  endif()
  set(${out} "${fault}" PARENT_SCOPE)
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
  string(REGEX MATCH "^([^/]+)/" _ "${path}")
  if(NOT CMAKE_MATCH_1 IN_LIST zones)
    string(REPLACE ";" ", " shown "${zones}")
    message("LAYER CHECK: ${path} is in no layer (${shown})")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${ROOT}/${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    include_fault("${path}" "${CMAKE_MATCH_1}" fault)
    if(fault)
      message("LAYER CHECK: ${path} includes \"${CMAKE_MATCH_1}\": ${fault}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "LAYER CHECK: no source file found under ${ROOT}")
endif()
if(faults GREATER 0)
  message(FATAL_ERROR "LAYER CHECK: ${faults} fault(s) in ${checked} files")
endif()
message(STATUS "LAYER CHECK: ${checked} files keep to their layers")
