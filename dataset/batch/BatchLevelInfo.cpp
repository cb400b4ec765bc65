/*
 * Turns a list of components into log text and into a tagged record, and rebuilds the list from
 * such a record. The log goes component by component through one text builder, which looks up
 * variable names in the data set by position. The record has one directory entry, a 32-bit count
 * followed by that many components, each with its own tag and directory. Writing and reading both
 * depend on that order.
 */
#include "dataset/batch/BatchLevelInfo.h"

#include <istream>
#include <ostream>

#include "dataset/dataset/NCDataSet.h"
#include "streams/persist/StreamDirectory.h"
#include "streams/persist/UStreamLight.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/OvString.h"

namespace {

// The position is the bit number in the summary mask, so the order matters: mask 5 (bits 0 and 2)
// selects min and mean.
const char* const kSummaryTexts[8] = {"min",       "max",
                                      "mean",      "median",
                                      "std. dev.", "robust std. dev.",
                                      "interquartile", "slope"};

CString VariableName(const NCDataSet* dataset, int index) {
  // Positions count from 1, so an index equal to SizeVariables() is still valid.
  if (dataset == nullptr || index < 1 || index > dataset->SizeVariables()) return CString();
  return CString(dataset->GetVariableID(index, 1));
}

CString ComponentText(const BatchLevelComponent& c, const NCDataSet* dataset) {
  const int index = c.GetIndex();
  // Both 0 and -1 mean that no single variable or component is meant; -1 is what a default
  // component and a two-argument Summary carry.
  const bool all = index <= 0;
  switch (c.GetType()) {
    case BatchLevelComponent::Duration:
      return CString("Duration");
    case BatchLevelComponent::EndPoint:
      return CString("End point");
    case BatchLevelComponent::Scores:
      return all ? CString("Scores (all components)") : OvString::Format("Scores (component %d)", index);
    case BatchLevelComponent::RawData:
      // The temporary name lives until Format has returned, so its character pointer holds for the
      // whole call.
      return all ? CString("Raw data for all variables")
                 : OvString::Format("Raw data: variable %s", VariableName(dataset, index).GetString());
    case BatchLevelComponent::RawDataExcluded:
      return all ? CString("Raw data for all excluded variables")
                 : OvString::Format("Raw data: excluded variable %s", VariableName(dataset, index).GetString());
    case BatchLevelComponent::Summary:
    case BatchLevelComponent::SummaryExcluded: {
      const bool excluded = c.GetType() == BatchLevelComponent::SummaryExcluded;
      CString base;
      if (all)
        base = excluded ? "Summary for all excluded variables" : "Summary for all variables";
      else
        base = OvString::Format(excluded ? "Summary: excluded variable %s" : "Summary: variable %s",
                                VariableName(dataset, index).GetString());
      // 255 has all eight bits set, so one phrase replaces the eight names.
      if (c.GetSummaryMask() == 255) return OvString::Format("%s: all summary types", base.GetString());
      std::vector<CString> items;
      for (int bit = 0; bit < 8; ++bit)
        if (c.GetSummaryMask() & (1 << bit)) items.emplace_back(kSummaryTexts[bit]);
      const CString list = OvString::FormatStringVector(items, ", ", " and ");
      return OvString::Format("%s: %s", base.GetString(), list.GetString());
    }
  }
  // Reached only for a type number outside the enum; GetLog then writes a line with no text after
  // the star.
  return CString();
}

}  // namespace

// The first component of the type wins. The pointer goes into the vector, so a later push_back,
// assignment or read can leave it dangling.
const BatchLevelComponent* CreateBatchLevelInfo::Find(BatchLevelComponent::EType type) const {
  for (const BatchLevelComponent& c : m_components)
    if (c.GetType() == type) return &c;
  return nullptr;
}

CString CreateBatchLevelInfo::GetLog(const NCDataSet* dataset) const {
  CString log;
  for (const BatchLevelComponent& c : m_components) log += OvString::Format("* %s\n", ComponentText(c, dataset).GetString());
  return log;
}

bool CreateBatchLevelInfo::WriteObject(std::ostream& os) const {
  if (!UStreamLight::WriteMagicStringAndVersionNumber(os, m_version, m_tag)) return false;
  OutputStreamDirectory dir(os, 1);
  std::ostream& out = dir.GetOutput(0);
  const std::uint32_t count = static_cast<std::uint32_t>(m_components.size());
  WriteFourBytes(&count, 1, out);
  for (const BatchLevelComponent& c : m_components)
    if (!c.WriteObject(out)) break;
  dir.Close();
  return os.good();
}

bool CreateBatchLevelInfo::ReadObject(std::istream& is) {
  std::uint16_t version = 0;
  if (!UStreamLight::CheckMagicStringAndVersionNumber(is, version, m_tag)) return false;
  m_versionRead = version;
  InputStreamDirectory dir(is);
  std::istream* in = dir.GetInput(0);
  if (in == nullptr) return false;
  // The count is read before the list is cleared, so a missing entry or a short count leaves the
  // old components in place, although the version read has already changed.
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, *in)) return false;
  // Component by component, so a damaged count costs no more than the stream
  // holds.
  m_components.clear();
  for (std::uint32_t i = 0; i < count; ++i) {
    // A fresh object each time: entries absent from a record then take the defaults and not the
    // values of the component before it.
    BatchLevelComponent c;
    if (!c.ReadObject(*in)) return false;
    m_components.push_back(c);
  }
  dir.Close();
  return is.good();
}

namespace CreateBatchLevelUtilities {

int CountSummaryTypes(int mask) {
  // Without this test -1, which has every bit set, would count as 8. Bits above the eighth are
  // ignored, so 5 gives 2 and 256 gives 0.
  if (mask < 0) return 0;
  int count = 0;
  for (int bit = 0; bit < 8; ++bit)
    if (mask & (1 << bit)) ++count;
  return count;
}

}  // namespace CreateBatchLevelUtilities
