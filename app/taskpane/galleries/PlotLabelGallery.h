// The ribbon's plot label gallery (observation ID columns and variable ID
// rows, each with its first values), the label text of the report's label
// combo box, and the font face gallery's entries. The ids encode the label
// choice: -1 no observation labels, -(n + 1) observation ID column n, 1 no
// variable labels, n + 1 variable ID row n, 1000 "Configure...".
#pragma once

#include <vector>

#include "platform/classlib/CString.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"

struct LabelSettings;

enum { PlotLabelConfigureId = 1000 };

struct PlotLabelGalleryEntry {
  bool Heading = false;  // a label row, not an item
  CString Caption;       // items: "%s\n(%s)" label and first values
  int Id = 0;
};

// idLabels[n - 1] is the label of column/row n, names[n - 1] its values.
std::vector<PlotLabelGalleryEntry> BuildPlotLabelGallery(
    const std::vector<CString>& observationIdLabels, const std::vector<std::vector<CString>>& observationNames,
    const std::vector<CString>& variableIdLabels, const std::vector<std::vector<CString>>& variableNames);
// The check mark of an item: observation and variable indices are the
// 1-based columns in use (0 none); ids 0 and 1000 keep the toolkit's state.
bool IsPlotLabelChecked(int id, int observationIndex, int variableIndex, bool toolkitChecked);

struct ReportLabelChoice {
  enum Kind { None, Observation, Variable, Configure } What = None;
  int Column = 0;  // 0: no labels
};
ReportLabelChoice DecodeReportLabelId(int id);
// "Name;" or "None;" for observations, then " Name" or " None".
CString ReportLabelListText(int observationColumn, const std::vector<CString>& observationIdLabels,
                            int variableColumn, const std::vector<CString>& variableIdLabels);
// Relabelling a big project's report takes long: ask first.
bool NeedsLargeProjectLabelQuestion(int xVariables, int observations);
bool LabelSettingsDiffer(const LabelSettings& a, const LabelSettings& b);

// An item of the label gallery, one row of a menu: a caption "label\n(values)"
// shows the label at the left and the values after it, right-aligned (cut
// with an ellipsis when they do not fit), both on the item's one row; the
// check mark follows the open document's labels.
// The popup menu's gripper column and the gap before an item's text.
inline constexpr int kPlotLabelGripperWidth = 22;
inline constexpr int kPlotLabelTextGap = 4;

class PlotLabelGalleryItem : public CXTPControlGalleryItem {
public:
  void Draw(CDC* dc, CXTPControlGallery* gallery, CRect rect, BOOL enabled, BOOL selected, BOOL pressed,
            BOOL checked) override;
};

// "All Fonts" and then the installed families, as fontconfig lists them.
std::vector<CString> GetFontFaceGalleryNames();
