#include "app/taskpane/galleries/PlotLabelGallery.h"

#include <algorithm>

#include "app/document/OzmiraDoc.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "utilities/strings/OvString.h"

namespace {

// The first three values, and ", ..." when there are more.
CString PlotLabelFirstValues(const std::vector<CString>& values) {
  CString joined;
  const size_t shown = std::min<size_t>(values.size(), 3);
  for (size_t i = 0; i < shown; ++i) {
    if (i) joined += ", ";
    joined += values[i].IsEmpty() ? CString("<empty>") : values[i];
  }
  if (values.size() > 3) joined += ", ...";
  return joined;
}

void PlotLabelAddItems(std::vector<PlotLabelGalleryEntry>& entries, const std::vector<CString>& labels,
                       const std::vector<std::vector<CString>>& names, bool observations) {
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::vector<CString> values = i < names.size() ? names[i] : std::vector<CString>();
    PlotLabelGalleryEntry e;
    e.Caption = OvString::Format("%s\n(%s)", labels[i].GetString(), PlotLabelFirstValues(values).GetString());
    const int n = static_cast<int>(i) + 1;
    e.Id = observations ? -(n + 1) : n + 1;
    entries.push_back(e);
  }
}

}  // namespace

std::vector<PlotLabelGalleryEntry> BuildPlotLabelGallery(
    const std::vector<CString>& observationIdLabels, const std::vector<std::vector<CString>>& observationNames,
    const std::vector<CString>& variableIdLabels, const std::vector<std::vector<CString>>& variableNames) {
  std::vector<PlotLabelGalleryEntry> entries;
  entries.push_back({true, "$(Observation;sc) Labels", 0});
  entries.push_back({false, "None", -1});
  PlotLabelAddItems(entries, observationIdLabels, observationNames, true);
  entries.push_back({true, "Variable Labels", 0});
  entries.push_back({false, "None", 1});
  PlotLabelAddItems(entries, variableIdLabels, variableNames, false);
  entries.push_back({true, "Options", 0});
  entries.push_back({false, "Configure...", PlotLabelConfigureId});
  return entries;
}

bool IsPlotLabelChecked(int id, int observationIndex, int variableIndex, bool toolkitChecked) {
  if (id < 0) return id == -(std::max(0, observationIndex) + 1);
  if (id > 0 && id != PlotLabelConfigureId) return id == std::max(0, variableIndex) + 1;
  return toolkitChecked;
}

ReportLabelChoice DecodeReportLabelId(int id) {
  ReportLabelChoice choice;
  if (id == PlotLabelConfigureId) {
    choice.What = ReportLabelChoice::Configure;
  } else if (id < 0) {
    choice.What = ReportLabelChoice::Observation;
    choice.Column = -id - 1;
  } else if (id > 0) {
    choice.What = ReportLabelChoice::Variable;
    choice.Column = id - 1;
  }
  return choice;
}

CString ReportLabelListText(int observationColumn, const std::vector<CString>& observationIdLabels,
                            int variableColumn, const std::vector<CString>& variableIdLabels) {
  CString text;
  if (observationColumn < 1 || observationColumn > static_cast<int>(observationIdLabels.size()))
    text = "None;";
  else
    text = observationIdLabels[observationColumn - 1] + ";";
  if (variableColumn < 1 || variableColumn > static_cast<int>(variableIdLabels.size()))
    text += " None";
  else
    text += " " + variableIdLabels[variableColumn - 1];
  return text;
}

bool NeedsLargeProjectLabelQuestion(int xVariables, int observations) { return xVariables + observations > 1000; }

bool LabelSettingsDiffer(const LabelSettings& a, const LabelSettings& b) {
  return a.startCharacter != b.startCharacter || a.maximumLength != b.maximumLength || a.idColumn != b.idColumn;
}

std::vector<CString> GetFontFaceGalleryNames() {
  std::vector<CString> names = {"All Fonts"};
  auto& holder = CXTPControlFontComboBoxList::CFontDescHolder::Instance();
  holder.EnumerateFonts();
  for (const CXTPFontDesc& font : holder.GetFonts()) names.push_back(font.m_strFaceName);
  return names;
}
