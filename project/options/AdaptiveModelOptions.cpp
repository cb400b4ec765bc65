/*
 * Copies, compares, prints and streams the settings of an adaptive prediction. A write puts down
 * the record header, the base record and then a directory of named entries; a read follows the
 * same sequence and fills the fields whose entries it finds. Both start methods raise one shared
 * flag, which turns further start calls into no-ops until UStreamableReset lowers it, so a reset
 * belongs between two passes.
 */
#include "project/options/AdaptiveModelOptions.h"

#include <cstdint>
#include <istream>
#include <ostream>

#include "streams/persist/OldStreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "workset/spec/ColumnTerms.h"

OV_DEFINE_USTREAMABLE_DATA(AdaptiveModelOptions, 1, "ADMO")

AdaptiveModelOptions::AdaptiveModelOptions() : selectedColumnTerms(std::make_unique<ColumnTerms>()) {}

// The terms object is created before the assignment because operator= writes through
// selectedColumnTerms and would otherwise dereference null.
AdaptiveModelOptions::AdaptiveModelOptions(const AdaptiveModelOptions& other)
    : UStreamBase(), selectedColumnTerms(std::make_unique<ColumnTerms>()) {
  *this = other;
}

AdaptiveModelOptions& AdaptiveModelOptions::operator=(const AdaptiveModelOptions& other) {
  if (this == &other) return *this;
  lambda = other.lambda;
  createOffsetProject = other.createOffsetProject;
  openOffsetProject = other.openOffsetProject;
  offsetProjectPath = other.offsetProjectPath;
  *selectedColumnTerms = *other.selectedColumnTerms;
  // Only the pointer is copied, so both objects then refer to the same creator, which has to
  // outlive them both. The started flag is left out of the assignment, as it describes a running
  // pass and not a setting.
  offsetProjectCreator = other.offsetProjectCreator;
  autoAdaptiveLambda = other.autoAdaptiveLambda;
  autoAdaptiveIntervall = other.autoAdaptiveIntervall;
  isModifyPipe = other.isModifyPipe;
  autoAdaptiveMinLambda = other.autoAdaptiveMinLambda;
  autoAdaptiveMaxLambda = other.autoAdaptiveMaxLambda;
  return *this;
}

AdaptiveModelOptions::~AdaptiveModelOptions() = default;

// Lambda values are compared exactly, without a tolerance. The bounds and the interval count even
// while automatic updating is off, so two fixed-lambda settings that differ only in an unused
// bound are unequal.
bool AdaptiveModelOptions::operator==(const AdaptiveModelOptions& other) const {
  return lambda == other.lambda && *selectedColumnTerms == *other.selectedColumnTerms &&
         autoAdaptiveLambda == other.autoAdaptiveLambda && autoAdaptiveIntervall == other.autoAdaptiveIntervall &&
         autoAdaptiveMinLambda == other.autoAdaptiveMinLambda && autoAdaptiveMaxLambda == other.autoAdaptiveMaxLambda;
}

void AdaptiveModelOptions::SetSelectedColumnTerms(const ColumnTerms& terms) { *selectedColumnTerms = terms; }

// Dependent settings appear only when their switch is on: the bounds with automatic lambda, the
// open choice with a new project. Floats are widened to double for %f, so a lambda of 0.1 prints
// as 0.100000.
CString AdaptiveModelOptions::ToString() const {
  CString text, line;
  line.Format("The initial lambda value is %f\n", static_cast<double>(lambda));
  text += line;
  if (autoAdaptiveLambda) {
    text += "Automatically update the lambda\n";
    line.Format("The minimum lambda used is %f\n", static_cast<double>(autoAdaptiveMinLambda));
    text += line;
    line.Format("The maximum lambda used is %f\n", static_cast<double>(autoAdaptiveMaxLambda));
    text += line;
    line.Format("The number of observations used to estimate the optimal lambda is %d\n", autoAdaptiveIntervall);
    text += line;
  } else {
    text += "Fixed lambda is used\n";
  }
  line.Format("%s a new project containing the center vectors\n", createOffsetProject ? "Create" : "Don't create");
  text += line;
  if (createOffsetProject) {
    line.Format("%s the new project\n", openOffsetProject ? "Open" : "Don't open");
    text += line;
  }
  line.Format("There are %d included variables that will be modified during the predictions",
              selectedColumnTerms->Size());
  text += line;
  return text;
}

bool AdaptiveModelOptions::UStreamableStartWrite(std::ostream& os) {
  // A repeated call in the same pass reports success without writing, which keeps the record from
  // being put into the stream twice.
  if (adaptiveOptionsStarted) return true;
  adaptiveOptionsStarted = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool AdaptiveModelOptions::UStreamableStartRead(std::istream& is) {
  if (adaptiveOptionsStarted) return true;
  adaptiveOptionsStarted = true;
  // The base record is read inside UStreamableRead, after the version test there, and not here as
  // the counterpart of the write might suggest.
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void AdaptiveModelOptions::UStreamableReset() {
  adaptiveOptionsStarted = false;
  UStreamBase::UStreamableReset();
}

// The entry names are part of the file format: with a name changed on one side only, the reader no
// longer finds the entry and the field keeps the value it had.
bool AdaptiveModelOptions::UStreamableWrite(std::ostream& os) {
  OldOutputStreamDirectory dir(os);
  WriteFourBytes(&lambda, 1, dir.GetOutput("Lambda"));
  WriteBytes(&createOffsetProject, 1, dir.GetOutput("CreateProject"));
  WriteBytes(&openOffsetProject, 1, dir.GetOutput("OpenProject"));
  WriteBinaryString(offsetProjectPath.GetString(), dir.GetOutput("ProjectName"));
  dir.GetOutput("Terms") << *selectedColumnTerms;
  WriteBytes(&autoAdaptiveLambda, 1, dir.GetOutput("AutoUpdate"));
  // The copy fixes the width at 32 bits, so the entry takes four bytes whatever the size of int.
  const std::int32_t intervall = autoAdaptiveIntervall;
  WriteFourBytes(&intervall, 1, dir.GetOutput("AutoAdaptiveIntervall"));
  WriteFourBytes(&autoAdaptiveMinLambda, 1, dir.GetOutput("AutoMinLambda"));
  WriteFourBytes(&autoAdaptiveMaxLambda, 1, dir.GetOutput("AutoMaxLambda"));
  dir.Close();
  return os.good();
}

bool AdaptiveModelOptions::UStreamableRead(std::istream& is) {
  if (GetUStreamVersionNumber() > 1) return false;
  if (!UStreamableReadBases(is)) return false;
  OldInputStreamDirectory dir;
  if (!dir.Open(is)) return false;
  // Leaves the flag untouched when the entry is missing or cannot be read. The byte goes through
  // an integer because a bool must not hold anything but 0 or 1; a stored 2 becomes true.
  auto readFlag = [&](const char* key, bool& flag) {
    if (std::istream* in = dir.GetInput(key)) {
      std::uint8_t byte = 0;
      if (ReadBytes(&byte, 1, *in)) flag = byte != 0;
    }
  };
  if (std::istream* in = dir.GetInput("Lambda")) ReadFourBytes(&lambda, 1, *in);
  readFlag("CreateProject", createOffsetProject);
  readFlag("OpenProject", openOffsetProject);
  if (std::istream* in = dir.GetInput("ProjectName")) ReadBinaryString(offsetProjectPath, *in);
  if (std::istream* in = dir.GetInput("Terms")) *in >> *selectedColumnTerms;
  readFlag("AutoUpdate", autoAdaptiveLambda);
  if (std::istream* in = dir.GetInput("AutoAdaptiveIntervall")) {
    // Reading into a local keeps the old interval when the read fails.
    std::int32_t intervall = 0;
    if (ReadFourBytes(&intervall, 1, *in)) autoAdaptiveIntervall = intervall;
  }
  if (std::istream* in = dir.GetInput("AutoMinLambda")) ReadFourBytes(&autoAdaptiveMinLambda, 1, *in);
  if (std::istream* in = dir.GetInput("AutoMaxLambda")) ReadFourBytes(&autoAdaptiveMaxLambda, 1, *in);
  // A creator set before reading is dropped, so the caller has to set it again afterwards.
  offsetProjectCreator = nullptr;
  dir.Close();
  return is.good();
}
