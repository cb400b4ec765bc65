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

# oz_precompile(TARGET HEADER...): the standard headers plus the given ones.
function(oz_precompile target)
  if(OZ_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${OZ_PCH_STD} ${ARGN})
  endif()
endfunction()
