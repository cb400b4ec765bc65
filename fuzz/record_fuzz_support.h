#pragma once
// What the fuzzers of stored records share: nobody answers the user's
// messages, and a record is read from the fuzzed bytes as the project
// reads it from its stream.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "utilities/usercomm/UserComm.h"

namespace fuzzsupport {

inline void MuteUser() {
  static MuteUserComm* quiet = [] {
    auto* comm = new MuteUserComm;
    UserComm::SetUserComm(comm);
    return comm;
  }();
  (void)quiet;
}

// True when the stream reports no failure after the read.
template <class T>
bool ReadRecord(const std::string& bytes, T& object) {
  std::istringstream is(bytes);
  is >> object;
  return !(is.fail() || is.bad());
}

// A record as its own writer stores it.
template <class T>
std::string Written(T& object) {
  std::ostringstream os(std::ios::binary);
  os << object;
  return os.str();
}

// Seeds: a target run with OZ_FUZZ_WRITE_SEEDS=<folder> writes each of the
// records seeds() gives into that folder, one file each, and stops. Called
// from LLVMFuzzerInitialize, so the seeds are written by the same code the
// fuzzer reads with:
//   OZ_FUZZ_WRITE_SEEDS=fuzz/corpus/numeric_records_fuzz build-fuzz/bin/numeric_records_fuzz
template <class MakeSeeds>
void WriteSeedsIfAsked(MakeSeeds seeds) {
  const char* folder = std::getenv("OZ_FUZZ_WRITE_SEEDS");
  if (folder == nullptr) return;
  int n = 0;
  for (const std::string& bytes : seeds()) {
    std::ofstream out(std::string(folder) + "/seed-" + std::to_string(n++), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::printf("%d seeds written to %s\n", n, folder);
  std::exit(0);
}

}  // namespace fuzzsupport
