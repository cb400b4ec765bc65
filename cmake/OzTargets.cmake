# Helpers that keep every library's CMakeLists to a few lines.
#
# oz_add_library(NAME FOLDER [FOLDER ...] [LIBS ...] [PCH header...])
#   A shared library from every .cpp below the FOLDERs, leaving out their
#   tests/, bench/ and fuzz/ folders. Includes are written from the
#   repository root. PCH names third-party headers worth precompiling.
#
# oz_add_tests(NAME FOLDER [LIBS ...])
#   One GoogleTest executable from FOLDER/tests/*.cpp (recursively), whose
#   tests are registered with CTest one by one. Tests run with their own
#   folder FOLDER/tests as working directory so fixtures in data/ are found.

function(oz_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PCH" ${ARGN})
  set(srcs)
  foreach(folder IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
    list(FILTER found EXCLUDE REGEX "/${folder}/(.+/)?(tests|bench|fuzz)/")
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} SHARED ${srcs})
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
  target_compile_definitions(${name} PRIVATE
    OZ_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/${folder}/tests/data")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/tests
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300)
endfunction()
