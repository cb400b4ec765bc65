/*
 * Holds the treatment bits of a batch Y variable together with constants measured from a data
 * column. Initialize takes the constants from the median start and end points of the batches, and
 * copying or streaming carries them along with the bits. The bits can be worked out by the static
 * functions, which use the variable's stored setting or its name. Writing and reading share a
 * directory of six numbered entries, so a change on one side has to be matched on the other.
 */
#include "workset/pipes/BatchYVarTreatment.h"

#include <cstdint>
#include <string>
#include <vector>

#include "dataset/batch/BatchAlignment.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(BatchYVarTreatment, 1, "BYPPS")

namespace {

// Lowers A to Z and leaves other bytes alone, so the result does not depend on the locale. A null
// pointer gives an empty string.
std::string LowerAscii(const char* text) {
  std::string lower = text != nullptr ? text : "";
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return lower;
}

}  // namespace

BatchYVarTreatment::BatchYVarTreatment(int treatment) : m_treatment(treatment) {}

// m_started is not copied: it serves the streaming of one object and is no part of the value.
BatchYVarTreatment::BatchYVarTreatment(const BatchYVarTreatment& other)
    : UStreamBase(),
      m_treatment(other.m_treatment),
      m_normalizeOffset(other.m_normalizeOffset),
      m_normalizeScale(other.m_normalizeScale),
      m_startMaturity(other.m_startMaturity),
      m_stopMaturity(other.m_stopMaturity),
      m_averageLength(other.m_averageLength) {}

BatchYVarTreatment& BatchYVarTreatment::operator=(const BatchYVarTreatment& other) {
  m_treatment = other.m_treatment;
  m_normalizeOffset = other.m_normalizeOffset;
  m_normalizeScale = other.m_normalizeScale;
  m_startMaturity = other.m_startMaturity;
  m_stopMaturity = other.m_stopMaturity;
  m_averageLength = other.m_averageLength;
  return *this;
}

BatchYVarTreatment::~BatchYVarTreatment() = default;

// Offset and scale both follow from the two medians: a median start of 2 and a median end of 12
// give offset 2 and scale 10. A length of zero or more also makes IsInitialized return true.
void BatchYVarTreatment::Initialize(const NCDataVector<float>& column, const NCIntegralVector<int, -99>& starts) {
  m_startMaturity = BatchAligner::GetMedianStartPoint(&column, &starts);
  m_stopMaturity = BatchAligner::GetMedianEndPoint(&column, &starts);
  m_normalizeOffset = m_startMaturity;
  m_normalizeScale = m_stopMaturity - m_startMaturity;
  m_averageLength = BatchAligner::EstimateTimeMaturityVectorSize(&column, &starts, nullptr);
}

CString BatchYVarTreatment::ToString(int treatment) {
  // Compared as a whole value, not as a bit: 16 gives this text, while 17 goes on to the word list
  // and gives "smoothed".
  if (treatment == PLSYVariable) return CString("Y variable for PLS or PLS-Class models.");
  std::vector<CString> words;
  if (treatment & Smoothed) words.emplace_back("smoothed");
  if (treatment & Shifted) words.emplace_back("shifted");
  if (treatment & Normalized) words.emplace_back("normalized");
  return OvString::FormatStringVector(words, ", ", " and ");
}

int BatchYVarTreatment::GetDefaultTreatment(unsigned long variableID, const NCDataSet* dataSet) {
  const NCProjectBase* project = dataSet != nullptr ? dataSet->GetProject() : nullptr;
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  const VariableInfo* info = variables != nullptr ? (*variables)[variableID] : nullptr;
  // A null at any step from the data set to the variable ends here as 0, no treatment.
  if (info == nullptr) return 0;
  // A stored setting wins unless it is exactly ChooseByName; from here on the name decides.
  if (info->GetTreatment() != ChooseByName) return info->GetTreatment();
  const std::string name = LowerAscii(info->GetUserID(1));
  if (name == LowerAscii(BatchInfo::GetGeneratedTimeVariableName())) return Normalized;
  // Tested before the dollar sign, so a name that starts with $ but contains "time" still gets 2 |
  // 4 = 6. A name such as Temp, or an empty one, reaches the last line and gets 1 | 2 = 3.
  if (name.find("time") != std::string::npos) return Shifted | Normalized;
  if (!name.empty() && name[0] == '$') return 0;
  return Smoothed | Shifted;
}

int BatchYVarTreatment::GetTreatmentFromVariableNameForBackwardsCompatibility(const char* text) {
  const std::string name = LowerAscii(text);
  if (name == LowerAscii(BatchInfo::GetGeneratedTimeVariableName()) || name == "$timeb" || name == "$time") return 0;
  // The opening bracket is part of the search text, so "[rel.smoothed]" does not match here and
  // reaches the next test, which gives 1 | 2 = 3.
  if (name.find("[smoothed]") != std::string::npos) return Smoothed;
  if (name.find("[rel.smoothed]") != std::string::npos) return Smoothed | Shifted;
  return 0;
}

OZ_WORKSET_STREAM_PROTOCOL(BatchYVarTreatment, m_started)

bool BatchYVarTreatment::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 6);
  WorksetStream::WriteInt(m_treatment, dir.GetOutput(0));
  WorksetStream::WriteFloat(m_normalizeOffset, dir.GetOutput(1));
  WorksetStream::WriteFloat(m_normalizeScale, dir.GetOutput(2));
  WorksetStream::WriteFloat(m_startMaturity, dir.GetOutput(3));
  WorksetStream::WriteFloat(m_stopMaturity, dir.GetOutput(4));
  WorksetStream::WriteInt(m_averageLength, dir.GetOutput(5));
  dir.Close();
  return s.good();
}

bool BatchYVarTreatment::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  if (GetUStreamVersionNumber() != 1) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    // Read into fixed-width locals first, because the stream holds 32-bit integers; the members
    // are set once all six entries have been read.
    std::int32_t treatment = 0, length = -1;
    ReadFromStreamDir(treatment, dir, 0, true);
    ReadFromStreamDir(m_normalizeOffset, dir, 1, true);
    ReadFromStreamDir(m_normalizeScale, dir, 2, true);
    ReadFromStreamDir(m_startMaturity, dir, 3, true);
    ReadFromStreamDir(m_stopMaturity, dir, 4, true);
    ReadFromStreamDir(length, dir, 5, true);
    m_treatment = treatment;
    m_averageLength = length;
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
