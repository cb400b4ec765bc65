// Arbitrary bytes as the program's command line: one token a line (at most
// 32), each handed to the command-line record as the class library hands
// it over (a leading "/" or "-" makes it a switch candidate). Nothing may
// crash, hang or show a window; every value the record keeps is text it
// was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/OzmiraCommandLineInfo.h"
#include "utilities/usercomm/UserComm.h"

namespace {

bool IsPartOf(const CString& value, const std::string& bytes) {
  return value.IsEmpty() || bytes.find(value.GetString()) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (UserComm::SetDefaultUserCommType<MuteUserComm>(), true);
  (void)quiet;
  // What the tokens are made of: a command line holds no zero bytes.
  std::string bytes;
  for (std::size_t i = 0; i < size && i < 4096; ++i)
    if (data[i] != 0) bytes += static_cast<char>(data[i]);
  std::vector<std::string> tokens(1);
  for (char c : bytes) {
    if (c == '\n') {
      if (tokens.size() >= 32) break;
      tokens.emplace_back();
    } else {
      tokens.back() += c;
    }
  }
  OzmiraCommandLineInfo info;
  info.SetQuiet(true);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& token = tokens[i];
    const bool isSwitch = !token.empty() && (token[0] == '/' || token[0] == '-');
    info.m_strToken = token.c_str();
    info.ParseParam(token.c_str() + (isSwitch ? 1 : 0), isSwitch ? TRUE : FALSE,
                    i + 1 == tokens.size() ? TRUE : FALSE);
  }
  for (const CString* value : {&info.m_inputFile, &info.m_outputFile, &info.m_reportFile, &info.m_template,
                               &info.m_project, &info.m_predictionSet, &info.m_applicationName})
    if (!IsPartOf(*value, bytes)) __builtin_trap();
  OzmiraCommandLineInfo::IsKnownSwitch(bytes.c_str());
  return 0;
}
