# Helpers that keep every library's CMakeLists to a few lines.
#
# oz_add_library(NAME FOLDER [FOLDER ...] [LIBS ...] [PCH header...])
#   A shared library from every .cpp below the FOLDERs, leaving out their
#   tests/, bench/, fuzz/ and tools/ folders. Includes are written from the
#   repository root. PCH names third-party headers worth precompiling.
#
# oz_add_tests(NAME FOLDER [LIBS ...])
#   One GoogleTest executable from FOLDER/tests/*.cpp (recursively), whose
#   tests are registered with CTest one by one. Tests run with their own
#   folder FOLDER/tests as working directory so fixtures in data/ are found.
#
# oz_add_screen_tests(NAME FOLDER FILTER)
#   The tests of NAME that FILTER selects, run once more as the CTest test
#   NAME.xvfb on a virtual X server of its own (scripts/xvfb-exec.sh);
#   nothing when Xvfb is missing. Outside it the screen tests skip.
#
# oz_add_full_rounds(NAME FOLDER FILTER)
#   The tests of NAME that FILTER (a --gtest_filter pattern) selects, run once
#   more as one CTest test with OZ_TEST_ROUNDS=full and the label
#   "full_rounds": their full round counts (platform/testing/TestRounds.h).

function(oz_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PCH" ${ARGN})
  set(srcs)
  foreach(folder IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    list(FILTER found EXCLUDE REGEX "/${folder}/(.+/)?(tests|bench|fuzz|tools)/")
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} SHARED ${srcs})
    # What the installed program needs beside it (desktop/CMakeLists.txt).
    set_property(GLOBAL APPEND PROPERTY OZ_SHARED_LIBRARIES ${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(ARG_PCH)
      oz_precompile(${name} ${ARG_PCH})
    else()
      oz_shared_precompile(${name} libraries)
    endif()
  else()
    # A library whose first sources have not landed yet: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

function(oz_add_tests name folder)
  if(NOT OZ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  oz_shared_precompile(${name} tests)
  if(OZ_TEST_OPTIMIZATION)
    # Only the tests' own code: the libraries under test keep the build type's flags.
    target_compile_options(${name} PRIVATE ${OZ_TEST_OPTIMIZATION})
  endif()
  target_compile_definitions(${name} PRIVATE
    OZ_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/${folder}/tests/data")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300)
endfunction()

function(oz_add_full_rounds name folder filter)
  if(NOT OZ_BUILD_TESTS OR NOT TARGET ${name})
    return()
  endif()
  add_test(NAME ${name}.full_rounds COMMAND ${name} --gtest_filter=${filter}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/tests)
  set_tests_properties(${name}.full_rounds PROPERTIES
    ENVIRONMENT "OZ_TEST_ROUNDS=full" LABELS full_rounds TIMEOUT 1200)
endfunction()

# oz_add_xvfb_test(NAME SCREEN COMMAND... [WORKING_DIRECTORY DIR] [TIMEOUT S] [COST C]):
# a test run on an X server of its own (scripts/xvfb-exec.sh), so screen tests
# run beside each other and beside the rest: most of their time is spent
# waiting for the program to draw. COST starts a long one first.
function(oz_add_xvfb_test name screen)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT;COST" "COMMAND" ${ARGN})
  find_program(OZ_XVFB_SERVER Xvfb)
  if(NOT OZ_XVFB_SERVER)
    return()
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-exec.sh "-screen 0 ${screen}" ${ARG_COMMAND}
           WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_COST)
    set_tests_properties(${name} PROPERTIES COST ${ARG_COST})
  endif()
endfunction()

function(oz_add_screen_tests name folder filter)
  if(NOT OZ_BUILD_TESTS OR NOT TARGET ${name})
    return()
  endif()
  # The screen cases wait for the program by their own limits (a page's load,
  # a menu asked for again), longer in all than the default: a busy machine
  # should meet those, with their messages, before the run is cut off.
  oz_add_xvfb_test(${name}.xvfb 1024x768x24 COMMAND $<TARGET_FILE:${name}> --gtest_filter=${filter}
                   WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/tests TIMEOUT 900)
endfunction()
