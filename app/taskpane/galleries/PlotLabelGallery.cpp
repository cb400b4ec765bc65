/*
 * Builds the label gallery's entries, paints its rows and translates between item ids and label
 * columns. One numbering ties these together: the sign of an id tells observations from variables
 * and its size is the 1-based column plus one, so building, check marks and decoding must change
 * together. The report's combo text and the font names are separate helpers that use plain columns
 * and names.
 */
#include "app/taskpane/galleries/PlotLabelGallery.h"

#include <algorithm>

#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/document/OzmiraDoc.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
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
    // names may be shorter than labels; such a label gets no values and its caption ends in "()".
    const std::vector<CString> values = i < names.size() ? names[i] : std::vector<CString>();
    PlotLabelGalleryEntry e;
    e.Caption = OvString::Format("%s\n(%s)", labels[i].GetString(), PlotLabelFirstValues(values, observations).GetString());
    const int n = static_cast<int>(i) + 1;
    // The first column gets -2 or 2, because -1 and 1 belong to the two "None" entries.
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

// Paints from back to front: highlight or gripper strip, check mark, label, then the values in
// whatever room is left. The caption is split at its first line break, so the label itself must
// not contain one.
void PlotLabelGalleryItem::Draw(CDC* dc, CXTPControlGallery* gallery, CRect rect, BOOL enabled, BOOL selected,
                                BOOL pressed, BOOL checked) {
  (void)gallery;
  if (dc == nullptr) return;
  OzmiraDoc* document = GetCurrentDocument(false);
  // The mark follows the document's label columns, not the checked argument, which counts only for
  // ids 0 and 1000.
  const BOOL check = IsPlotLabelChecked(GetID(), OzmiraDoc::GetObservationLabelIndex(document),
                                        OzmiraDoc::GetVariableLabelIndex(document), checked != FALSE)
                         ? TRUE
                         : FALSE;
  // A row of a popup menu: the gripper column at the left carries the check
  // mark of the label in use, the text starts after it.
  const int column = kPlotLabelGripperWidth - 1;
  // The highlight covers the whole row, gripper included, and pressed wins over selected.
  // Otherwise only the 21 pixel strip is filled and the rest of the row keeps its background.
  if (selected || pressed) dc->FillSolidRect(&rect, pressed ? RGB(255, 208, 120) : RGB(255, 226, 148));
  else dc->FillSolidRect(rect.left, rect.top, column, rect.Height(), GetSysColor(COLOR_BTNFACE));
  if (check && enabled) {
    // Leaves a one pixel margin in the strip: from left + 1 to left + 20, so 19 pixels wide.
    const CRect box(rect.left + 1, rect.top + 1, rect.left + 1 + column - 2, rect.bottom - 1);
    dc->FillSolidRect(&box, RGB(255, 240, 200));
    dc->Draw3dRect(&box, RGB(192, 160, 96), RGB(192, 160, 96));
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&pen);
    const CPoint mid((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    dc->MoveTo(mid.x - 4, mid.y);
    dc->LineTo(mid.x - 1, mid.y + 3);
    dc->LineTo(mid.x + 4, mid.y - 3);
    // The pen is destroyed at the end of this block, so it must be out of the context by then.
    dc->SelectObject(previous);
  }
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  const UINT oneLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  CRect text = rect;
  text.left = rect.left + column + kPlotLabelTextGap;
  const CString caption = GetCaption();
  const int brk = caption.Find('\n');
  const CString label = brk < 0 ? caption : caption.Left(brk);
  dc->DrawText(label, &text, oneLine | DT_LEFT | DT_END_ELLIPSIS);
  // Captions without a second line, such as "None" and "Configure...", are finished here.
  if (brk < 0) return;
  // The values in the room after the label: right-aligned when they fit,
  // else cut.
  const CString values = caption.Mid(brk + 1);
  CRect room = rect;
  // The room starts 9 pixels after the label's measured end. A label that fills the row leaves
  // none, and the values are dropped.
  room.left = text.left + dc->GetTextExtent(label).cx + 1 + 8;
  room.right = rect.right - 4;
  if (room.right <= room.left) return;
  const UINT align = dc->GetTextExtent(values).cx <= room.Width() ? DT_RIGHT : (DT_LEFT | DT_END_ELLIPSIS);
  dc->DrawText(values, &room, oneLine | align);
}

bool IsPlotLabelChecked(int id, int observationIndex, int variableIndex, bool toolkitChecked) {
  // With observation column 2 in use, id -3 is checked. No column, or a negative index, is taken
  // as 0 and checks -1, the "None" entry.
  if (id < 0) return id == -(std::max(0, observationIndex) + 1);
  // The variable side mirrors this: row 2 checks id 3, and 0 checks id 1.
  if (id > 0 && id != PlotLabelConfigureId) return id == std::max(0, variableIndex) + 1;
  return toolkitChecked;
}

ReportLabelChoice DecodeReportLabelId(int id) {
  ReportLabelChoice choice;
  // Tested before the sign, since 1000 is positive and would otherwise decode as variable row 999.
  if (id == PlotLabelConfigureId) {
    choice.What = ReportLabelChoice::Configure;
  } else if (id < 0) {
    choice.What = ReportLabelChoice::Observation;
    // Undoes the gallery's numbering: -3 gives column 2 and -1 gives 0, no labels.
    choice.Column = -id - 1;
  } else if (id > 0) {
    choice.What = ReportLabelChoice::Variable;
    choice.Column = id - 1;
  }
  return choice;
}

// A column outside its label list reads as "None", so 0 and a number past the end look the same.
// Observation column 1 named "Batch" with no variable labels gives "Batch; None".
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

// Exactly 1000 does not ask; 1001 does.
bool NeedsLargeProjectLabelQuestion(int xVariables, int observations) { return xVariables + observations > 1000; }

bool LabelSettingsDiffer(const LabelSettings& a, const LabelSettings& b) {
  return a.startCharacter != b.startCharacter || a.maximumLength != b.maximumLength || a.idColumn != b.idColumn;
}

std::vector<CString> GetFontFaceGalleryNames() {
  // "All Fonts" takes index 0, so the holder's font i is entry i + 1.
  std::vector<CString> names = {"All Fonts"};
  auto& holder = CXTPControlFontComboBoxList::CFontDescHolder::Instance();
  holder.EnumerateFonts();
  for (const CXTPFontDesc& font : holder.GetFonts()) names.push_back(font.m_strFaceName);
  return names;
}
