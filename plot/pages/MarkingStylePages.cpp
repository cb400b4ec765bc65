/*
 * Edits marking styles in a private copy of the whole style list, with one page for symbols and
 * one for column fills over a common base. The base keeps the selection as indexes from 0, and
 * Selected turns them into pointers into the copy, through which the handlers write. Refresh,
 * supplied by each page, shows what the selected records share and must not run on an empty
 * selection. OnApply does nothing of its own unless a handler has marked the page changed; it then
 * stores the selected records in the plot and has the plot apply them.
 */
#include "plot/pages/MarkingStylePages.h"

#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "plot/chart/ChartEnums.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/window/PlotWindowHelpers.h"

using namespace PlotPages;
using namespace PlotAreaPageIds;

namespace {

// With same false the colour argument is ignored, so callers may pass the first record's colour
// without checking that the others match.
void ShowColour(CColourPickerXP* picker, bool same, COLORREF colour) {
  if (same)
    OvPlot::SetPickerColor(picker, colour, "Automatic");
  else
    OvPlot::SetPickerColor(picker, 0xFFFFFFFFu, "No Color");
}

}  // namespace

// ---- base ---------------------------------------------------------------------------------

MarkingStylePageBase::MarkingStylePageBase(unsigned templateId, const std::vector<Style>& styles, Plot2DImp* imp)
    : PlotSettingsPropertyPage((OvRegisterPlotAreaPageTemplates(), templateId)), m_styles(styles), m_imp(imp),
      m_colour(std::make_unique<CColourPickerXP>()) {
  // Both kinds share one tab name, whatever their templates' captions.
  SetPageTitle("Marking Style");
}

// Defined where CColourPickerXP is complete, as the unique_ptr member needs it for deletion.
MarkingStylePageBase::~MarkingStylePageBase() = default;

// Indexes outside the copy are left out: with three records, the selection {0, 2, 5} gives records
// 0 and 2. The pointers lead into m_styles and hold only as long as that vector is not resized. An
// index given twice yields the same record twice, which does no harm to handlers that assign one
// value.
std::vector<MarkingStylePageBase::Style*> MarkingStylePageBase::Selected() {
  std::vector<Style*> out;
  for (int i : m_selection)
    if (i >= 0 && i < static_cast<int>(m_styles.size())) out.push_back(&m_styles[static_cast<size_t>(i)]);
  return out;
}

void MarkingStylePageBase::SetSelection(const std::vector<int>& markings) {
  m_selection = markings;
  // Before the window exists the selection is only stored, and OnInitDialog shows it later. The
  // test for an empty result guards Refresh, which takes the first record without asking.
  if (m_hWnd == nullptr || Selected().empty()) return;
  // Refresh may set the size field, whose EN_CHANGE marks the page as changed. The mark is taken
  // back unless there were edits before.
  const bool wasChanged = IsChanged();
  Refresh();
  if (!wasChanged) Unchanged();
}

BOOL MarkingStylePageBase::OnApply() {
  if (!IsChanged() || m_imp == nullptr) return OvPropertyPage::OnApply();
  for (int i : m_selection) {
    // Markings made after the dialog opened have no record in the copy.
    if (i < 0 || i >= static_cast<int>(m_styles.size()) || i >= m_imp->NumMarkingStyles()) continue;
    // The whole record is assigned, including the fields this page has no control for. Only
    // markings selected at this moment are written; a record edited earlier and then deselected
    // keeps its edit in the copy.
    m_imp->GetMarkingStyle(i) = m_styles[static_cast<size_t>(i)];
  }
  // Called once after the loop, when all selected records are in place.
  m_imp->ApplyMarkingStyles();
  return OvPropertyPage::OnApply();
}

// ---- symbol ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(MarkingStylePage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kShape, &MarkingStylePage::OnShapeChange)
  ON_EN_CHANGE(kSize, &MarkingStylePage::OnSizeChange)
  ON_MESSAGE(CPN_SELENDOK, &MarkingStylePage::OnColorChange)
END_MESSAGE_MAP()

MarkingStylePage::MarkingStylePage(const std::vector<Style>& styles, Plot2DImp* imp)
    : MarkingStylePageBase(kSymbolStylePage, styles, imp) {}

void MarkingStylePage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kSymbolColour, *m_colour);
}

BOOL MarkingStylePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  // Marked points always show their symbol.
  if (CWnd* show = GetDlgItem(kShowSymbols)) show->ShowWindow(SW_HIDE);
  // The list must be filled before Refresh, because SelectText searches its entries for the text.
  FillBox(*this, kShape, &ShapeEnum::GetString, 16);
  m_colour->SetStyle(1);
  if (!Selected().empty()) Refresh();
  // Undoes the mark that filling the size field leaves, so the page opens without pending changes.
  Unchanged();
  AddAnchor(12731, TOP_LEFT, TOP_RIGHT);
  return TRUE;
}

// Needs at least one selected record, which both callers check. Each flag compares all records
// with the first: for sizes 5, 5, 8 with one common shape, the shape is selected and the size
// field is left empty.
void MarkingStylePage::Refresh() {
  const std::vector<Style*> styles = Selected();
  const Style& ref = *styles.front();
  bool shape = true, size = true, colour = true;
  for (const Style* s : styles) {
    shape = shape && s->symbol == ref.symbol;
    size = size && s->size == ref.size;
    colour = colour && s->symbolColor == ref.symbolColor;
  }
  SelectText(*this, kShape, shape ? ShapeEnum::ToString(ref.symbol) : nullptr);
  ShowColour(m_colour.get(), colour, ref.symbolColor);
  SetItemText(*this, kSize, size ? Format("%d", ref.size) : CString());
}

void MarkingStylePage::OnShapeChange() {
  const int shape = ShapeEnum::FromString(ItemText(*this, kShape));
  for (Style* s : Selected()) s->symbol = shape;
  Changed();
}

void MarkingStylePage::OnSizeChange() {
  const CString text = ItemText(*this, kSize);
  // Refresh empties the field when the sizes differ. Returning here keeps those sizes apart until
  // a number is typed.
  if (text.IsEmpty()) return;
  int value = 0;
  if (ParseInt(text, value))
    for (Style* s : Selected()) s->size = value;
  Changed();
}

LRESULT MarkingStylePage::OnColorChange(WPARAM, LPARAM id) {
  // CPN_SELENDOK arrives without a filter on the control, so messages with another id are left
  // alone.
  if (static_cast<unsigned>(id) != kSymbolColour) return 0;
  const COLORREF colour = OvPlot::SetPickerColor(m_colour.get(), m_colour->GetColor(), nullptr);
  for (Style* s : Selected()) s->symbolColor = colour;
  Changed();
  return 1;
}

// ---- column ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(MarkingColumnStylePage, PlotSettingsPropertyPage)
  ON_CBN_SELCHANGE(kFillPattern, &MarkingColumnStylePage::OnPatternChange)
  ON_MESSAGE(CPN_SELENDOK, &MarkingColumnStylePage::OnColorChange)
END_MESSAGE_MAP()

MarkingColumnStylePage::MarkingColumnStylePage(const std::vector<Style>& styles, Plot2DImp* imp)
    : MarkingStylePageBase(kColumnStylePage, styles, imp) {}

void MarkingColumnStylePage::DoDataExchange(CDataExchange* dx) {
  PlotSettingsPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, kFillColour, *m_colour);
}

BOOL MarkingColumnStylePage::OnInitDialog() {
  PlotSettingsPropertyPage::OnInitDialog();
  FillBox(*this, kFillPattern, &FillPatternEnum::GetString, 17);
  m_colour->SetStyle(1);
  // An empty selection leaves the list without a choice; Refresh would otherwise read the front of
  // an empty vector.
  if (!Selected().empty()) Refresh();
  Unchanged();
  return TRUE;
}

// Relies on a selection that is not empty. Choosing the list entry by SetCurSel sends no
// CBN_SELCHANGE, so OnPatternChange does not run from here and differing patterns are kept.
void MarkingColumnStylePage::Refresh() {
  const std::vector<Style*> styles = Selected();
  const Style& ref = *styles.front();
  bool pattern = true, colour = true;
  for (const Style* s : styles) {
    pattern = pattern && s->fillPattern == ref.fillPattern;
    colour = colour && s->fillColor == ref.fillColor;
  }
  SelectText(*this, kFillPattern, pattern ? FillPatternEnum::ToString(ref.fillPattern) : nullptr);
  ShowColour(m_colour.get(), colour, ref.fillColor);
}

// Gives all selected records the one pattern, so a mixed selection becomes uniform; symbol fields
// in the same records are untouched.
void MarkingColumnStylePage::OnPatternChange() {
  const int pattern = FillPatternEnum::FromString(ItemText(*this, kFillPattern));
  for (Style* s : Selected()) s->fillPattern = pattern;
  Changed();
}

LRESULT MarkingColumnStylePage::OnColorChange(WPARAM, LPARAM id) {
  if (static_cast<unsigned>(id) != kFillColour) return 0;
  const COLORREF colour = OvPlot::SetPickerColor(m_colour.get(), m_colour->GetColor(), nullptr);
  for (Style* s : Selected()) s->fillColor = colour;
  Changed();
  return 1;
}
