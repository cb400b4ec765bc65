/*
 * Edits a set of chart labels through copies, held as pairs of a live label's position and its
 * copy. SetLabels builds the pairs and Refresh loads the controls from them, leaving a control
 * blank or indeterminate where the labels differ. The control handlers write into the copies and
 * mark the page changed, which OnApply needs before it looks up each live label by position and
 * copies over it. The choice to use the symbol colour is not part of a copy: it is kept in the
 * working chart, which also supplies the symbol colours.
 */
#include "plot/pages/MarkedPointsPage.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/DummyChart2D.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

constexpr unsigned kControls[] = {kDataLabelShow,   kDataLabelAnchor,       kDataLabelAdjust, kDataLabelRotation,
                                  kDataLabelOffset, kDataLabelSymbolColour, kDataLabelColour};

}  // namespace

BEGIN_MESSAGE_MAP(MarkedPointsPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kDataLabelShow, &MarkedPointsPage::OnShow)
  ON_CBN_SELCHANGE(kDataLabelAnchor, &MarkedPointsPage::OnAnchorChange)
  ON_CBN_SELCHANGE(kDataLabelAdjust, &MarkedPointsPage::OnAdjustChange)
  ON_CBN_SELCHANGE(kDataLabelRotation, &MarkedPointsPage::OnRotationChange)
  ON_EN_CHANGE(kDataLabelOffset, &MarkedPointsPage::OnOffsetChange)
  ON_BN_CLICKED(kDataLabelSymbolColour, &MarkedPointsPage::OnUseSymbolColor)
  ON_MESSAGE(CPN_SELENDOK, &MarkedPointsPage::OnColorChange)
END_MESSAGE_MAP()

MarkedPointsPage::MarkedPointsPage(Chart* liveChart, DummyChart* workingChart)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kDataLabelsPage)), m_chart(liveChart),
      m_work(workingChart), m_colour(std::make_unique<CColourPickerXP>()) {}

// Defined here because the header only declares CColourPickerXP and Chart2DLabel; the unique_ptr
// members need the complete types to delete them.
MarkedPointsPage::~MarkedPointsPage() = default;

void MarkedPointsPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kDataLabelColour, *m_colour);
}

// Positions count from 1, so the -1 of a point without a label is dropped here, as is a position
// the chart does not know. For {3, -1, 5} the page holds at most two copies, paired with 3 and 5.
// Edits not yet applied to the former selection are discarded with its copies.
bool MarkedPointsPage::SetLabels(const std::vector<int>& labelIndices) {
  m_labels.clear();
  if (m_chart != nullptr) {
    ChartLabels& labels = m_chart->GetChartLabels();
    for (int index : labelIndices) {
      Chart2DLabel live;
      if (index < 1 || !labels.GetLabel(index, &live)) continue;
      m_labels.emplace_back(index, std::make_unique<Chart2DLabel>(new DummyChartLabelImp(live)));
    }
  }
  if (m_hWnd != nullptr) Refresh();
  return !m_labels.empty();
}

// The label's series number picks the chart style, counted from 1. With three styles, series 3
// gives the third style's colour, while 0 or 4 gives 0xFFFFFFFF, the value the picker shows as "No
// Color".
COLORREF MarkedPointsPage::SymbolColourOf(const Chart2DLabel& label) const {
  int set = 0, point = 0;
  label.GetAttachDataIndex(&set, &point);
  ChartGroup& group = m_work->GetChartGroup(1);
  return set >= 1 && set <= group.GetNumChartStyles() ? group.GetChartStyle(set).GetSymbolColor() : 0xFFFFFFFFu;
}

// Use colour only when the result is true. It is set from the first label, so for red, red, blue
// it holds red although the result is false; without labels it is not written at all.
bool MarkedPointsPage::CommonColour(bool symbols, COLORREF& colour) const {
  bool first = true, same = true;
  for (const auto& pair : m_labels) {
    const COLORREF c = symbols ? SymbolColourOf(*pair.second) : pair.second->GetInterior().GetForegroundColor();
    if (first) colour = c;
    same = same && c == colour;
    first = false;
  }
  return same && !first;
}

BOOL MarkedPointsPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  // The third state is needed to show labels that are partly visible. BS_3STATE, unlike
  // BS_AUTO3STATE, does not change its own check on a click, so OnShow has to do it.
  if (CWnd* box = GetDlgItem(kDataLabelShow)) box->ModifyStyle(BS_TYPEMASK, BS_3STATE);
  m_colour->SetStyle(1);
  FillBox(*this, kDataLabelAnchor, &AnchorEnum::GetString, 11);
  FillBox(*this, kDataLabelAdjust, &TextAdjustEnum::GetString, 3);
  FillBox(*this, kDataLabelRotation, &RotationEnum::GetString, 3);
  Refresh();
  for (unsigned id : {12732u, 12733u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void MarkedPointsPage::Refresh() {
  const bool symbols = m_work != nullptr && m_work->GetChartLabels().GetUseSymbolColor();
  // Writing the offset field below sends EN_CHANGE, and OnOffsetChange marks the page as changed.
  // The former state is kept so that merely loading another selection does not count as an edit.
  const bool wasChanged = IsChanged();
  for (unsigned id : kControls) EnableItem(*this, id, !m_labels.empty());
  if (m_labels.empty()) return;
  const Chart2DLabel& ref = *m_labels.front().second;
  // Each flag stays true while every label agrees with the first one. Offsets 4, 4, 9 end with
  // offset false and an empty field; a single label agrees with itself, so all its values show.
  bool anchor = true, adjust = true, rotation = true, visible = true, offset = true;
  for (const auto& pair : m_labels) {
    Chart2DLabel& l = *pair.second;
    anchor = anchor && l.GetAnchor() == ref.GetAnchor();
    adjust = adjust && l.GetAdjust() == ref.GetAdjust();
    rotation = rotation && RotationOf(l) == RotationOf(ref);
    visible = visible && l.IsVisible() == const_cast<Chart2DLabel&>(ref).IsVisible();
    offset = offset && l.GetOffset() == ref.GetOffset();
  }
  const bool refVisible = const_cast<Chart2DLabel&>(ref).IsVisible();
  SelectText(*this, kDataLabelAnchor, anchor ? AnchorEnum::ToString(ref.GetAnchor()) : nullptr);
  SelectText(*this, kDataLabelAdjust, adjust ? TextAdjustEnum::ToString(ref.GetAdjust()) : nullptr);
  SelectText(*this, kDataLabelRotation,
             rotation ? RotationEnum::ToString(static_cast<RotationEnum::TextRotation>(RotationOf(ref))) : nullptr);
  SetCheck(*this, kDataLabelShow, visible ? (refVisible ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  // The empty text for differing offsets is ignored by OnOffsetChange, so showing a mixed
  // selection does not overwrite the offsets. A common offset is merely written back as it was.
  SetItemText(*this, kDataLabelOffset, offset ? Format("%d", ref.GetOffset()) : CString());
  SetCheck(*this, kDataLabelSymbolColour, symbols ? BST_CHECKED : BST_UNCHECKED);
  COLORREF colour = 0;
  if (CommonColour(symbols, colour))
    OvPlot::SetPickerColor(m_colour.get(), colour, nullptr);
  else
    OvPlot::SetPickerColor(m_colour.get(), 0xFFFFFFFFu, "No Color");
  // Has to follow the loop over kControls, which has just enabled the colour control along with
  // the rest.
  EnableItem(*this, kDataLabelColour, !symbols);
  if (!wasChanged) Unchanged();
}

void MarkedPointsPage::OnShow() {
  auto* box = dynamic_cast<CButton*>(GetDlgItem(kDataLabelShow));
  if (box == nullptr) return;
  // The check still shows the state before the click. Unchecked turns to checked and shows the
  // labels; checked and indeterminate both turn to unchecked, so the first click on a mixed
  // selection hides all of them.
  const bool on = box->GetCheck() == BST_UNCHECKED;
  box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  for (auto& pair : m_labels) pair.second->SetVisible(on);
  Changed();
}

// Like the other list handlers, turns the chosen text back into its enum value and gives it to
// every copy, which also ends any difference between the labels.
void MarkedPointsPage::OnAnchorChange() {
  const int value = AnchorEnum::FromString(ItemText(*this, kDataLabelAnchor));
  for (auto& pair : m_labels) pair.second->SetAnchor(value);
  Changed();
}

void MarkedPointsPage::OnAdjustChange() {
  const int value = TextAdjustEnum::FromString(ItemText(*this, kDataLabelAdjust));
  for (auto& pair : m_labels) pair.second->SetAdjust(value);
  Changed();
}

void MarkedPointsPage::OnRotationChange() {
  const int value = RotationEnum::FromString(ItemText(*this, kDataLabelRotation));
  for (auto& pair : m_labels) pair.second->SetRotation(value);
  Changed();
}

void MarkedPointsPage::OnOffsetChange() {
  const CString text = ItemText(*this, kDataLabelOffset);
  if (text.IsEmpty()) return;
  int value = 0;
  // Text such as "12a" fails to parse and leaves the offsets of the copies as they were.
  if (ParseInt(text, value))
    for (auto& pair : m_labels) pair.second->SetOffset(value);
  Changed();
}

void MarkedPointsPage::OnUseSymbolColor() {
  const bool on = IsChecked(*this, kDataLabelSymbolColour);
  if (m_work != nullptr) m_work->GetChartLabels().SetUseSymbolColor(on);
  EnableItem(*this, kDataLabelColour, !on);
  // Switching on puts each label's own series colour into its copy, so labels of different series
  // may get different colours. Switching off leaves the copies' colours alone and only enables the
  // picker and loads it with the common symbol colour.
  if (on) {
    for (auto& pair : m_labels) pair.second->GetInterior().SetForegroundColor(SymbolColourOf(*pair.second));
  } else {
    COLORREF colour = 0;
    if (CommonColour(true, colour))
      OvPlot::SetPickerColor(m_colour.get(), colour, nullptr);
    else
      OvPlot::SetPickerColor(m_colour.get(), 0xFFFFFFFFu, "No Color");
  }
  Changed();
}

LRESULT MarkedPointsPage::OnColorChange(WPARAM, LPARAM id) {
  // The message map does not filter CPN_SELENDOK by control, so the id is compared here.
  if (static_cast<unsigned>(id) != kDataLabelColour) return 0;
  const COLORREF colour = OvPlot::SetPickerColor(m_colour.get(), m_colour->GetColor(), nullptr);
  for (auto& pair : m_labels) pair.second->GetInterior().SetForegroundColor(colour);
  Changed();
  return 1;
}

BOOL MarkedPointsPage::OnApply() {
  if (!IsChanged() || m_chart == nullptr) return OvPropertyPage::OnApply();
  ChartLabels& labels = m_chart->GetChartLabels();
  for (auto& pair : m_labels) {
    Chart2DLabel live;
    // The position is looked up anew, and a label that can no longer be found is skipped.
    // Positions must still mean the same labels as when SetLabels ran; call it again after labels
    // are added or removed.
    if (!labels.GetLabel(pair.first, &live)) continue;
    live.CopyFrom(*pair.second);
    live.SetVisible(pair.second->IsVisible());
  }
  return OvPropertyPage::OnApply();
}
