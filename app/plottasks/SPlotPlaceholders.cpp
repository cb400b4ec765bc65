/*
 * Classifies report placeholders by the sections and series names in their XML. The two functions
 * that take an item hand its data to the ones that take text, and these parse it anew on each call
 * and keep no state. Data that cannot be read as a section gives false.
 */
#include "app/plottasks/SPlotPlaceholders.h"

#include <memory>

#include "platform/classlib/CString.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

// Placeholders come from shared templates: the section parser reads them
// without document types or outside entities.
std::unique_ptr<XMLSection> ReadPlaceholderSection(const char* data) {
  // The null test has to come before data[0] is read. The first character must be "<", so text
  // with a leading blank is turned down without parsing.
  if (data == nullptr || data[0] != '<') return nullptr;
  return std::unique_ptr<XMLSection>(XMLSection::CreateXMLSectionFromString(data));
}

// Path a wins when both exist. The caller owns the result, which is null when neither is there.
std::unique_ptr<ConfigurationSection> FirstSubSection(const ConfigurationSection& root, const char* a, const char* b) {
  for (const char* path : {a, b})
    if (ConfigurationSectionUtilities::HasSubSection(&root, path, 1))
      return std::unique_ptr<ConfigurationSection>(ConfigurationSectionUtilities::CreateSubSection(&root, path));
  return nullptr;
}

// Names must match exactly, including case; a section without a Name matches nothing.
bool NameIs(const ConfigurationSection& section, std::initializer_list<const char*> names) {
  CString name;
  if (!section.ReadKey("Name", name)) return false;
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

bool IsVarAvgPlaceholderData(const char* data) {
  std::unique_ptr<XMLSection> root = ReadPlaceholderSection(data);
  if (!root) return false;
  std::unique_ptr<ConfigurationSection> series = FirstSubSection(*root, "Plot/Group/Series", "List/Group/Series");
  return series && NameIs(*series, {"VarAvg"});
}

bool IsSPlotFilteredPlaceholderData(const char* data) {
  std::unique_ptr<XMLSection> root = ReadPlaceholderSection(data);
  if (!root) return false;
  // A filter under either List or Plot is required before any series is looked at.
  if (!ConfigurationSectionUtilities::HasSubSection(root.get(), "List/Filter", 1) &&
      !ConfigurationSectionUtilities::HasSubSection(root.get(), "Plot/Filter", 1))
    return false;
  std::unique_ptr<ConfigurationSection> group = FirstSubSection(*root, "Plot/Group", "List/Group");
  if (!group) return false;
  const int count = group->NumSubSections("Series");
  // Series are numbered from 1, so count itself is included: with 3 series, i runs 1, 2, 3. One
  // matching name is enough.
  for (int i = 1; i <= count; ++i) {
    std::unique_ptr<ConfigurationSection> series(group->CreateSubSection("Series", i));
    if (series && NameIs(*series, {"MoC", "Uncert", "PCorr"})) return true;
  }
  return false;
}

bool IsVarAvgPlaceholder(const PlaceholderItem& item) { return IsVarAvgPlaceholderData(item.GetData()); }

bool IsSPlotFilteredPlaceholder(const PlaceholderItem& item) {
  return IsSPlotFilteredPlaceholderData(item.GetData());
}
