// Developer tool: packs a page into a web archive or unpacks one.
//   ozmht pack PAGE.htm BASE_FOLDER OUT.mht
//   ozmht unpack ARCHIVE.mht TARGET_FOLDER PAGE_NAME PARTS_FOLDER
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/mht/WebArchive.h"

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  std::string error;
  if (verb == "pack" && argc == 5) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "ozmht: cannot read %s\n", argv[2]);
      return 1;
    }
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (SaveHtmlAsMhtFile(html, argv[3], argv[4], &error)) return 0;
  } else if (verb == "unpack" && argc == 6) {
    if (UnpackMhtFile(argv[2], argv[3], argv[4], argv[5], &error)) return 0;
  } else {
    std::fprintf(stderr, "usage: ozmht pack PAGE BASE_FOLDER OUT.mht | ozmht unpack ARCHIVE FOLDER PAGE_NAME PARTS_FOLDER\n");
    return 2;
  }
  std::fprintf(stderr, "ozmht: %s\n", error.c_str());
  return 1;
}
