# Registers a test program's tests with ctest in groups, one process a group
# (the sanitizer pass: see ksm_test_program in CMakeLists.txt). Run after the
# program is built:
#
#   cmake -D PROGRAM=... -D FILTER=... -D WORKING_DIRECTORY=... -D OUTPUT=...
#         -D GROUP_SIZE=8 -D ALONE=Suite,Prefix/Suite,... -D LIST_TIMEOUT=60
#         -P group_tests.cmake
#
# The program lists its tests (--gtest_list_tests, under FILTER); the tests of
# one suite (of one Prefix/Suite when value-parameterised) make the groups
# Suite.1ofN ... Suite.NofN, consecutive in the suite's own order, of at most
# GROUP_SIZE tests each and as even as may be. The suites named in ALONE, whose
# tests each take long, are groups of one. A group of one test bears that
# test's own name (Suite.Test). Disabled tests are left out. OUTPUT is a ctest
# file that adds the groups.
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM FILTER WORKING_DIRECTORY OUTPUT GROUP_SIZE ALONE LIST_TIMEOUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "group_tests.cmake: ${var} not given")
  endif()
endforeach()

# A stale list never outlives a failed listing.
file(REMOVE "${OUTPUT}")

execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_filter=${FILTER}"
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  TIMEOUT ${LIST_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${listing_result}):\n${listing}${listing_errors}")
endif()

# What follows a '#' is a comment (a parameter's value, a type): dropped
# before the lines become a list, with anything a list would split on.
string(REGEX REPLACE "[ \t]*#[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;\\\\]" "_" listing "${listing}")
string(REPLACE "\n" ";" listing_lines "${listing}")

# gtest's own rule: a suite or a test whose name starts with DISABLED_, or
# holds "/DISABLED_", is disabled.
function(ksm_is_disabled name result)
  if(name MATCHES "^DISABLED_" OR name MATCHES "/DISABLED_")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(suites "")
set(suite "")
foreach(line IN LISTS listing_lines)
  if(line STREQUAL "")
    continue()
  elseif(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    ksm_is_disabled("${suite}" suite_disabled)
    string(MAKE_C_IDENTIFIER "${suite}" suite_var)
    if(NOT suite_disabled AND NOT suite IN_LIST suites)
      list(APPEND suites "${suite}")
      set(tests_of_${suite_var} "")
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)$" AND NOT suite STREQUAL "")
    set(test "${CMAKE_MATCH_1}")
    ksm_is_disabled("${test}" test_disabled)
    if(NOT suite_disabled AND NOT test_disabled)
      list(APPEND tests_of_${suite_var} "${suite}.${test}")
    endif()
  else()
    message(FATAL_ERROR "${PROGRAM}: a line of its test list not understood: '${line}'")
  endif()
endforeach()

string(REPLACE "," ";" alone_suites "${ALONE}")

set(script "# Written by group_tests.cmake after ${PROGRAM} was built.\n")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" suite_var)
  list(LENGTH tests_of_${suite_var} count)
  if(count EQUAL 0)
    continue()
  endif()
  set(group_size ${GROUP_SIZE})
  if(suite IN_LIST alone_suites)
    set(group_size 1)
  endif()
  # N groups of group_size at most; the first (count mod N) get one more.
  math(EXPR chunks "(${count} + ${group_size} - 1) / ${group_size}")
  math(EXPR base_size "${count} / ${chunks}")
  math(EXPR larger "${count} % ${chunks}")
  set(first 0)
  foreach(chunk RANGE 1 ${chunks})
    set(size ${base_size})
    if(chunk LESS_EQUAL larger)
      math(EXPR size "${size} + 1")
    endif()
    list(SUBLIST tests_of_${suite_var} ${first} ${size} members)
    math(EXPR first "${first} + ${size}")
    list(JOIN members ":" filter)
    if(size EQUAL 1)
      set(name "${filter}")
    else()
      set(name "${suite}.${chunk}of${chunks}")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
    # A group of one test is skipped when its test is, as a test of its own
    # would be; in a larger group a skipped test must not hide the others'
    # failures (ctest's skip pattern outranks the exit code).
    if(size EQUAL 1)
      string(APPEND script
        "set_tests_properties([==[${name}]==] PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
    endif()
  endforeach()
endforeach()

file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
