# Settings that make a clean build cheaper without changing what is built:
# unity batches, no debug information, a faster linker. Precompiled headers are
# attached per target by oz_add_library and oz_add_tests (cmake/OzTargets.cmake).

if(OZ_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${OZ_UNITY_BATCH_SIZE})
  # A .cpp included into a unity file counts as a header to GCC, which then
  # warns about every class that uses a type of the file's unnamed namespace.
  add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CXX_COMPILER_ID:GNU>>:-Wno-subobject-linkage>)
endif()

if(NOT OZ_DEBUG_INFO)
  foreach(config RELWITHDEBINFO DEBUG)
    foreach(lang C CXX)
      string(REGEX REPLACE "(^| )-g[0-9a-z]*" "" CMAKE_${lang}_FLAGS_${config} "${CMAKE_${lang}_FLAGS_${config}}")
    endforeach()
  endforeach()
endif()

if(OZ_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" OZ_HAS_LINKER_${linker})
    if(OZ_HAS_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      message(STATUS "Linking with ${linker}")
      break()
    endif()
  endforeach()
endif()

# What every precompiled header holds: the standard library the code base uses
# throughout. Test programs add the test framework; libraries that use them add
# their third-party headers.
set(OZ_PCH_STD
  <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <fstream> <functional>
  <istream> <limits> <map> <memory> <mutex> <ostream> <set> <sstream> <stdexcept>
  <string> <utility> <vector>)
set(OZ_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> <filesystem> <thread>)

# oz_precompile(TARGET HEADER...): the standard headers plus the given ones,
# made for TARGET alone (a library with third-party headers of its own).
function(oz_precompile target)
  if(OZ_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${OZ_PCH_STD} ${ARGN})
  endif()
endfunction()

# oz_shared_precompile(TARGET KIND): the precompiled header every target of
# KIND shares ("libraries": the standard headers; "tests": those and the test
# framework's). Made once per target it cost about an eighth of a clean build;
# now a small target makes it once for each set of flags that reach the
# headers (GCC refuses a header made with other ones, -fopenmp's _OPENMP or
# the toolkit's _FILE_OFFSET_BITS among them), and the others reuse it. Which
# set a target has is known once every directory has linked its libraries, so
# the choice waits for the end of the configure run.
function(oz_shared_precompile target kind)
  if(OZ_PRECOMPILED_HEADERS)
    set_property(GLOBAL APPEND PROPERTY OZ_SHARED_PCH_USERS "${target}=${kind}")
  endif()
endfunction()

# The compile options and definitions that reach TARGET through its libraries
# (their INTERFACE_ ones, all the way down) and its own options: what decides
# whether a precompiled header made elsewhere fits. Its own definitions (test
# data folders, program paths) name nothing the shared headers use.
function(_oz_flags_reaching target options_out definitions_out)
  set(seen)
  set(queue ${target})
  set(options)
  set(definitions)
  get_target_property(own ${target} COMPILE_OPTIONS)
  if(own)
    list(APPEND options ${own})
  endif()
  while(queue)
    list(POP_FRONT queue current)
    # A library's private ones reach its users' link only ($<LINK_ONLY:...>),
    # never their compiles. A target this directory cannot see is passed
    # over, so the pkg-config targets are made GLOBAL: their -pthread (and so
    # _REENTRANT) would otherwise be missed, and GCC would refuse the header.
    if(current MATCHES "^\\$<LINK_ONLY:" OR current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(value ${current} INTERFACE_COMPILE_OPTIONS)
    if(value)
      list(APPEND options ${value})
    endif()
    get_target_property(value ${current} INTERFACE_COMPILE_DEFINITIONS)
    if(value)
      list(APPEND definitions ${value})
    endif()
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    endif()
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  # Boost's linking switches name nothing the shared headers read, and
  # would split them by which Boost libraries a target links.
  list(FILTER definitions EXCLUDE REGEX "^BOOST_")
  foreach(list_ options definitions)
    list(REMOVE_DUPLICATES ${list_})
    list(SORT ${list_})
  endforeach()
  set(${options_out} "${options}" PARENT_SCOPE)
  set(${definitions_out} "${definitions}" PARENT_SCOPE)
endfunction()

function(_oz_assign_shared_precompiled_headers)
  get_property(users GLOBAL PROPERTY OZ_SHARED_PCH_USERS)
  set(owners)
  foreach(entry IN LISTS users)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 target)
    list(GET pair 1 kind)
    _oz_flags_reaching(${target} options definitions)
    string(MD5 key "${kind};${options};${definitions}")
    string(SUBSTRING ${key} 0 10 key)
    set(owner oz_pch_${kind}_${key})
    if(NOT TARGET ${owner})
      set(source ${CMAKE_BINARY_DIR}/pch/${owner}.cpp)
      if(kind STREQUAL "tests")
        # An executable, as the test programs are: position-independent
        # executables and shared libraries are compiled apart.
        file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
        add_executable(${owner} EXCLUDE_FROM_ALL ${source})
        target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock Threads::Threads)
        target_precompile_headers(${owner} PRIVATE ${OZ_PCH_STD} ${OZ_PCH_TESTS})
      else()
        file(CONFIGURE OUTPUT ${source} CONTENT "// The libraries' precompiled header is made with this file.\n")
        add_library(${owner} OBJECT EXCLUDE_FROM_ALL ${source})
        target_precompile_headers(${owner} PRIVATE ${OZ_PCH_STD})
      endif()
      target_compile_options(${owner} PRIVATE ${options})
      target_compile_definitions(${owner} PRIVATE ${definitions})
      list(APPEND owners ${owner})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
  list(LENGTH owners count)
  message(STATUS "Shared precompiled headers: ${count} for the targets that use one")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _oz_assign_shared_precompiled_headers)
