/*
 * Edits the levels and colours of a contour plot on a working chart, and switches contour lines
 * and mesh directly on the plot. Levels and styles count from 1 and list rows from 0, so row r
 * shows level r + 1 in the colour of style r + 1; there is one style more than there are rows. An
 * edit changes the working contour, then the legend texts, then the list that displays them. The
 * flag m_levelsChanged decides whether Apply replaces the levels too or only the colours, and
 * m_armed keeps fields written by the program from acting as user input.
 */
#include "plot/pages/ContourLevelPages.h"

#include <algorithm>

#include "guicomponents/ColourPickerXP.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "plot/chart/ChartMessages.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChart.h"
#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/Plot3DPageTemplates.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/PlotTrigContour.h"
#include "plot/views/CompareDoubles.h"
#include "plot/views/NamedColors.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"

using namespace PlotPages;
using namespace Plot3DPageIds;

namespace {

Contour& ContourOf(Chart& chart) { return chart.GetChart3DGroup().GetContour(); }

// Null for a missing plot info and for a plot that is not a Plot3D; the manipulators then leave
// that plot alone.
Plot3DImp* SurfaceOf(PlotInfo* info) {
  auto* plot = info ? dynamic_cast<Plot3D*>(info->GetPlot()) : nullptr;
  return plot ? plot->Imp() : nullptr;
}

bool IsMeshedOf(Plot3DImp& plot) { return plot.Chart3D()->GetChart3DGroup().GetElevation().IsMeshed(); }
void SetMeshedOf(Plot3DImp& plot, bool on) { plot.Chart3D()->GetChart3DGroup().GetElevation().SetMeshed(on); }
// A null plot gives false, since dynamic_cast of a null pointer is null.
bool IsTriangulated(Plot3DImp* plot) { return dynamic_cast<PlotTrigContourImp*>(plot) != nullptr; }

// The triangulated contour plot has no mesh to show.
void SetContourSwitches(Plot3DImp& plot, bool meshed, bool lines) {
  SetMeshedOf(plot, meshed && !IsTriangulated(&plot));
  plot.GetContour().SetContoured(lines);
}

// A count of zero or less gives an empty vector without calling InterpolateColors.
std::vector<COLORREF> Interpolated(COLORREF begin, COLORREF end, int count) {
  std::vector<unsigned long> out(static_cast<size_t>(std::max(count, 0)));
  if (count > 0) OvPlot::InterpolateColors(begin, end, out.data(), count);
  return std::vector<COLORREF>(out.begin(), out.end());
}

// A swatch of 16 x 16 pixels of one colour.
void AddSwatch(CImageList& images, COLORREF colour) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(16, 16, 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 16, 16, colour);
  // The bitmap must leave the device context before it goes to the image list, because GDI does
  // not allow a selected bitmap there. The list keeps its own copy, so the local bitmap may die
  // here.
  dc.SelectObject(old);
  images.Add(&bitmap, static_cast<CBitmap*>(nullptr));
}

}  // namespace

// Replaces the target's styles and levels as a whole, so counts may differ beforehand. Of each
// style only the colour is taken; the styles are appended in order, which keeps their match with
// the levels.
void CopyContour(DummyChart* work, Chart* target) {
  if (work == nullptr || target == nullptr) return;
  Contour& from = ContourOf(*work);
  Contour& to = ContourOf(*target);
  ContourStyles& toStyles = to.GetContourStyles();
  toStyles.RemoveAllStyles();
  const ContourStyles& fromStyles = from.GetContourStylesOf();
  for (int i = 1; i <= fromStyles.GetNumStyles(); ++i) toStyles.AddStyle(-1).SetColor(fromStyles.GetStyleOf(i).GetColor());
  to.ClearLevels();
  for (int i = 1; i <= from.GetNumLevels(); ++i) to.AddLevel(from.GetLevel(i));
}

void CopyContourLevelsManip::operator()(PlotInfo* info) const {
  Plot3DImp* plot = SurfaceOf(info);
  if (plot == nullptr) return;
  RepaintHold hold(plot->Chart3D());
  CopyContour(m_work, plot->Chart3D());
  // The levels now come from the dialog, so the plot is told that they are no longer its default
  // ones.
  plot->SetDefaultContourLevels(false);
  plot->SetContourColors(m_begin, m_end, false);
}

void SetContourColorsManip::operator()(PlotInfo* info) const {
  Plot3DImp* plot = SurfaceOf(info);
  if (plot == nullptr) return;
  RepaintHold hold(plot->Chart3D());
  ContourStyles& styles = plot->GetContour().GetContourStyles();
  // Colours are matched by position and stop at the shorter side: 5 colours on a plot with 8
  // styles recolour styles 1 to 5 and leave 6 to 8. The plot's levels are not touched.
  for (int i = 1; i <= styles.GetNumStyles() && i <= static_cast<int>(m_colours.size()); ++i)
    styles.GetStyle(i).SetColor(m_colours[static_cast<size_t>(i - 1)]);
  plot->SetContourColors(m_begin, m_end, false);
}

void SetContourDetails::operator()(PlotInfo* info) const {
  if (Plot3DImp* plot = SurfaceOf(info)) SetContourSwitches(*plot, m_meshed, m_lines);
}

// ---- ContourLevelColorsPage ----

BEGIN_MESSAGE_MAP(ContourLevelColorsPage, PlotSettingsPropertyPage)
  ON_NOTIFY(LVN_ITEMCHANGED, kLevelList, &ContourLevelColorsPage::OnLevelSelected)
  ON_MESSAGE(CPN_SELENDOK, &ContourLevelColorsPage::OnColorChange)
  ON_EN_CHANGE(kLevelMin, &ContourLevelColorsPage::OnRangeChange)
  ON_EN_CHANGE(kLevelMax, &ContourLevelColorsPage::OnRangeChange)
  ON_EN_CHANGE(kLevelCount, &ContourLevelColorsPage::OnLevelCountChange)
  ON_BN_CLICKED(kRemoveLevel, &ContourLevelColorsPage::OnRemoveLevel)
  ON_UPDATE_COMMAND_UI(kRemoveLevel, &ContourLevelColorsPage::OnUpdateRemoveLevel)
  ON_BN_CLICKED(kAddLevel, &ContourLevelColorsPage::OnAddLevel)
END_MESSAGE_MAP()

ContourLevelColorsPage::ContourLevelColorsPage(Chart* plotChart, DummyChart* work, Plot3DImp* plot, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlot3DPageTemplates(), kContourColorsPage)), m_chart(plotChart),
      m_work(work), m_plot(plot), m_grid(grid), m_colour(std::make_unique<CColourPickerXP>()),
      m_begin(std::make_unique<CColourPickerXP>()), m_end(std::make_unique<CColourPickerXP>()) {}

// Needs the complete CColourPickerXP, which the three unique_ptr members delete.
ContourLevelColorsPage::~ContourLevelColorsPage() = default;

void ContourLevelColorsPage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kLevelColour, *m_colour);
  DDX_Control(dx, kRampBegin, *m_begin);
  DDX_Control(dx, kRampEnd, *m_end);
  DDX_Control(dx, kLevelList, m_list);
}

BOOL ContourLevelColorsPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  m_colour->SetStyle(1);
  m_begin->SetStyle(1);
  m_end->SetStyle(1);
  // Without a working chart m_armed is not set here, and the handlers that would use the chart
  // return early.
  if (m_work == nullptr) return TRUE;
  // Level texts the program supplies belong to its own levels.
  if (m_work->GetChart3DLegend().HasLevelTexts())
    for (unsigned id : {kLevelMin, kLevelMax, kLevelCount, kAddLevel, kRemoveLevel, kNewLevel})
      EnableItem(*this, id, false);
  const Contour& contour = ContourOf(*m_work);
  const int n = contour.GetNumLevels();
  if (n >= 1) {
    SetItemText(*this, kLevelMin, Format("%g", contour.GetLevel(1)));
    SetItemText(*this, kLevelMax, Format("%g", contour.GetLevel(n)));
  }
  SetItemText(*this, kLevelCount, Format("%d", n));
  COLORREF begin = 0, end = 0;
  if (m_plot) m_plot->GetContourColors(begin, end);
  m_begin->SetColor(begin);
  m_end->SetColor(end);
  if (m_list.GetColumnCount() == 0) m_list.InsertColumn(0, "", LVCFMT_LEFT, 150);
  FillLevelList();
  Unchanged();
  m_levelsChanged = false;
  // Set last, because writing the fields above raises EN_CHANGE. Until then OnRangeChange and
  // OnLevelCountChange return at once and cannot rebuild the levels from half-filled fields.
  m_armed = true;
  return TRUE;
}

// Returns a copy, so the colours can be handed back to the contour while its styles are being
// rebuilt. m_work must not be null.
std::vector<COLORREF> ContourLevelColorsPage::StyleColours() const {
  std::vector<COLORREF> colours;
  const ContourStyles& styles = ContourOf(*m_work).GetContourStylesOf();
  for (int i = 1; i <= styles.GetNumStyles(); ++i) colours.push_back(styles.GetStyleOf(i).GetColor());
  return colours;
}

// Builds the swatches in style order, so the image index equals the row index. The last style has
// no row and gets no swatch. m_images is a member because the list control refers to the image
// list and does not copy it.
void ContourLevelColorsPage::UpdateLevelImages() {
  const ContourStyles& styles = ContourOf(*m_work).GetContourStylesOf();
  const int count = styles.GetNumStyles();
  m_images.DeleteImageList();
  m_images.Create(16, 16, ILC_COLOR24, count, 10);
  for (int i = 1; i < count; ++i) AddSwatch(m_images, styles.GetStyleOf(i).GetColor());
  m_list.SetImageList(&m_images, LVSIL_SMALL);
}

// Rebuilds all rows, which also drops the selection; EnableRemove at the end takes that into
// account. UpdateLegendLevels must run first when levels have changed, since the row texts are
// read from the working legend.
void ContourLevelColorsPage::FillLevelList() {
  if (m_list.m_hWnd == nullptr) return;
  m_list.DeleteAllItems();
  UpdateLevelImages();
  std::vector<CString> texts;
  m_work->GetChart3DLegend().GetLevelTexts(texts);
  // Four styles give three rows. A row beyond the available texts is still inserted, with an empty
  // text.
  const int rows = ContourOf(*m_work).GetContourStylesOf().GetNumStyles() - 1;
  for (int i = 0; i < rows; ++i)
    m_list.InsertItem(i, i < static_cast<int>(texts.size()) ? static_cast<const char*>(texts[static_cast<size_t>(i)]) : "",
                      i);
  EnableRemove();
}

// Writes the working levels as legend texts with four significant digits, so 0.123456 becomes
// "0.1235". If the plot's own legend supplies texts, they are left alone.
void ContourLevelColorsPage::UpdateLegendLevels() {
  if (m_chart && m_chart->GetChart3DLegend().HasLevelTexts()) return;
  std::vector<CString> texts;
  const Contour& contour = ContourOf(*m_work);
  for (int i = 1; i <= contour.GetNumLevels(); ++i) texts.push_back(Format("%.4g", contour.GetLevel(i)));
  m_work->GetChart3DLegend().SetLevelTexts(texts);
}

// Recolours every style along the ramp, so colours picked for single levels are replaced.
void ContourLevelColorsPage::SetRampColors(COLORREF begin, COLORREF end) {
  ContourStyles& styles = ContourOf(*m_work).GetContourStyles();
  const std::vector<COLORREF> colours = Interpolated(begin, end, styles.GetNumStyles());
  for (int i = 1; i <= styles.GetNumStyles(); ++i) styles.GetStyle(i).SetColor(colours[static_cast<size_t>(i - 1)]);
}

// Disarms the field while writing it. Otherwise OnLevelCountChange would take the new number as
// input and set the levels anew from the range, losing the level just added or removed by hand.
// The former state is restored, not simply set to true.
void ContourLevelColorsPage::ShowLevelCount() {
  const bool armed = m_armed;
  m_armed = false;
  SetItemText(*this, kLevelCount, Format("%d", m_list.GetItemCount()));
  m_armed = armed;
}

// At least two levels stay.
void ContourLevelColorsPage::EnableRemove() {
  // OnInitDialog disables the add button when the levels may not be edited, so its state serves as
  // that flag here.
  const bool editable = IsItemEnabled(*this, kAddLevel);
  EnableItem(*this, kRemoveLevel, editable && m_list.GetItemCount() >= 3 && m_list.GetSelIndex() >= 0);
}

// Has to use the same condition as EnableRemove, or the two would set the button differently.
void ContourLevelColorsPage::OnUpdateRemoveLevel(CCmdUI* cmdUI) {
  cmdUI->Enable(IsItemEnabled(*this, kAddLevel) && m_list.GetItemCount() >= 3 && m_list.GetSelIndex() >= 0);
}

void ContourLevelColorsPage::OnLevelSelected(NMHDR* hdr, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(hdr);
  // The notification also comes for lost selection and focus changes; only a row that becomes
  // selected loads its colour into the picker.
  if (m_work && change && ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))) {
    const ContourStyles& styles = ContourOf(*m_work).GetContourStylesOf();
    if (change->iItem >= 0 && change->iItem + 1 <= styles.GetNumStyles()) m_colour->SetColor(styles.GetStyleOf(change->iItem + 1).GetColor());
  }
  EnableRemove();
  if (result) *result = 0;
}

// Changes colours only and leaves m_levelsChanged alone, so Apply can keep the plot's levels.
// Either end of the ramp recolours all styles, whereas the level picker changes the selected row
// and redraws just that one, which keeps the selection.
LRESULT ContourLevelColorsPage::OnColorChange(WPARAM, LPARAM id) {
  if (m_work == nullptr) return 1;
  const auto control = static_cast<unsigned>(id);
  if (control == kRampBegin || control == kRampEnd) {
    SetRampColors(m_begin->GetColor(), m_end->GetColor());
    FillLevelList();
  } else if (control == kLevelColour) {
    const int row = m_list.GetSelIndex();
    // With no row selected nothing changes, so the page is not marked either.
    if (row < 0) return 1;
    const COLORREF colour = m_colour->GetColor();
    ContourOf(*m_work).GetContourStyles().GetStyle(row + 1).SetColor(colour);
    m_list.SetColorItem(row, nullptr, colour);
    m_list.RedrawItems(row, row);
  }
  Changed();
  return 1;
}

bool ContourLevelColorsPage::ReadRange(double& min, double& max) const {
  return OvString::ToDouble(ItemText(*this, kLevelMin), min) && OvString::ToDouble(ItemText(*this, kLevelMax), max);
}

void ContourLevelColorsPage::OnRangeChange() {
  if (!m_armed || m_work == nullptr) return;
  double min = 0, max = 0;
  // Half-typed numbers arrive here at each keystroke. They are ignored until both parse and the
  // maximum lies above the minimum; equal values are refused as well.
  if (!ReadRange(min, max) || !(max > min)) return;
  ContourOf(*m_work).SetLevelsAndColors(StyleColours(), min, max, -99);
  UpdateLegendLevels();
  FillLevelList();
  Changed();
  m_levelsChanged = true;
}

void ContourLevelColorsPage::OnLevelCountChange() {
  if (!m_armed || m_work == nullptr) return;
  int n = 0;
  double min = 0, max = 0;
  // Counts below 2 are ignored, so typing 12 passes over the leading 1 and acts on the 12.
  if (!ParseInt(ItemText(*this, kLevelCount), n) || n < 2 || !ReadRange(min, max)) return;
  Contour& contour = ContourOf(*m_work);
  // The colours must be fetched before the level count changes. Going from 5 levels to 8 takes a
  // fresh ramp of 8 colours, which replaces hand-picked ones; going from 8 to 5 passes on the
  // present colours.
  const std::vector<COLORREF> colours =
      contour.GetNumLevels() < n ? Interpolated(m_begin->GetColor(), m_end->GetColor(), n) : StyleColours();
  contour.SetNumLevels(n);
  contour.SetLevelsAndColors(colours, min, max, -99);
  UpdateLegendLevels();
  FillLevelList();
  Changed();
  m_levelsChanged = true;
}

// Adds the typed level to the working contour and gives it a style at the same position. Invalid
// text, a level already there and a level that AddLevel refuses with 0 all leave the contour
// unchanged.
void ContourLevelColorsPage::OnAddLevel() {
  auto* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kNewLevel)));
  if (edit == nullptr || m_work == nullptr) return;
  if (!OvPlot::CheckValidFloatField(this, edit, "Contour level must be a floating point value")) return;
  double value = 0;
  if (!OvString::ToDouble(ItemText(*this, kNewLevel), value)) return;
  Contour& contour = ContourOf(*m_work);
  ContourStyles& styles = contour.GetContourStyles();
  // Equal within 2^-23 to a level on either side is no new level.
  for (int i = 1; i <= contour.GetNumLevels(); ++i)
    if (CompareDoubles(value, contour.GetLevel(i), chartlayer::kLevelTolerance) == 0) return;
  const int p = contour.AddLevel(value);
  if (p == 0) return;
  COLORREF colour;
  // The style count here is still the one before insertion. With levels 1, 2, 3 and four styles,
  // position 4 takes the end colour, position 1 the begin colour, and position 2 the middle of
  // three colours from style 1 to style 2.
  if (p == styles.GetNumStyles())
    colour = m_end->GetColor();
  else if (p == 1)
    colour = m_begin->GetColor();
  else
    colour = Interpolated(styles.GetStyle(p - 1).GetColor(), styles.GetStyle(p).GetColor(), 3)[1];
  styles.AddStyle(p).SetColor(colour);
  UpdateLegendLevels();
  FillLevelList();
  m_levelsChanged = true;
  ShowLevelCount();
  Changed();
}

void ContourLevelColorsPage::OnRemoveLevel() {
  const int row = m_list.GetSelIndex();
  if (row < 0 || m_list.GetItemCount() < 3 || m_work == nullptr) return;
  Contour& contour = ContourOf(*m_work);
  // Style and level leave together under the same number, which keeps the rows matched with both.
  contour.GetContourStyles().RemoveStyle(row + 1);
  contour.RemoveLevel(row + 1);
  // The texts follow at once, so the list never shows a removed level's.
  UpdateLegendLevels();
  FillLevelList();
  m_levelsChanged = true;
  ShowLevelCount();
  Changed();
}

// Checks minimum, maximum and count in turn and stops at the first invalid one. A field whose
// control is missing counts as valid.
bool ContourLevelColorsPage::CheckLevelFields() {
  const CString caption = LanguageString::Get(12253);
  auto* min = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kLevelMin)));
  auto* max = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kLevelMax)));
  auto* count = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kLevelCount)));
  if (min && !OvPlot::CheckValidFloatField(this, min, caption)) return false;
  if (max && !OvPlot::CheckValidFloatField(this, max, LanguageString::Get(12254))) return false;
  if (count && !OvPlot::CheckValidIntField(this, count, LanguageString::Get(12255), false)) return false;
  return true;
}

BOOL ContourLevelColorsPage::OnApply() {
  if (IsChanged() && m_chart && m_work && m_plot) {
    const COLORREF begin = m_begin->GetColor(), end = m_end->GetColor();
    if (m_levelsChanged) {
      // Returning FALSE stops the apply. m_levelsChanged stays set, so the next attempt checks and
      // copies the levels again.
      if (!CheckLevelFields()) return FALSE;
      m_plot->SetContourColors(begin, end, true);
      // Runs after the call with true, so whatever styles and levels that call leaves are replaced
      // by those of the working chart.
      CopyContour(m_work, m_chart);
      m_plot->SetDefaultContourLevels(false);
      m_plot->SetContourColors(begin, end, false);
      if (m_plot->IsUseContourLabels()) m_plot->UpdateContourLabels();
    } else {
      // Only colours: the plot keeps its levels and takes the styles.
      ContourStyles& live = ContourOf(*m_chart).GetContourStyles();
      ContourStyles& work = ContourOf(*m_work).GetContourStyles();
      live.RemoveAllStyles();
      for (int i = 1; i <= work.GetNumStyles(); ++i) {
        ContourStyle& style = live.AddStyle(-1);
        style.SetColor(work.GetStyle(i).GetColor());
        // Line attributes are carried over too, because the plot's own styles have just been
        // removed.
        style.GetLine().CopyFrom(work.GetStyle(i).GetLine());
      }
      m_plot->SetContourColors(begin, end, false);
    }
    m_levelsChanged = false;
  }
  return OvPropertyPage::OnApply();
}

// Changed levels are copied whole to the grid's plots; after a pure colour change each plot keeps
// its own levels and gets the colours by position.
BOOL ContourLevelColorsPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    const COLORREF begin = m_begin->GetColor(), end = m_end->GetColor();
    if (m_levelsChanged) {
      if (!CheckLevelFields()) return FALSE;
      m_grid->ForEach(CopyContourLevelsManip(begin, end, m_work));
    } else {
      m_grid->ForEach(SetContourColorsManip(begin, end, StyleColours()));
    }
    m_levelsChanged = false;
  }
  return OvPropertyPage::OnApply();
}

// ---- ContourLevelsPage ----

BEGIN_MESSAGE_MAP(ContourLevelsPage, PlotSettingsPropertyPage)
  ON_BN_CLICKED(kShowContourLines, &ContourLevelsPage::OnSwitchClicked)
  ON_BN_CLICKED(kShowMesh, &ContourLevelsPage::OnSwitchClicked)
END_MESSAGE_MAP()

ContourLevelsPage::ContourLevelsPage(Plot3DImp* plot, GridLayout* grid)
    : PlotSettingsPropertyPage((OvRegisterPlot3DPageTemplates(), kContourOptionsPage)), m_plot(plot), m_grid(grid) {}

// Reads the switches from the plot itself, as this page has no working chart. For a triangulated
// plot the mesh box is disabled and shown unchecked.
BOOL ContourLevelsPage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  if (m_plot) {
    SetCheck(*this, kShowContourLines, m_plot->GetContour().IsContoured() ? BST_CHECKED : BST_UNCHECKED);
    const bool triangulated = IsTriangulated(m_plot);
    EnableItem(*this, kShowMesh, !triangulated);
    SetCheck(*this, kShowMesh, !triangulated && IsMeshedOf(*m_plot) ? BST_CHECKED : BST_UNCHECKED);
  }
  Unchanged();
  return TRUE;
}

// Only marks the page; the boxes are read when the change is applied.
void ContourLevelsPage::OnSwitchClicked() { Changed(); }

BOOL ContourLevelsPage::OnApply() {
  if (IsChanged() && m_plot)
    SetContourSwitches(*m_plot, IsChecked(*this, kShowMesh), IsChecked(*this, kShowContourLines));
  return OvPropertyPage::OnApply();
}

BOOL ContourLevelsPage::OnApplyToAll() {
  if (IsChanged()) {
    if (m_grid == nullptr) return OnApply();
    // The boxes are read once and sent to all plots. SetContourSwitches still turns the mesh off
    // for triangulated ones, even if the box is checked.
    m_grid->ForEach(SetContourDetails(IsChecked(*this, kShowMesh), IsChecked(*this, kShowContourLines)));
  }
  return OvPropertyPage::OnApply();
}
