# Configure settings shared by scripts/test.sh and scripts/build-profile.sh (sourced, not run).
#
# oz_cmake_settings ARRAY FAST
#   Fills the bash array ARRAY with cmake configure arguments. FAST=1 gives the
#   settings CI builds with: unity batches, precompiled headers, no debug
#   information, the fastest linker there is, and test programs whose own code
#   is optimised less (the libraries under test keep -O2). FAST=0 gives the ordinary
#   build developers work with day to day.
oz_cmake_settings() {
  local -n _out=$1
  _out=()
  command -v ninja >/dev/null && _out+=(-G Ninja)
  if [ "$2" = 1 ]; then
    _out+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOZ_UNITY_BUILD=ON -DOZ_PRECOMPILED_HEADERS=ON
           -DOZ_DEBUG_INFO=OFF -DOZ_FAST_LINKER=ON -DOZ_TEST_OPTIMIZATION=-O0)
  else
    _out+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOZ_UNITY_BUILD=OFF -DOZ_PRECOMPILED_HEADERS=OFF
           -DOZ_DEBUG_INFO=ON -DOZ_FAST_LINKER=OFF -DOZ_TEST_OPTIMIZATION=)
  fi
}
