#include "plot/pages/Axis3DPages.h"

#include <cerrno>
#include <cstdlib>

#include "platform/window/BasicControls.h"
#include "platform/window/FontDialog.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/grid/GridLayout.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotPageTemplates.h"
#include "plot/views/CompareDoubles.h"
#include "utilities/strings/OvString.h"

using namespace PlotPages;

namespace {

enum : unsigned { kMin = 12132, kMax = 12126, kShow = 12148, kTitle = 12101 };
enum : unsigned {
  kTrueType = 12701,
  kAnnotationSize = 12108,
  kAnnotationStroke = 12087,
  kAnnotationFont = 12009,
  kTitleSize = 12109,
  kTitleStroke = 12088,
  kTitleFont = 12034,
};
constexpr double kEpsilon = 1.1920928955078125e-7;

Chart* Chart3DOf(PlotInfo* info) {
  Chart* chart = ChartOf(info);
  return chart && chart->GetDimension() == 2 ? chart : nullptr;
}

Axis& Axis3D(Chart& chart, int axis) { return chart.GetChart3DArea().GetAxis(axis); }

// A whole base-10 number; an empty text counts as 0.
bool WholeNumber(const CString& text, int& value) {
  if (text.IsEmpty()) {
    value = 0;
    return true;
  }
  return ParseInt(text, value);
}

void SelectStroke(CWnd& page, unsigned id, int type) {
  if (auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(static_cast<int>(id)))) {
    const char* text = Font3DTypeEnum::ToString(type);
    box->SetCurSel(text ? box->FindStringExact(-1, text) : -1);
  }
}

}  // namespace

void SetAxis3DManip::operator()(PlotInfo* info) const {
  Chart* target = Chart3DOf(info);
  if (target == nullptr || m_work == nullptr) return;
  RepaintHold hold(target);
  for (int axis : {1, 2, 3}) {
    Axis& from = Axis3D(*m_work, axis);
    Axis& to = Axis3D(*target, axis);
    to.SetVisible(from.IsVisibleOf());
    if (m_copyRanges) {
      to.SetMin(from.GetMin());
      to.SetMax(from.GetMax());
    }
  }
}

void SetAxis3DFontManip::CopyFonts(Chart& work, Chart& target) {
  const bool trueType = work.GetUseTrueType();
  target.SetUseTrueType(trueType);
  Axis& from = Axis3D(work, 1);
  Axis& to = Axis3D(target, 1);
  to.SetTitleFontSize(from.GetTitleFontSize());
  to.SetAnnotationFontSize(from.GetAnnotationFontSize());
  if (trueType) {
    to.GetFont(1).CopyFrom(from.GetFont(1));
    to.GetFont(0).CopyFrom(from.GetFont(0));
  } else {
    to.SetTitleFont3DType(from.GetTitleFont3DType());
    to.SetAnnotationFont3DType(from.GetAnnotationFont3DType());
  }
}

void SetAxis3DFontManip::operator()(PlotInfo* info) const {
  Chart* target = Chart3DOf(info);
  if (target == nullptr || m_work == nullptr) return;
  RepaintHold hold(target);
  CopyFonts(*m_work, *target);
}

// ---- Axis3DGeneralPage ----

BEGIN_MESSAGE_MAP(Axis3DGeneralPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kMin, &Axis3DGeneralPage::OnMin)
  ON_EN_CHANGE(kMax, &Axis3DGeneralPage::OnMax)
  ON_BN_CLICKED(kShow, &Axis3DGeneralPage::OnShow)
  ON_EN_CHANGE(kTitle, &Axis3DGeneralPage::OnTitle)
END_MESSAGE_MAP()

Axis3DGeneralPage::Axis3DGeneralPage(Chart* plotChart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage(PlotPageIds::kAxis3DGeneralPage), m_chart(plotChart), m_work(work), m_grid(grid) {}

BOOL Axis3DGeneralPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  AddAnchor(kTitle, TOP_LEFT, TOP_RIGHT);
  SetAxis(m_axis);
  Unchanged();
  return TRUE;
}

void Axis3DGeneralPage::SetAxis(int axis) {
  m_axis = axis;
  if (m_hWnd == nullptr) return;
  const bool wasChanged = IsChanged();
  Axis& a = Axis3D(*m_work, m_axis);
  SetItemText(*this, kMin, Format("%.7g", a.GetMin()));
  SetItemText(*this, kMax, Format("%.7g", a.GetMax()));
  SetCheck(*this, kShow, a.IsVisibleOf() ? BST_CHECKED : BST_UNCHECKED);
  SetItemText(*this, kTitle, a.GetTitle());
  if (!wasChanged) Unchanged();
}

void Axis3DGeneralPage::OnMin() {
  double value = 0;
  if (!OvString::ToDouble(ItemText(*this, kMin), value)) return;
  Axis& a = Axis3D(*m_work, m_axis);
  if (CompareDoubles(a.GetMin(), value, kEpsilon) == 0) return;
  a.SetMin(value);
  Changed();
}

void Axis3DGeneralPage::OnMax() {
  double value = 0;
  if (!OvString::ToDouble(ItemText(*this, kMax), value)) return;
  Axis& a = Axis3D(*m_work, m_axis);
  if (CompareDoubles(a.GetMax(), value, kEpsilon) == 0) return;
  a.SetMax(value);
  Changed();
}

void Axis3DGeneralPage::OnShow() {
  Axis3D(*m_work, m_axis).SetVisible(IsChecked(*this, kShow));
  Changed();
}

void Axis3DGeneralPage::OnTitle() {
  Axis3D(*m_work, m_axis).SetTitle(ItemText(*this, kTitle));
  Changed();
}

BOOL Axis3DGeneralPage::OnApply() {
  if (IsChanged() && m_chart && m_chart->GetDimension() == 2)
    for (int axis : {1, 2, 3}) {
      Axis& from = Axis3D(*m_work, axis);
      Axis& to = Axis3D(*m_chart, axis);
      to.SetVisible(from.IsVisibleOf());
      to.SetMin(from.GetMin());
      to.SetMax(from.GetMax());
      to.SetTitle(from.GetTitle());
    }
  return OvPropertyPage::OnApply();
}

BOOL Axis3DGeneralPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetAxis3DManip(m_work, m_grid->IsLinked()));
  }
  return OvPropertyPage::OnApply();
}

// ---- Axis3DFontPage ----

BEGIN_MESSAGE_MAP(Axis3DFontPage, PlotSettingsPropertyPage)
  ON_EN_CHANGE(kAnnotationSize, &Axis3DFontPage::OnAnnotationSize)
  ON_EN_CHANGE(kTitleSize, &Axis3DFontPage::OnTitleSize)
  ON_CBN_SELCHANGE(kAnnotationStroke, &Axis3DFontPage::OnAnnotationStroke)
  ON_CBN_SELCHANGE(kTitleStroke, &Axis3DFontPage::OnTitleStroke)
  ON_BN_CLICKED(kAnnotationFont, &Axis3DFontPage::OnAnnotationFont)
  ON_BN_CLICKED(kTitleFont, &Axis3DFontPage::OnTitleFont)
  ON_BN_CLICKED(kTrueType, &Axis3DFontPage::OnTrueType)
END_MESSAGE_MAP()

Axis3DFontPage::Axis3DFontPage(Chart* plotChart, DummyChart* work, GridLayout* grid)
    : PlotSettingsPropertyPage(PlotPageIds::kAxis3DFontPage), m_chart(plotChart), m_work(work), m_grid(grid) {}

BOOL Axis3DFontPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  for (unsigned id : {kAnnotationStroke, kTitleStroke})
    if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
      box->ResetContent();
      for (int i = 0; i < Font3DTypeEnum::Count; ++i) box->AddString(Font3DTypeEnum::GetString(i));
    }
  Axis& x = Axis3D(*m_work, 1);
  SelectStroke(*this, kTitleStroke, x.GetTitleFont3DType());
  SelectStroke(*this, kAnnotationStroke, x.GetAnnotationFont3DType());
  SetItemText(*this, kTitleSize, Format("%d", x.GetTitleFontSize()));
  SetItemText(*this, kAnnotationSize, Format("%d", x.GetAnnotationFontSize()));
  const bool plotTrueType = m_chart ? m_chart->GetUseTrueType() : m_work->GetUseTrueType();
  EnableItem(*this, kAnnotationStroke, !plotTrueType);
  EnableItem(*this, kTitleStroke, !plotTrueType);
  SetCheck(*this, kTrueType, m_work->GetUseTrueType() ? BST_CHECKED : BST_UNCHECKED);
  Unchanged();
  return TRUE;
}

void Axis3DFontPage::OnAnnotationSize() {
  int size = 0;
  if (!WholeNumber(ItemText(*this, kAnnotationSize), size)) return;
  Axis3D(*m_work, 1).SetAnnotationFontSize(size);
  Changed();
}

void Axis3DFontPage::OnTitleSize() {
  int size = 0;
  if (!WholeNumber(ItemText(*this, kTitleSize), size)) return;
  Axis3D(*m_work, 1).SetTitleFontSize(size);
  Changed();
}

void Axis3DFontPage::OnAnnotationStroke() {
  Axis3D(*m_work, 1).SetAnnotationFont3DType(Font3DTypeEnum::FromString(ItemText(*this, kAnnotationStroke)));
  Changed();
}

void Axis3DFontPage::OnTitleStroke() {
  Axis3D(*m_work, 1).SetTitleFont3DType(Font3DTypeEnum::FromString(ItemText(*this, kTitleStroke)));
  Changed();
}

void Axis3DFontPage::ChooseFont(int kind) {
  Font& font = Axis3D(*m_work, 1).GetFont(kind);
  LOGFONT initial;
  font.GetLogFont(&initial);
  CFontDialog dialog(&initial, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
  if (dialog.DoModal() != IDOK) return;
  LOGFONT chosen;
  dialog.GetCurrentFont(&chosen);
  font.SetLogFont(chosen);
  Changed();
}

void Axis3DFontPage::OnAnnotationFont() { ChooseFont(0); }
void Axis3DFontPage::OnTitleFont() { ChooseFont(1); }

void Axis3DFontPage::OnTrueType() {
  const bool on = IsChecked(*this, kTrueType);
  m_work->SetUseTrueType(on);
  EnableItem(*this, kAnnotationStroke, !on);
  EnableItem(*this, kTitleStroke, !on);
  Changed();
}

BOOL Axis3DFontPage::OnApply() {
  if (IsChanged() && m_chart && m_chart->GetDimension() == 2) SetAxis3DFontManip::CopyFonts(*m_work, *m_chart);
  return OvPropertyPage::OnApply();
}

BOOL Axis3DFontPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    m_grid->ForEach(SetAxis3DFontManip(m_work));
  }
  return OvPropertyPage::OnApply();
}
