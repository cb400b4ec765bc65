#include "app/taskpane/galleries/PlotLabelGallery.h"

#include <algorithm>

#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/document/OzmiraDoc.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/OvString.h"

namespace {

// The first three values, and ", ..." when there are more. An empty
// variable name shows as "<empty>"; observation values show as they are.
CString PlotLabelFirstValues(const std::vector<CString>& values, bool observations) {
  CString joined;
  const size_t shown = std::min<size_t>(values.size(), 3);
  for (size_t i = 0; i < shown; ++i) {
    if (i) joined += ", ";
    joined += values[i].IsEmpty() && !observations ? CString("<empty>") : values[i];
  }
  if (values.size() > 3) joined += ", ...";
  return joined;
}

void PlotLabelAddItems(std::vector<PlotLabelGalleryEntry>& entries, const std::vector<CString>& labels,
                       const std::vector<std::vector<CString>>& names, bool observations) {
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::vector<CString> values = i < names.size() ? names[i] : std::vector<CString>();
    PlotLabelGalleryEntry e;
    e.Caption = OvString::Format("%s\n(%s)", labels[i].GetString(), PlotLabelFirstValues(values, observations).GetString());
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
  // The headings in the project's words (its template may call the
  // observations samples).
  entries.push_back({true, ExpandLingo("$(Observation;sc) Labels"), 0});
  entries.push_back({false, "None", -1});
  PlotLabelAddItems(entries, observationIdLabels, observationNames, true);
  entries.push_back({true, ExpandLingo("Variable Labels"), 0});
  entries.push_back({false, "None", 1});
  PlotLabelAddItems(entries, variableIdLabels, variableNames, false);
  entries.push_back({true, "Options", 0});
  entries.push_back({false, "Configure...", PlotLabelConfigureId});
  return entries;
}

void PlotLabelGalleryItem::Draw(CDC* dc, CXTPControlGallery* gallery, CRect rect, BOOL enabled, BOOL selected,
                                BOOL pressed, BOOL checked) {
  if (dc == nullptr) return;
  OzmiraDoc* document = GetCurrentDocument(false);
  const BOOL check = IsPlotLabelChecked(GetID(), OzmiraDoc::GetObservationLabelIndex(document),
                                        OzmiraDoc::GetVariableLabelIndex(document), checked != FALSE)
                         ? TRUE
                         : FALSE;
  const CString caption = GetCaption();
  const int brk = caption.Find('\n');
  if (brk < 0) {
    CXTPControlGalleryItem::Draw(dc, gallery, rect, enabled, selected, pressed, check);
    return;
  }
  // The label as the row's one line, then the values in the room after it.
  const CString label = caption.Left(brk), values = caption.Mid(brk + 1);
  SetCaption(label);
  CXTPControlGalleryItem::Draw(dc, gallery, rect, enabled, selected, pressed, check);
  SetCaption(caption);
  CRect room = rect;
  room.left = rect.left + 4 + dc->GetTextExtent(label).cx + 1 + 8;
  room.right = rect.right - 4;
  if (room.right <= room.left) return;
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  format |= dc->GetTextExtent(values).cx <= room.Width() ? DT_RIGHT : (DT_LEFT | DT_END_ELLIPSIS);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  dc->DrawText(values, &room, format);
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
