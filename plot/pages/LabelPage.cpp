/*
 * Edits working copies of a chart's labels and puts them into the chart only on apply. The
 * constructor copies the labels, SetLabels picks some of them by name and shows what they share,
 * and each change handler writes its one property to all the selected copies. OnApply then removes
 * the chart's old labels and adds the working ones anew, leaving series data-point labels alone
 * throughout. m_selection points into the copies that m_labels owns, so a label has to leave the
 * selection before it is destroyed.
 */
#include "plot/pages/LabelPage.h"

#include <algorithm>

#include "guicomponents/ColourPickerXP.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/DummyChart2D.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/PlotAreaPropertiesDialog.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/strings/LanguageString.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// Copies every label that is not a series' data-point label.
class CopyAllNonSeriesLabels : public ChartLabelFunctor {
public:
  explicit CopyAllNonSeriesLabels(std::vector<std::unique_ptr<Chart2DLabel>>& out) : m_out(out) {}
  void operator()(BaseChartLabel& label) override {
    // Data-point labels are left out here and spared again in OnApply; the two tests must agree,
    // or labels would be lost or doubled on apply.
    if (ChartUtilities::IsYLabel()(label)) return;
    auto* source = dynamic_cast<Chart2DLabel*>(&label);
    // The copy gets an implementation object of its own, so that edits on the page do not go
    // straight to the chart's label.
    auto copy = std::make_unique<Chart2DLabel>(new DummyChartLabelImp());
    if (source != nullptr) copy->CopyFrom(*source);
    // These three come from the base label, so they are carried over even when the cast above
    // fails and nothing else can be copied.
    copy->SetName(label.GetName());
    copy->SetText(label.GetText());
    copy->SetUniqueName(label.GetUniqueName());
    m_out.push_back(std::move(copy));
  }

private:
  std::vector<std::unique_ptr<Chart2DLabel>>& m_out;
};

}  // namespace

BEGIN_MESSAGE_MAP(LabelPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kLabelText, &LabelPage::OnTextChange)
  ON_EN_CHANGE(kLabelOffset, &LabelPage::OnOffsetChange)
  ON_EN_CHANGE(kLabelWidth, &LabelPage::OnWidthChange)
  ON_CBN_SELCHANGE(kLabelAnchor, &LabelPage::OnAnchorChange)
  ON_CBN_SELCHANGE(kLabelAdjust, &LabelPage::OnAdjustChange)
  ON_CBN_SELCHANGE(kLabelRotation, &LabelPage::OnRotationChange)
  ON_CBN_SELCHANGE(kLabelBorder, &LabelPage::OnBorderChange)
  ON_BN_CLICKED(kLabelShow, &LabelPage::OnShow)
  ON_BN_CLICKED(kLabelConnected, &LabelPage::OnConnected)
  ON_BN_CLICKED(kLabelDelete, &LabelPage::OnDelete)
  ON_MESSAGE(CPN_SELENDOK, &LabelPage::OnColorChange)
END_MESSAGE_MAP()

LabelPage::LabelPage(Chart* chart, DummyChart* work, Plot2DImp* imp, PlotAreaPropertiesDialog* dialog)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), kLabelPage)), m_chart(chart), m_work(work),
      m_imp(imp), m_dialog(dialog), m_text(std::make_unique<CColourPickerXP>()),
      m_background(std::make_unique<CColourPickerXP>()) {
  // Without a chart the page has no working labels, and OnApply has nothing to write to.
  if (m_chart != nullptr) {
    CopyAllNonSeriesLabels copy(m_labels);
    m_chart->GetChartLabels().ForEach(copy);
  }
}

LabelPage::~LabelPage() = default;

void LabelPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kLabelTextColour, *m_text);
  DDX_Control(dx, kLabelBackColour, *m_background);
}

BOOL LabelPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  // A plain three-state button can show a mixed selection and leaves the change of its check mark
  // to ToggleBox.
  for (unsigned id : {kLabelShow, kLabelConnected})
    if (CWnd* box = GetDlgItem(static_cast<int>(id))) box->ModifyStyle(BS_TYPEMASK, BS_3STATE);
  m_text->SetStyle(1);
  m_background->SetStyle(1);
  // The boxes are filled with the enums' own strings because the change handlers turn the shown
  // text back into a value with the matching FromString.
  FillBox(*this, kLabelAnchor, &AnchorEnum::GetString, 11);
  FillBox(*this, kLabelAdjust, &TextAdjustEnum::GetString, 3);
  FillBox(*this, kLabelRotation, &RotationEnum::GetString, 3);
  FillBox(*this, kLabelBorder, &BorderTypeEnum::GetString, 10);
  // Until SetLabels shows a selection, the border box holds the border type of the chart area.
  if (m_chart != nullptr)
    SelectText(*this, kLabelBorder, BorderTypeEnum::ToString(m_chart->GetChartArea().GetBorder().GetBorderType()));
  Unchanged();
  AddAnchor(12022, TOP_RIGHT);
  for (unsigned id : {12113u, 12722u, 12723u}) AddAnchor(id, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

void LabelPage::SetLabels(const std::vector<CString>& names) {
  if (m_hWnd == nullptr) return;
  m_selection.clear();
  // The selection follows the order of the names, and its first label is the reference for the
  // comparisons. For each name the first label that bears it is taken; a name without a label is
  // skipped.
  for (const CString& name : names)
    for (auto& label : m_labels)
      if (label->GetName() == name) {
        m_selection.push_back(label.get());
        break;
      }
  // With nothing selected the controls keep their last content, while the handlers have no label
  // to write to.
  if (m_selection.empty()) return;
  // Setting the text of an edit field can raise its change handler, which marks the page changed.
  // The state on entry is remembered so that merely selecting labels does not count as an edit.
  const bool wasChanged = IsChanged();
  Chart2DLabel& ref = *m_selection.front();
  bool anchor = true, adjust = true, rotation = true, visible = true, offset = true, text = true, border = true,
       width = true, connected = true, fore = true, back = true;
  // Each flag stays true only while every selected label agrees with the first. A single label
  // agrees with itself, so all its values are shown.
  for (Chart2DLabel* label : m_selection) {
    anchor = anchor && label->GetAnchor() == ref.GetAnchor();
    adjust = adjust && label->GetAdjust() == ref.GetAdjust();
    rotation = rotation && RotationOf(*label) == RotationOf(ref);
    visible = visible && label->IsVisible() == ref.IsVisible();
    offset = offset && label->GetOffset() == ref.GetOffset();
    text = text && label->GetText() == ref.GetText();
    border = border && label->GetBorder().GetBorderType() == ref.GetBorder().GetBorderType();
    width = width && label->GetBorder().GetBorderWidth() == ref.GetBorder().GetBorderWidth();
    connected = connected && label->IsConnected() == ref.IsConnected();
    fore = fore && label->GetInterior().GetForegroundColor() == ref.GetInterior().GetForegroundColor();
    back = back && label->GetInterior().GetBackgroundColor() == ref.GetInterior().GetBackgroundColor();
  }
  // A null text stands for a property on which the selected labels differ.
  SelectText(*this, kLabelAnchor, anchor ? AnchorEnum::ToString(ref.GetAnchor()) : nullptr);
  SelectText(*this, kLabelAdjust, adjust ? TextAdjustEnum::ToString(ref.GetAdjust()) : nullptr);
  SelectText(*this, kLabelRotation,
             rotation ? RotationEnum::ToString(static_cast<RotationEnum::TextRotation>(RotationOf(ref))) : nullptr);
  SelectText(*this, kLabelBorder, border ? BorderTypeEnum::ToString(ref.GetBorder().GetBorderType()) : nullptr);
  SetCheck(*this, kLabelShow, visible ? (ref.IsVisible() ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  SetCheck(*this, kLabelConnected,
           connected ? (ref.IsConnected() ? BST_CHECKED : BST_UNCHECKED) : BST_INDETERMINATE);
  // Differing values leave the field empty. The change handlers return on empty text, so showing a
  // mixed selection does not overwrite the labels' separate values.
  SetItemText(*this, kLabelOffset, offset ? Format("%d", ref.GetOffset()) : CString());
  SetItemText(*this, kLabelWidth, width ? Format("%d", ref.GetBorder().GetBorderWidth()) : CString());
  SetItemText(*this, kLabelText, text ? ref.GetText() : CString());
  if (fore)
    OvPlot::SetPickerColor(m_text.get(), ref.GetInterior().GetForegroundColor(), "Automatic");
  else
    OvPlot::SetPickerColor(m_text.get(), 0xFFFFFFFFu, "No Color");
  // Differing colours get the "No Color" caption; a shared colour is shown with "Automatic" as the
  // caption passed along.
  if (back)
    OvPlot::SetPickerColor(m_background.get(), ref.GetInterior().GetBackgroundColor(), "Automatic");
  else
    OvPlot::SetPickerColor(m_background.get(), 0xFFFFFFFFu, "No Color");
  if (!wasChanged) Unchanged();
}

void LabelPage::OnTextChange() {
  const CString text = ItemText(*this, kLabelText);
  // An emptied field is a field being retyped, not a label without text.
  if (text.IsEmpty()) return;
  for (Chart2DLabel* label : m_selection) label->SetText(text);
  Changed();
}

void LabelPage::OnOffsetChange() {
  const CString text = ItemText(*this, kLabelOffset);
  // An empty field is either being retyped or showing a mixed selection; in both cases the labels
  // keep their offsets.
  if (text.IsEmpty()) return;
  int value = 0;
  // Text that is not a number leaves the offsets as they were.
  if (ParseInt(text, value))
    for (Chart2DLabel* label : m_selection) label->SetOffset(value);
  Changed();
}

void LabelPage::OnWidthChange() {
  const CString text = ItemText(*this, kLabelWidth);
  if (text.IsEmpty()) return;
  int value = 0;
  // As with the offset, only text that parses reaches the labels' borders.
  if (ParseInt(text, value))
    for (Chart2DLabel* label : m_selection) label->GetBorder().SetBorderWidth(value);
  Changed();
}

void LabelPage::OnAnchorChange() {
  const int value = AnchorEnum::FromString(ItemText(*this, kLabelAnchor));
  for (Chart2DLabel* label : m_selection) label->SetAnchor(value);
  Changed();
}

void LabelPage::OnAdjustChange() {
  const int value = TextAdjustEnum::FromString(ItemText(*this, kLabelAdjust));
  for (Chart2DLabel* label : m_selection) label->SetAdjust(value);
  Changed();
}

void LabelPage::OnRotationChange() {
  const int value = RotationEnum::FromString(ItemText(*this, kLabelRotation));
  for (Chart2DLabel* label : m_selection) label->SetRotation(value);
  Changed();
}

void LabelPage::OnBorderChange() {
  const int value = BorderTypeEnum::FromString(ItemText(*this, kLabelBorder));
  for (Chart2DLabel* label : m_selection) label->GetBorder().SetBorderType(value);
  Changed();
}

// The returned state is the one just set, and the callers write it to every selected label, so a
// mixed selection ends up uniform after one click.
bool LabelPage::ToggleBox(unsigned id) {
  auto* box = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
  if (box == nullptr) return false;
  // A mixed selection is first made one: unchecked.
  const bool on = box->GetCheck() == BST_UNCHECKED;
  box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  return on;
}

void LabelPage::OnShow() {
  const bool on = ToggleBox(kLabelShow);
  for (Chart2DLabel* label : m_selection) label->SetVisible(on);
  Changed();
}

void LabelPage::OnConnected() {
  const bool on = ToggleBox(kLabelConnected);
  for (Chart2DLabel* label : m_selection) label->SetConnected(on);
  Changed();
}

LRESULT LabelPage::OnColorChange(WPARAM, LPARAM id) {
  const unsigned from = static_cast<unsigned>(id);
  // Both pickers report to this one handler, and the control id in the message tells them apart.
  // Any other id is answered with 0, as not handled.
  if (from != kLabelTextColour && from != kLabelBackColour) return 0;
  CColourPickerXP* picker = from == kLabelTextColour ? m_text.get() : m_background.get();
  // The labels get the colour SetPickerColor returns, not the one read from the picker.
  const COLORREF colour = OvPlot::SetPickerColor(picker, picker->GetColor(), nullptr);
  for (Chart2DLabel* label : m_selection) {
    if (from == kLabelTextColour)
      label->GetInterior().SetForegroundColor(colour);
    else
      label->GetInterior().SetBackgroundColor(colour);
  }
  Changed();
  return 1;
}

void LabelPage::OnDelete() {
  std::vector<CString> removed;
  if (::OvMessageBox(this, LanguageString::Get(12446), nullptr, MB_YESNO) == IDYES) {
    // The loop runs over a copy because it erases from m_selection as it goes.
    const std::vector<Chart2DLabel*> selected = m_selection;
    for (Chart2DLabel* label : selected) {
      for (auto it = m_labels.begin(); it != m_labels.end(); ++it) {
        if ((*it)->GetName() != label->GetName()) continue;
        // The name is saved and the pointer taken out of the selection first, since erasing from
        // m_labels destroys the label. The erase also invalidates the iterator, so the inner loop
        // has to stop there.
        removed.push_back(label->GetName());
        m_selection.erase(std::find(m_selection.begin(), m_selection.end(), label));
        m_labels.erase(it);
        Changed();
        break;
      }
    }
  }
  // After a "no" the list is empty, so no names are passed for removal. The chart itself keeps the
  // deleted labels until apply.
  if (m_dialog != nullptr) m_dialog->RemoveLabelItems(removed);
}

BOOL LabelPage::OnApply() {
  if (!IsChanged() || m_chart == nullptr) return OvPropertyPage::OnApply();
  ChartLabels& labels = m_chart->GetChartLabels();
  std::vector<int> free;
  // Positions start at 1 and are collected from the highest down, so that a removal does not shift
  // those still to come. With labels 2 and 4 to remove, taking 4 first leaves 2 in place; the
  // other way round, the old 4 would have moved to 3.
  for (int n = labels.GetNumLabels(); n >= 1; --n) {
    Chart2DLabel label;
    if (labels.GetLabel(n, &label) && !ChartUtilities::IsYLabel()(label)) free.push_back(n);
  }
  if (m_imp != nullptr) {
    m_imp->RemoveLabelsByPosition(free);
  } else {
    for (int n : free) labels.RemoveLabel(n);
  }
  // This is used as a factor below, so it falls back to 1 when there is no plot object or it
  // reports no sets.
  const int sets = m_imp != nullptr && m_imp->SetsPerSeries() > 0 ? m_imp->SetsPerSeries() : 1;
  // The chart's labels are rebuilt in the order of the working copies. A label deleted on the page
  // is gone simply because it is not added again.
  for (const auto& work : m_labels) {
    Chart2DLabel label = labels.AddLabel(work->GetName(), true);
    label.CopyFrom(*work);
    label.SetVisible(work->IsVisible());
    label.SetText(work->GetText());
    label.SetUniqueName(work->GetUniqueName());
    // The attachment is read from the working copy and set again on the new label, by a pixel
    // position, a chart coordinate or a data point. Other attach types get no call here.
    switch (work->GetAttachType()) {
      case 0: {
        int x = 0, y = 0;
        work->GetAttachPixel(&x, &y);
        label.AttachToPixel(x, y);
        break;
      }
      case 1: {
        float x = 0, y = 0;
        work->GetAttachCoord(&x, &y);
        label.AttachToCoord(x, y);
        break;
      }
      case 2: {
        int set = 0, point = 0;
        work->GetAttachDataIndex(&set, &point);
        // The set number is turned into the first set of its group, counting from 1: with two sets
        // per series, 3 becomes (3 - 1) * 2 + 1 = 5. With one set per series it stays 3.
        label.AttachToPoint((set - 1) * sets + 1, point, 1);
        break;
      }
      default:
        break;
    }
  }
  return OvPropertyPage::OnApply();
}
