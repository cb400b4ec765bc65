#pragma once
// What the fuzzers of stored records share: nobody answers the user's
// messages, and a record is read from the fuzzed bytes as the project
// reads it from its stream.
#include <sstream>
#include <string>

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

}  // namespace fuzzsupport
