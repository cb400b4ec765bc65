# Prints the user's guide (an HTML page) to a PDF with headless Chromium.
#   cmake -DCHROMIUM=<program> -DINPUT=<page.html> -DOUTPUT=<file.pdf> -P PrintGuide.cmake
# Chromium refuses to run as root inside its sandbox, so only then is the
# sandbox left out. Its profile lives in a folder of its own that is removed
# afterwards, and nothing is fetched: the page is a local file.
foreach(required CHROMIUM INPUT OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "PrintGuide.cmake needs -D${required}=...")
  endif()
endforeach()

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(sandbox)
if(uid STREQUAL "0")
  set(sandbox --no-sandbox)
endif()

string(RANDOM LENGTH 10 tag)
set(profile "${OUTPUT}.profile-${tag}")
file(MAKE_DIRECTORY "${profile}")
get_filename_component(page "${INPUT}" ABSOLUTE)
set(partial "${OUTPUT}.part")
file(REMOVE "${partial}")
execute_process(
  COMMAND "${CHROMIUM}" --headless ${sandbox} --disable-gpu --no-first-run --disable-background-networking
          --disable-component-update --disable-sync --user-data-dir=${profile} --no-pdf-header-footer
          --print-to-pdf=${partial} "file://${page}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 180)
file(REMOVE_RECURSE "${profile}")
if(NOT result EQUAL 0 OR NOT EXISTS "${partial}")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "Chromium could not print the user's guide (${result}):\n${err}")
endif()
file(SIZE "${partial}" size)
if(size LESS 1000)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "Chromium printed an empty user's guide")
endif()
file(RENAME "${partial}" "${OUTPUT}")
