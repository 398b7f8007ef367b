# Registers a test program's tests with ctest in groups, one process a group
# (see ksm_test_program in CMakeLists.txt). Run after the program is built:
#
#   cmake -D PROGRAM=... -D FILTER=... -D WORKING_DIRECTORY=... -D OUTPUT=...
#         -D GROUP_SIZE=16 -D ALONE=Suite,Prefix/Suite,... -D LIST_TIMEOUT=60
#         -P group_tests.cmake
#
# The program lists its tests (--gtest_list_tests, under FILTER); in the
# program's own order, suite after suite, they are cut into groups of at most
# GROUP_SIZE tests each, as even as may be, so that a group may hold several
# small suites and a large suite falls into several groups. A group is named
# by its suites joined with '+', a suite cut across groups by its part
# (Suite.2of3): "Sight+Notes.1of2". The suites named in ALONE, whose tests
# each take long, are groups of one. A group of one test bears that test's
# own name (Suite.Test). Disabled tests are left out. OUTPUT is a ctest file
# that adds the groups.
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

# The program's tests in its own order, suite after suite; the suites named in
# ALONE stand aside, one group a test.
set(packed "")
set(single "")
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" suite_var)
  set(parts_of_${suite_var} 0)
  set(part_of_${suite_var} 0)
  if(suite IN_LIST alone_suites)
    list(APPEND single ${tests_of_${suite_var}})
  else()
    list(APPEND packed ${tests_of_${suite_var}})
  endif()
endforeach()

set(script "# Written by group_tests.cmake after ${PROGRAM} was built.\n")

# ksm_add_group(MEMBERS NAME): one ctest test running MEMBERS in one process.
function(ksm_add_group members name)
  list(LENGTH members size)
  list(JOIN members ":" filter)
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
  set(script "${script}" PARENT_SCOPE)
endfunction()

foreach(test IN LISTS single)
  ksm_add_group("${test}" "${test}")
endforeach()

# The suite of a test's full name (Prefix/Suite.Test/3 gives Prefix/Suite).
function(ksm_suite_of test result)
  string(REGEX REPLACE "\\.[^.]*$" "" suite "${test}")
  set(${result} "${suite}" PARENT_SCOPE)
endfunction()

list(LENGTH packed count)
if(count GREATER 0)
  # How many groups each suite's tests fall into, and so the parts' names.
  math(EXPR chunks "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  math(EXPR base_size "${count} / ${chunks}")
  math(EXPR larger "${count} % ${chunks}")
  # First the cut: N groups of GROUP_SIZE at most, the first (count mod N)
  # one larger; then each group's name from the suites it holds.
  set(first 0)
  set(cuts "")
  foreach(chunk RANGE 1 ${chunks})
    set(size ${base_size})
    if(chunk LESS_EQUAL larger)
      math(EXPR size "${size} + 1")
    endif()
    list(APPEND cuts "${first},${size}")
    list(SUBLIST packed ${first} ${size} members)
    set(seen "")
    foreach(test IN LISTS members)
      ksm_suite_of("${test}" suite)
      if(NOT suite IN_LIST seen)
        list(APPEND seen "${suite}")
        string(MAKE_C_IDENTIFIER "${suite}" suite_var)
        math(EXPR parts_of_${suite_var} "${parts_of_${suite_var}} + 1")
      endif()
    endforeach()
    math(EXPR first "${first} + ${size}")
  endforeach()
  foreach(cut IN LISTS cuts)
    string(REPLACE "," ";" cut "${cut}")
    list(GET cut 0 first)
    list(GET cut 1 size)
    list(SUBLIST packed ${first} ${size} members)
    if(size EQUAL 1)
      ksm_add_group("${members}" "${members}")
      continue()
    endif()
    # A suite whole in the group is named as it is, a suite cut across
    # groups by its part (Suite.2of3); the group is its names joined by '+'.
    set(seen "")
    set(names "")
    foreach(test IN LISTS members)
      ksm_suite_of("${test}" suite)
      if(suite IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${suite}")
      string(MAKE_C_IDENTIFIER "${suite}" suite_var)
      if(parts_of_${suite_var} EQUAL 1)
        list(APPEND names "${suite}")
      else()
        math(EXPR part_of_${suite_var} "${part_of_${suite_var}} + 1")
        list(APPEND names "${suite}.${part_of_${suite_var}}of${parts_of_${suite_var}}")
      endif()
    endforeach()
    list(JOIN names "+" name)
    ksm_add_group("${members}" "${name}")
  endforeach()
endif()

file(WRITE "${OUTPUT}.new" "${script}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
