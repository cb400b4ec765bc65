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
#   NAME.xvfb under a virtual X server (xvfb-run), one such test at a time;
#   nothing when xvfb-run is missing. Outside it the screen tests skip.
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
    oz_precompile(${name} ${ARG_PCH})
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
  oz_precompile(${name} ${OZ_PCH_TESTS})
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

function(oz_add_screen_tests name folder filter)
  if(NOT OZ_BUILD_TESTS OR NOT TARGET ${name})
    return()
  endif()
  find_program(OZ_XVFB_RUN xvfb-run)
  if(NOT OZ_XVFB_RUN)
    return()
  endif()
  add_test(NAME ${name}.xvfb
           COMMAND ${OZ_XVFB_RUN} -a -s "-screen 0 1024x768x24" $<TARGET_FILE:${name}> --gtest_filter=${filter}
           WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/tests)
  # xvfb-run -a picks the first display number without a lock file: two
  # started at once can pick the same one, and the first to end takes the
  # other's server away. The screen tests take turns.
  set_tests_properties(${name}.xvfb PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb_display)
endfunction()
