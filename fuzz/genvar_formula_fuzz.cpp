// Formula texts of any content, evaluated against a source without data
// (three phases of five observations) with every message silenced: the
// evaluation must end with a value or none, never crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "newvariables/DummyVariableSource.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/MakeNewVar.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Answers every question with its default and shows nothing.
class SilentFormulaUserComm : public UserComm {
public:
  int AskUserYesNo(const char*, const char*, const char*, int answer) override { return answer; }
  int AskUserYesNo(const char*, const char*, int answer) override { return answer; }
  int AskUserYesYesToAllNoNoToAllCancel(const char*, const char*, const char*, int answer) override { return answer; }
  int AskUserYesYesToAllCancel(const char*, const char*, const char*, int answer) override { return answer; }
  int AskUserYesCancel(const char*, const char*, const char*, int answer) override { return answer; }
  void FatalError(const char*, const char*) override {}
  void InformUser(const char*, const char*, ULONG) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static DummyVariableSource source(4, 3);
  // The thread's user communication owns what it is given.
  static const bool installed = [] {
    delete UserComm::SetUserComm(new SilentFormulaUserComm());
    return true;
  }();
  (void)installed;
  VariableSource::SetDefaultVariableSource(&source);
  MakeNewVar::SetQuiet(true);
  const std::string formula(reinterpret_cast<const char*>(data), size);
  DeleteGenVarMatrix(MakeNewVar::GetNewVar(formula.c_str()));
  return 0;
}
