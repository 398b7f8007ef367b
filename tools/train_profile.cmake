# The profile a trained Release build is compiled with (CMakeLists.txt,
# KSM_TRAINED), brought up to date: run by the build before it compiles the
# game's libraries, as
#
#   cmake -DSOURCE_DIR=... -DTRAINING_DIR=... -DPROFILE_DIR=... -DSTAMP=...
#         -DPYTHON=... -DGENERATOR=... -DSETTINGS=<the cache settings,
#         ;-separated> -P train_profile.cmake
#
# The training build (TRAINING_DIR) is the same sources and settings with
# every function counting its runs; its game program plays the waits once
# (bench/real_waits.py --train) and leaves the counts in PROFILE_DIR; STAMP,
# a header every unit of the game includes, then tells the time of the
# session, so the game is compiled again with the new counts. The
# session is played again only when the training build's program or the
# session's script changed since the last one, so a build with nothing new
# to compile costs a look at the training build.

foreach(name SOURCE_DIR TRAINING_DIR PROFILE_DIR STAMP PYTHON GENERATOR)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "train_profile.cmake: ${name} not given")
  endif()
endforeach()

# The training build is configured again only when the settings it was
# given differ from those of the last time.
set(settings_file "${TRAINING_DIR}/training-settings.txt")
string(REPLACE ";" "\n" settings_text "${SETTINGS}")
set(old_settings "")
if(EXISTS "${settings_file}")
  file(READ "${settings_file}" old_settings)
endif()
if(NOT EXISTS "${TRAINING_DIR}/CMakeCache.txt" OR NOT old_settings STREQUAL settings_text)
  set(generator_args "")
  if(NOT EXISTS "${TRAINING_DIR}/CMakeCache.txt")
    set(generator_args -G "${GENERATOR}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${TRAINING_DIR}" ${generator_args} ${SETTINGS}
                          "-DKSM_PROFILE_GENERATE=${PROFILE_DIR}"
                  OUTPUT_QUIET RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The training build in ${TRAINING_DIR} could not be configured.")
  endif()
  file(WRITE "${settings_file}" "${settings_text}")
endif()

# Built on every core: a make that runs this script hands its jobs to no
# make below it, which would otherwise build one file at a time.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=MAKEFLAGS --unset=MFLAGS
                        "${CMAKE_COMMAND}" --build "${TRAINING_DIR}" --target kesmorra --parallel ${cores}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "The training build in ${TRAINING_DIR} failed.")
endif()

set(program "${TRAINING_DIR}/kesmorra")
set(session "${SOURCE_DIR}/bench/real_waits.py")
set(stamp "${STAMP}")
if(EXISTS "${stamp}" AND NOT "${program}" IS_NEWER_THAN "${stamp}" AND NOT "${session}" IS_NEWER_THAN "${stamp}")
  return()
endif()
# A profile left by an older program would be added to, not replaced.
file(REMOVE_RECURSE "${PROFILE_DIR}")
file(REMOVE "${stamp}")
message(STATUS "Playing the training session for the build's profile (bench/real_waits.py --train)")
execute_process(COMMAND "${PYTHON}" "${session}" --train "${TRAINING_DIR}"
                OUTPUT_VARIABLE session_output ERROR_VARIABLE session_errors RESULT_VARIABLE played)
if(NOT played EQUAL 0)
  file(REMOVE_RECURSE "${PROFILE_DIR}")
  message(FATAL_ERROR "The training session failed:\n${session_output}${session_errors}\n"
                      "Build without the profile by configuring with -DKSM_TRAINED=OFF.")
endif()
if(NOT IS_DIRECTORY "${PROFILE_DIR}")
  message(FATAL_ERROR "The training session left no profile in ${PROFILE_DIR}.")
endif()
string(TIMESTAMP now "%Y-%m-%d %H:%M:%S")
file(WRITE "${stamp}" "// The game's profile: the training session of ${now}.\n")
