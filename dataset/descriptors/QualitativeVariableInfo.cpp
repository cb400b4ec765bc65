/*
 * Turns level names into 1-based numbers held as floats and back, spreads a number over 0/1
 * indicators and joins them again, and stores the list of names. A number is just a position in
 * m_settings, so removing or reordering names changes what existing cells mean. Decode, Expand and
 * Collapse all go through TruncatedLevel, which absorbs small float errors, and -99 stands for a
 * blank cell throughout.
 */
#include "dataset/descriptors/QualitativeVariableInfo.h"

#include <cmath>
#include <typeinfo>
#include <istream>
#include <limits>
#include <ostream>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/DirectoryEntries.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/streamsource/OvStreamError.h"

OV_DEFINE_USTREAMABLE_DATA(QualitativeVariableInfo, 2, "QVI")

namespace {

UStreamBase* CreateQualitativeVariableInfo() { return new QualitativeVariableInfo; }

const ClassCreatorRegistrator kRegisterQualitativeVariableInfo(typeid(QualitativeVariableInfo).name(), "QualitativeVariableInfo", &CreateQualitativeVariableInfo);

}  // namespace

namespace {

// The level a stored value stands for: value plus a small margin, truncated
// in float arithmetic as the values are stored; false when no int holds it.
bool TruncatedLevel(float value, float margin, int& level) {
  // The margin lifts values that fell just short of a whole number: with 0.00001, 2.999995 becomes
  // about 3.000005 and gives 3, while 2.9 still gives 2.
  const float shifted = value + margin;
  // Converting an infinity, a NaN or an out-of-range float to int is undefined, so these are
  // refused before the cast.
  if (!std::isfinite(shifted)) return false;
  const float whole = std::trunc(shifted);
  // The bounds differ on purpose: the smallest int is exact as a float, but the largest,
  // 2147483647, rounds up to 2147483648, which no int holds, so equality must fail there.
  if (whole < static_cast<float>(std::numeric_limits<int>::min()) ||
      whole >= static_cast<float>(std::numeric_limits<int>::max()))
    return false;
  level = static_cast<int>(whole);
  return true;
}

}  // namespace

// Each constructor allocates the list, so m_settings is not null and the other methods use it
// without a test.
QualitativeVariableInfo::QualitativeVariableInfo() : m_settings(new NCStringVector()) {}

QualitativeVariableInfo::QualitativeVariableInfo(const CString& primaryID, const NCStringVector* settings,
                                                 const CString& recipe)
    : VariableInfo(primaryID, recipe, -1, -1, Ordinary), m_settings(new NCStringVector()) {
  if (settings != nullptr) *m_settings = *settings;
  RemoveBlankSettings();
}

QualitativeVariableInfo::QualitativeVariableInfo(const std::vector<CString>& ids, const NCStringVector* settings,
                                                 EVariableType type, const CString& recipe)
    : VariableInfo(ids, type, recipe, -1, -1, -99.0f), m_settings(new NCStringVector()) {
  if (settings != nullptr) *m_settings = *settings;
  RemoveBlankSettings();
}

// The copy gets a list object of its own; appending a level to a clone leaves the source alone.
QualitativeVariableInfo::QualitativeVariableInfo(const QualitativeVariableInfo& other)
    : UStreamBase(), VariableInfo(other), m_settings(new NCStringVector(other.m_settings->GetVector())) {}

QualitativeVariableInfo::~QualitativeVariableInfo() = default;

void QualitativeVariableInfo::RemoveBlankSettings() {
  // k stays put after a removal because the next name has moved down to it. Later levels are
  // renumbered: "A", "", "B" makes B level 2.
  for (int k = 1; k <= m_settings->Size();) {
    if (IsBlankText((*m_settings)[k].GetString())) m_settings->RemoveStrings(k, 1);
    else ++k;
  }
}

int QualitativeVariableInfo::SizeSettings() const { return m_settings->Size(); }

const char* QualitativeVariableInfo::GetSettingName(int k) const {
  if (k < 1 || k > m_settings->Size()) return "";
  return (*m_settings)[k].GetString();
}

void QualitativeVariableInfo::AppendSetting(const char* name) {
  if (IsBlankText(name)) return;
  m_settings->push_back(CString(name));
}

float QualitativeVariableInfo::Encode(const char* text) const {
  if (IsBlankText(text)) return -99.0f;
  // The first match wins: with "Low" as level 1 and "LOW" as level 2, either text gives 1.
  for (int k = 1; k <= m_settings->Size(); ++k)
    if ((*m_settings)[k].CompareNoCase(text) == 0) return static_cast<float>(k);
  // Kept apart from the -99 of a blank text, so a caller can tell an unknown name from an empty
  // cell.
  return NCNotAValue;
}

CString QualitativeVariableInfo::Decode(float value) const {
  if (value == -99.0f) return CString();
  int level = 0;
  if (!TruncatedLevel(value, 0.00001f, level) || level < 1 || level > m_settings->Size()) return CString("???");
  return (*m_settings)[level];
}

QualitativeVariableInfo* QualitativeVariableInfo::Clone() const { return new QualitativeVariableInfo(*this); }

float QualitativeVariableInfo::Expand(float value, int level) {
  if (value == -99.0f) return -99.0f;
  int found = 0;
  // A value that no int can hold counts as a different level and gives 0, not -99.
  return TruncatedLevel(value, 0.0001f, found) && found == level ? 1.0f : 0.0f;
}

float QualitativeVariableInfo::Collapse(const std::vector<float>& indicators) {
  // Positions start at 1, so 0 can mean that no 1 has been found yet. {0, 1, 0} gives 2, {0, 1, 1}
  // gives -99, and an empty list gives 0.
  int result = 0;
  for (std::size_t i = 0; i < indicators.size(); ++i) {
    int flag = 0;
    if (!TruncatedLevel(indicators[i], 0.0001f, flag)) return -99.0f;
    if (flag == 0) continue;
    // An indicator of -99 truncates to -98 and fails here, so the -99s that Expand makes of a
    // blank cell collapse to -99 again.
    if (flag != 1 || result != 0) return -99.0f;
    result = static_cast<int>(i + 1);
  }
  return static_cast<float>(result);
}

// ---------------------------------------------------------------------------
// Persistence

bool QualitativeVariableInfo::UStreamableStartWrite(std::ostream& os) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Write(os) && UStreamableWriteBases(os) && UStreamableWrite(os);
}

bool QualitativeVariableInfo::UStreamableStartRead(std::istream& is) {
  if (m_started) return true;
  m_started = true;
  return MyStreamableData.Check(is) && UStreamableRead(is);
}

void QualitativeVariableInfo::UStreamableReset() {
  // Without the reset a second pass over this object would return true at once and transfer
  // nothing.
  m_started = false;
  VariableInfo::UStreamableReset();
}

bool QualitativeVariableInfo::UStreamableWriteBases(std::ostream& os) {
  return VariableInfo::UStreamableStartWrite(os);
}

bool QualitativeVariableInfo::UStreamableReadBases(std::istream& is) {
  return VariableInfo::UStreamableStartRead(is);
}

bool QualitativeVariableInfo::UStreamableWrite(std::ostream& os) {
  OutputStreamDirectory dir(os, 1);
  dir.GetOutput(0) << *m_settings;
  dir.Close();
  return os.good();
}

bool QualitativeVariableInfo::UStreamableRead(std::istream& is) {
  // Reading the base layer first leaves the stream at the start of this class's own body, where
  // version 1 has its list.
  if (!UStreamableReadBases(is)) return false;
  const short version = GetUStreamVersionNumber();
  if (version == 1) {
    is >> *m_settings;
    return is.good();
  }
  if (version != 2) return false;
  // The directory calls report trouble by throwing OvStreamError; callers expect a bool, so it
  // ends here.
  try {
    InputStreamDirectory dir(is);
    ReadDirEntryObject(*m_settings, dir, 0, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return is.good();
}
