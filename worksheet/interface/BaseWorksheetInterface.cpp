/*
 * Keeps a table's size, column and row sizes and layered cell definitions, and passes each visible
 * change to an attached window. Calls that need the window go through small forwarding methods
 * that do nothing while m_window is null, so the same setters serve a table before it is shown.
 * Structural changes shift definitions, sizes and kept texts together, then recompute the cached
 * totals and reset the window. An attribute set for a column, a row or the whole table is wrapped
 * in a setter object and applied to the narrower definitions that would otherwise hide it. Texts
 * live in subclasses and are reached through GetData and UpdateValue.
 */
#include "worksheet/interface/BaseWorksheetInterface.h"

#include <cctype>
#include <utility>

#include "platform/classlib/CMenu.h"
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "worksheet/model/ComboSettings.h"
#include "worksheet/window/VirtualWorksheet.h"

// Carries one attribute change through the levels of definitions.
class AttributeSetter {
public:
  virtual ~AttributeSetter() = default;
  virtual void Apply(FieldDef& def) const = 0;
};

namespace {

// Adapts a lambda to the virtual AttributeSetter, so the SetAttributeFor... methods can stay
// ordinary members and the header needs only a forward declaration.
template <class F>
class LambdaSetter final : public AttributeSetter {
public:
  explicit LambdaSetter(F f) : m_f(std::move(f)) {}
  void Apply(FieldDef& def) const override { m_f(def); }

private:
  F m_f;
};

// Deduces F, since a lambda's type has no name to write. The returned temporary lives to the end
// of the calling expression, long enough for a method taking it by reference.
template <class F>
LambdaSetter<F> MakeSetter(F f) {
  return LambdaSetter<F>(std::move(f));
}

constexpr int kHeaderWidth = 30;
constexpr int kDefaultColumnWidth = 60;

// Height plus external leading of the interface font, plus 4, as the main
// window's device context measures it.
int MeasuredRowHeight() {
  // The window's own device context is measured, so the result follows the font as that window
  // would draw it.
  CClientDC dc(AfxGetMainWnd());
  CFont* font = CFont::FromHandle(StandardFont::GetFont(StandardFont::Message));
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  TEXTMETRIC metrics{};
  const bool measured = dc.GetTextMetrics(&metrics) != FALSE;
  // The previous font goes back before dc is destroyed; a device context must not be released with
  // a foreign object still selected.
  if (old) dc.SelectObject(old);
  // A font 13 high with no external leading gives 13 + 0 + 4 = 17; when the metrics cannot be
  // read, 20 is used.
  return measured ? static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading) + 4 : 20;
}

// Empty text counts as blank. The cast to unsigned char is needed because isspace is undefined for
// negative values, which plain char yields for characters above 127.
bool IsBlankText(const CString& text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::isspace(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

}  // namespace

// The table starts with 0 columns and 0 rows. Column 0, the header, gets its own stored width of
// 30, while the other columns follow the default of 60. A null caption takes the resource text, or
// "Spreadsheet" if that cannot be loaded; an empty caption stays empty.
BaseWorksheetInterface::BaseWorksheetInterface(const char* caption)
    : m_colWidths(std::make_unique<DimensionArray>()), m_rowHeights(std::make_unique<DimensionArray>()),
      m_cellDefs(this) {
  m_colWidths->SetDefaultSize(kDefaultColumnWidth);
  m_colWidths->SetSize(0, kHeaderWidth);
  m_rowHeights->SetDefaultSize(MeasuredRowHeight());
  if (caption != nullptr) {
    m_caption = caption;
  } else {
    CString text;
    m_caption = text.LoadString(22028) ? text : CString("Spreadsheet");
  }
}

// The flag is set first, so that anything called during teardown can ask IsDestructing. The window
// is told to forget the interface before the members go; an owned window is the last member
// declared and is therefore destroyed first, while the definitions still exist.
BaseWorksheetInterface::~BaseWorksheetInterface() {
  m_destructing = true;
  if (m_window != nullptr) m_window->InterfaceDestroyed();
  m_window = nullptr;
}

// ---- window link ----

WorksheetWindowLink* BaseWorksheetInterface::ShowSpreadsheet(CWnd* parent) {
  // A second call returns the window already attached and ignores parent.
  if (m_window != nullptr) return m_window;
  auto window = std::make_unique<VirtualWorksheet>(parent, this);
  CRect area(0, 0, 100, 100);
  if (parent != nullptr && parent->GetSafeHwnd() != nullptr) parent->GetClientRect(&area);
  // On failure the local pointer destroys the window on return, so a link made during creation has
  // to be cleared or it would dangle.
  if (!window->CreateWorksheet(parent, this, area, 1)) {
    // The interface stays usable without a window.
    m_window = nullptr;
    return nullptr;
  }
  // Nothing here assigns m_window: the return value relies on the link having been made while the
  // window was created.
  m_ownedWindow = std::move(window);
  return m_window;
}

void BaseWorksheetInterface::ReleaseOwnedWindow() {
  // Ownership moves to a local first, so a nested call made while the window goes finds nothing
  // left to release.
  std::unique_ptr<WorksheetWindowLink> owned = std::move(m_ownedWindow);
  if (owned == nullptr) return;
  // Another window may be attached by now; its link is then left alone and only the owned one is
  // destroyed.
  if (m_window == owned.get()) {
    m_window->InterfaceDestroyed();
    m_window = nullptr;
    m_worksheet = nullptr;
  }
  owned.reset();
}

void BaseWorksheetInterface::ResetOff() {
  if (m_window) m_window->ResetOff();
}

void BaseWorksheetInterface::ResetOn() {
  if (m_window) m_window->ResetOn();
}

void BaseWorksheetInterface::ResetWorksheetWindow() {
  if (m_window) m_window->ResetWorksheet();
}

void BaseWorksheetInterface::RedrawCell(int col, int row) {
  if (m_window) m_window->UpdateCell(col, row);
}

// With a window the cell is written even when a coordinate is negative; the false result then says
// that no cell is active. The cell pointer may be null when only the answer matters.
bool BaseWorksheetInterface::GetActiveCell(CPoint* cell) const {
  if (m_window != nullptr) {
    const CPoint active = m_window->GetActiveCell();
    if (cell != nullptr) *cell = active;
    return active.x >= 0 && active.y >= 0;
  }
  if (cell != nullptr) {
    cell->x = 1;
    cell->y = 1;
  }
  return false;
}

void BaseWorksheetInterface::SetActiveCell(int col, int row) {
  if (m_window) m_window->SetActiveCell(col, row);
}

void BaseWorksheetInterface::MakeVisible(int col, int row) {
  if (m_window) m_window->MakeVisible(col, row);
}

const SelectionData* BaseWorksheetInterface::GetSelection(int region) const {
  return m_window ? m_window->GetSelection(region) : nullptr;
}

int BaseWorksheetInterface::SizeSelectionRegions() const { return m_window ? m_window->SizeSelectionRegions() : 0; }

void BaseWorksheetInterface::SetSelection(const CPoint* from, const CPoint* to, int region) {
  if (m_window) m_window->SetSelection(from, to, region);
}

// ---- structure ----

void BaseWorksheetInterface::RecomputeTotalWidth() {
  // Columns without a stored width count at the default; the + 1 is for header column 0. With only
  // the header's 30 stored and 4 columns: 30 + (4 + 1 - 1) * 60 = 270.
  m_totalWidth = m_colWidths->GetStoredTotal() +
                 static_cast<long>(m_cols + 1 - m_colWidths->GetNumFieldDefs()) * m_colWidths->GetDefaultSize();
}

void BaseWorksheetInterface::RecomputeTotalHeight() {
  m_totalHeight = m_rowHeights->GetStoredTotal() +
                  static_cast<long>(m_rows + 1 - m_rowHeights->GetNumFieldDefs()) * m_rowHeights->GetDefaultSize();
}

// With a created window the change goes through the add and delete methods, so definitions, sizes
// and kept texts follow and overrides take part. Going from 5 to 3 columns calls DeleteColumn(4,
// 2), and from 3 to 5 AddColumn(4, 2). Otherwise only the counts and totals change, and
// definitions prepared beforehand stay as they are. Negative sizes are ignored.
void BaseWorksheetInterface::SetSize(int cols, int rows) {
  if (cols < 0 || rows < 0) return;
  if (HasCreatedWindow()) {
    // The reset calls made by the steps below fall between ResetOff and ResetOn.
    ResetOff();
    if (cols < m_cols) DeleteColumn(cols + 1, m_cols - cols);
    else if (cols > m_cols) AddColumn(m_cols + 1, cols - m_cols);
    if (rows < m_rows) DeleteRow(rows + 1, m_rows - rows);
    else if (rows > m_rows) AddRow(m_rows + 1, rows - m_rows);
    ResetOn();
    return;
  }
  m_cols = cols;
  m_rows = rows;
  RecomputeTotalWidth();
  RecomputeTotalHeight();
}

void BaseWorksheetInterface::AddColumn(int first, int n) {
  if (n <= 0) return;
  // Out of range positions are moved into 1 to m_cols + 1, where the upper end appends. Header
  // column 0 is therefore never shifted.
  if (first < 1) first = 1;
  if (first > m_cols + 1) first = m_cols + 1;
  // All four stores are indexed by column and must shift by the same first and n, or widths,
  // definitions and texts would drift apart.
  m_colDefs.Expand(first, n);
  m_colWidths->Expand(first, n);
  m_cellDefs.AddColumn(first, n);
  m_keptData.AddColumn(first, n);
  m_cols += n;
  // The total reads m_cols, so it is recomputed only after the count has changed.
  RecomputeTotalWidth();
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::AddRow(int first, int n) {
  if (n <= 0) return;
  if (first < 1) first = 1;
  if (first > m_rows + 1) first = m_rows + 1;
  m_rowDefs.Expand(first, n);
  m_rowHeights->Expand(first, n);
  m_cellDefs.AddRow(first, n);
  m_keptData.AddRow(first, n);
  m_rows += n;
  RecomputeTotalHeight();
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::DeleteColumn(int first, int n) {
  // Unlike AddColumn, a first column outside the table is refused rather than moved into range;
  // only the count is cut to what remains.
  if (n <= 0 || first > m_cols || first < 1) return;
  if (n > m_cols - first + 1) n = m_cols - first + 1;
  // The last columns are never all deleted this way.
  if (n == m_cols) return;
  m_colDefs.Contract(first, n);
  m_colWidths->Contract(first, n);
  m_cellDefs.DeleteColumn(first, n);
  m_keptData.DeleteColumn(first, n);
  m_cols -= n;
  RecomputeTotalWidth();
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::DeleteRow(int first, int n) {
  if (n <= 0 || first > m_rows || first < 1) return;
  // With 10 rows, first 8 and n 5 leave n = 10 - 8 + 1 = 3. Unlike columns, all rows may go,
  // leaving 0.
  if (n > m_rows - first + 1) n = m_rows - first + 1;
  m_rowDefs.Contract(first, n);
  m_rowHeights->Contract(first, n);
  m_cellDefs.DeleteRow(first, n);
  m_keptData.DeleteRow(first, n);
  m_rows -= n;
  RecomputeTotalHeight();
  ResetWorksheetWindow();
}

// Definitions of cells, columns and rows are dropped and the table shrinks to one empty cell. The
// default definition survives except for its combo entries, and stored widths and heights are not
// reset here.
void BaseWorksheetInterface::ClearSpreadsheet() {
  ResetOff();
  if (m_defaultDef.GetType() == FieldDef::ComboField) m_defaultDef.ClearComboSetting();
  m_cellDefs.Reset();
  m_colDefs.Reset();
  m_rowDefs.Reset();
  ResetWorksheetWindow();
  SetSize(1, 1);
  // SetSize is virtual, so the size is checked again before cell (1, 1) is written.
  if (m_rows >= 1 && m_cols >= 1) {
    UpdateValue(1, 1, "");
    RedrawCell(1, 1);
  }
  ResetOn();
}

// Index 0, the header, is valid; a column outside the table has width 0.
int BaseWorksheetInterface::GetColWidth(int col) const {
  return col < 0 || col > m_cols ? 0 : m_colWidths->GetSize(col);
}

int BaseWorksheetInterface::GetRowHeight(int row) const {
  return row < 0 || row > m_rows ? 0 : m_rowHeights->GetSize(row);
}

// A width stored for one column changes the cached total, so it is recomputed before the window
// lays itself out again.
void BaseWorksheetInterface::SetColumnWidth(int col, int width) {
  m_colWidths->SetSize(col, width);
  RecomputeTotalWidth();
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::SetRowHeight(int row, int height) {
  m_rowHeights->SetSize(row, height);
  RecomputeTotalHeight();
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::SetDefaultColumnWidth(int width) {
  m_colWidths->SetDefaultSize(width);
  RecomputeTotalWidth();
}

void BaseWorksheetInterface::SetDefaultRowHeight(int height) {
  m_rowHeights->SetDefaultSize(height);
  RecomputeTotalHeight();
}

void BaseWorksheetInterface::SetLockedRows(int rows) {
  m_lockedRows = rows;
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::SetLockedCols(int cols) {
  m_lockedCols = cols;
  ResetWorksheetWindow();
}

// ---- cell values ----

void BaseWorksheetInterface::SetCellValue(int col, int row, const char* text) {
  if (col < 0 || col > m_cols || row < 0 || row > m_rows) return;
  UpdateValue(col, row, text);
  RedrawCell(col, row);
}

// A change made by the user is offered to UserChangedData, which may refuse it; the cell is
// redrawn only when that returns true. SetCellValue stores directly and always redraws. Both
// accept index 0, the header cells.
void BaseWorksheetInterface::UserSetCellValue(int col, int row, const char* text) {
  if (col < 0 || col > m_cols || row < 0 || row > m_rows) return;
  if (UserChangedData(col, row, text)) RedrawCell(col, row);
}

// -1 stands for the first or last column. An empty range, as in a table without columns, counts as
// blank.
bool BaseWorksheetInterface::IsBlankRow(int row, int first, int last) {
  if (first == -1) first = 1;
  if (last == -1) last = m_cols;
  for (int c = first; c <= last; ++c)
    if (!IsBlankText(GetData(c, row))) return false;
  return true;
}

bool BaseWorksheetInterface::IsBlankColumn(int col, int first, int last) {
  if (first == -1) first = 1;
  if (last == -1) last = m_rows;
  for (int r = first; r <= last; ++r)
    if (!IsBlankText(GetData(col, r))) return false;
  return true;
}

// The base knows no data cell and leaves both outputs untouched.
bool BaseWorksheetInterface::GetFirstDataCell(int*, int*) const { return false; }

// ---- cell definitions ----

const FieldDef* BaseWorksheetInterface::GetDynamicFieldDef(int, int, int&) const {
  // Static because the caller receives a pointer to it after the call has returned.
  static const FieldDef defaultDef;
  return &defaultDef;
}

const FieldDef* BaseWorksheetInterface::GetFieldDef(int col, int row, bool dynamic) const {
  // The first level that has a definition supplies all of it; attributes are not merged across
  // levels. A cell definition that differs from its row only in colour still hides the row's font.
  const FieldDef* def = m_cellDefs.GetField(col, row);
  if (def == nullptr) def = m_rowDefs.GetField(row);
  if (def == nullptr) def = m_colDefs.GetField(col);
  if (def == nullptr) def = &m_defaultDef;
  if (!dynamic || def->GetType() != FieldDef::DynamicField) return def;
  // Passed by reference, so an override can change which flags MixIn receives.
  int flags = 0xFD;
  const FieldDef* computed = GetDynamicFieldDef(col, row, flags);
  // Shared by all interfaces: valid until the next dynamic resolution.
  static FieldDef resolved;
  // The stored definition is copied, not altered, so it stays dynamic and is computed afresh at
  // the next lookup. Copying after the callback keeps a dynamic lookup made inside an override
  // from spoiling the copy.
  resolved = *def;
  resolved.MixIn(computed, flags);
  return &resolved;
}

unsigned long BaseWorksheetInterface::GetFieldColor(int col, int row) const {
  return GetFieldDef(col, row, true)->GetColor();
}

unsigned long BaseWorksheetInterface::GetFieldTextColor(int col, int row) const {
  return GetFieldDef(col, row, true)->GetTextColor();
}

const ComboSettings* BaseWorksheetInterface::GetComboSettings(int col, int row) const {
  return GetFieldDef(col, row, true)->GetComboSettings();
}

// Each use defines one cell-level setter. The cell gets a definition of its own if it has none,
// and from then on that one hides later lookups at row and column level.
#define OZ_CELL_SETTER(Name, Type, Statement)                     \
  void BaseWorksheetInterface::Name(int col, int row, Type value) { \
    FieldDef* def = m_cellDefs.GetOrCreateField(col, row);          \
    Statement;                                                      \
    ResetWorksheetWindow();                                         \
  }

OZ_CELL_SETTER(SetFieldType, FieldDef::FieldType, *def = value)
OZ_CELL_SETTER(SetFieldFont, StandardFont::FontType, *def = value)
OZ_CELL_SETTER(SetFieldAdjustment, FieldDef::Adjustments, *def = value)
OZ_CELL_SETTER(SetFieldColor, unsigned long, def->SetColor(value))
OZ_CELL_SETTER(SetFieldTextColor, unsigned long, def->SetTextColor(value))
OZ_CELL_SETTER(SetFieldHorizontalLineStyle, StandardPen::PenStyle, def->SetHorizontalLineStyle(value))
OZ_CELL_SETTER(SetFieldVerticalLineStyle, StandardPen::PenStyle, def->SetVerticalLineStyle(value))
OZ_CELL_SETTER(SetFieldMarked, bool, def->SetMarked(value))
#undef OZ_CELL_SETTER

void BaseWorksheetInterface::SetFieldComboSettings(int col, int row, const ComboSettings* combo) {
  // Null is ignored before GetOrCreateField runs, so no empty definition is left behind.
  if (combo == nullptr) return;
  *m_cellDefs.GetOrCreateField(col, row) = *combo;
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::AddFieldComboSetting(int col, int row, const char* text) {
  m_cellDefs.GetOrCreateField(col, row)->AddComboSetting(text);
}

void BaseWorksheetInterface::ReserveFieldComboSettings(int col, int row, int count, int length) {
  m_cellDefs.GetOrCreateField(col, row)->ReserveSettings(count, length);
}

void BaseWorksheetInterface::ClearFieldComboSetting(int col, int row) {
  // GetField rather than GetOrCreateField: clearing must not give the cell a definition it did not
  // have.
  FieldDef* def = m_cellDefs.GetField(col, row);
  if (def == nullptr) return;
  def->ClearComboSetting();
  // Definitions may exist for cells outside the current size; only a cell inside the table has its
  // text emptied.
  if (col >= 0 && col <= m_cols && row >= 0 && row <= m_rows) {
    UpdateValue(col, row, "");
    RedrawCell(col, row);
  }
}

// Only the cell's own definition goes; the cell then shows its row's definition, else its
// column's, else the default.
void BaseWorksheetInterface::ResetFieldToDefaults(int col, int row) {
  m_cellDefs.RemoveSetting(col, row);
  ResetWorksheetWindow();
}

// A new column definition starts as a copy of the default, so attributes not being set keep their
// default values.
FieldDef* BaseWorksheetInterface::ColumnDefOrNew(int col) {
  FieldDef* def = m_colDefs.GetField(col);
  return def ? def : m_colDefs.AddField(col, &m_defaultDef);
}

FieldDef* BaseWorksheetInterface::RowDefOrNew(int row) {
  FieldDef* def = m_rowDefs.GetField(row);
  return def ? def : m_rowDefs.AddField(row, &m_defaultDef);
}

// Works out the column's new definition, then visits each row, because row and cell definitions
// outrank the column's. Where a row has its own definition, the change must be put into the cell.
// If row 5 has its own font and column 3 is given a colour, cell (3, 5) gets a definition with the
// row's font and the new colour.
void BaseWorksheetInterface::SetAttributeForColumn(int col, const AttributeSetter& setter) {
  const FieldDef* own = m_colDefs.GetField(col);
  FieldDef newDef(own ? own : &m_defaultDef);
  setter.Apply(newDef);
  for (int i = 1; i <= m_rows; ++i) {
    FieldDef* cell = m_cellDefs.GetField(col, i);
    if (m_rowDefs.GetField(i) != nullptr) {
      if (cell == nullptr) {
        // Looked up without dynamic resolution, so a dynamic row definition is copied as dynamic
        // and not frozen at its present result.
        const FieldDef seed(*GetFieldDef(col, i, false));
        cell = m_cellDefs.AddField(col, i, &seed);
      }
      setter.Apply(*cell);
    } else if (cell != nullptr) {
      setter.Apply(*cell);
      // With no row definition in between, a cell equal to the column's new definition would look
      // the same without its own, so it is removed.
      if (*cell == newDef) m_cellDefs.RemoveSetting(col, i);
    }
  }
  *ColumnDefOrNew(col) = newDef;
}

// The new row definition will outrank the columns'. Where a column has its own, the cell is
// therefore given a copy of what it uses now plus the change; otherwise the column's other
// attributes would vanish in this row.
void BaseWorksheetInterface::SetAttributeForRow(int row, const AttributeSetter& setter) {
  const FieldDef* own = m_rowDefs.GetField(row);
  FieldDef newDef(own ? own : &m_defaultDef);
  setter.Apply(newDef);
  for (int i = 1; i <= m_cols; ++i) {
    FieldDef* cell = m_cellDefs.GetField(i, row);
    if (m_colDefs.GetField(i) != nullptr) {
      if (cell == nullptr) {
        const FieldDef seed(*GetFieldDef(i, row, false));
        cell = m_cellDefs.AddField(i, row, &seed);
      }
      setter.Apply(*cell);
    } else if (cell != nullptr) {
      setter.Apply(*cell);
      // Without its own definition the cell falls back to the row's, which is equal, so the entry
      // is redundant.
      if (*cell == newDef) m_cellDefs.RemoveSetting(i, row);
    }
  }
  *RowDefOrNew(row) = newDef;
}

void BaseWorksheetInterface::SetAttributeForAll(const AttributeSetter& setter) {
  // The default changes first, since the row and column definitions below are compared with its
  // new value.
  setter.Apply(m_defaultDef);
  for (int r = 1; r <= m_rows; ++r) {
    if (FieldDef* def = m_rowDefs.GetField(r)) {
      setter.Apply(*def);
      if (*def == m_defaultDef) m_rowDefs.RemoveSetting(r);
    }
  }
  for (int c = 1; c <= m_cols; ++c) {
    if (FieldDef* def = m_colDefs.GetField(c)) {
      setter.Apply(*def);
      if (*def == m_defaultDef) m_colDefs.RemoveSetting(c);
    }
    // Cells with their own definition outrank every other level, so each is changed as well; no
    // new cell definitions are created here.
    for (int r = 1; r <= m_rows; ++r)
      if (FieldDef* cell = m_cellDefs.GetField(c, r)) setter.Apply(*cell);
  }
}

// Each use defines three methods, for Color SetColumnColor, SetRowColor and SetDefaultColor. The
// statement becomes the body of a lambda holding a copy of value, run once per affected
// definition; the window is reset once, after all of them have changed.
#define OZ_LEVEL_SETTERS(Attr, Type, Statement)                                         \
  void BaseWorksheetInterface::SetColumn##Attr(int col, Type value) {                   \
    SetAttributeForColumn(col, MakeSetter([value](FieldDef& def) { Statement; }));      \
    ResetWorksheetWindow();                                                             \
  }                                                                                     \
  void BaseWorksheetInterface::SetRow##Attr(int row, Type value) {                      \
    SetAttributeForRow(row, MakeSetter([value](FieldDef& def) { Statement; }));         \
    ResetWorksheetWindow();                                                             \
  }                                                                                     \
  void BaseWorksheetInterface::SetDefault##Attr(Type value) {                           \
    SetAttributeForAll(MakeSetter([value](FieldDef& def) { Statement; }));              \
    ResetWorksheetWindow();                                                             \
  }

// In the three plain assignments, the enum type of value selects the attribute that FieldDef
// changes.
OZ_LEVEL_SETTERS(Type, FieldDef::FieldType, def = value)
OZ_LEVEL_SETTERS(Font, StandardFont::FontType, def = value)
OZ_LEVEL_SETTERS(Adjustment, FieldDef::Adjustments, def = value)
OZ_LEVEL_SETTERS(Color, unsigned long, def.SetColor(value))
OZ_LEVEL_SETTERS(TextColor, unsigned long, def.SetTextColor(value))
OZ_LEVEL_SETTERS(HorizontalLineStyle, StandardPen::PenStyle, def.SetHorizontalLineStyle(value))
OZ_LEVEL_SETTERS(VerticalLineStyle, StandardPen::PenStyle, def.SetVerticalLineStyle(value))
OZ_LEVEL_SETTERS(Marked, bool, def.SetMarked(value))
#undef OZ_LEVEL_SETTERS

void BaseWorksheetInterface::SetColumnComboSettings(int col, const ComboSettings* combo) {
  if (combo == nullptr) return;
  *ColumnDefOrNew(col) = *combo;
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::AddColumnComboSetting(int col, const char* text) {
  ColumnDefOrNew(col)->AddComboSetting(text);
}

void BaseWorksheetInterface::AddRowComboSetting(int row, const char* text) { RowDefOrNew(row)->AddComboSetting(text); }

void BaseWorksheetInterface::ClearColumnComboSetting(int col) {
  // A column without its own definition is left without one. Unlike ClearFieldComboSetting, the
  // cells' texts are not emptied.
  if (FieldDef* def = m_colDefs.GetField(col)) {
    def->ClearComboSetting();
    ResetWorksheetWindow();
  }
}

void BaseWorksheetInterface::ClearRowComboSetting(int row) {
  if (FieldDef* def = m_rowDefs.GetField(row)) {
    def->ClearComboSetting();
    ResetWorksheetWindow();
  }
}

// Only the column's own definition counts: a mark on the default definition does not make a column
// marked.
bool BaseWorksheetInterface::IsColumnMarked(int col) const {
  const FieldDef* def = m_colDefs.GetField(col);
  return def != nullptr && def->IsMarked();
}

bool BaseWorksheetInterface::IsRowMarked(int row) const {
  const FieldDef* def = m_rowDefs.GetField(row);
  return def != nullptr && def->IsMarked();
}

void BaseWorksheetInterface::SetDefaultAttributes(const FieldDef* def) {
  // Copied before the resets, so def may point to one of the definitions they discard. Null keeps
  // the present default but still drops all the others.
  if (def != nullptr) m_defaultDef = *def;
  m_cellDefs.Reset();
  m_colDefs.Reset();
  m_rowDefs.Reset();
  ResetWorksheetWindow();
}

void BaseWorksheetInterface::ScrollRowAttributes(int first, int last, int n) {
  if (n == 0) return;
  // The bounds may come in either order and are cut to rows 1 to m_rows, so header row 0 keeps its
  // height and definition. Kept texts do not move, only heights and definitions.
  if (first > last) std::swap(first, last);
  if (first < 1) first = 1;
  if (last > m_rows) last = m_rows;
  m_rowHeights->Scroll(first, last, n);
  m_cellDefs.ScrollRows(first, last, n);
  m_rowDefs.Scroll(first, last, n);
  ResetWorksheetWindow();
}

// ---- print settings and flags ----

void BaseWorksheetInterface::SetPrintFooter(const char* footer, bool pageNumbers) {
  m_printFooter = footer ? footer : "";
  m_footerPageNumbers = pageNumbers;
}

void BaseWorksheetInterface::SetEnableAutomaticResize(bool enable, bool useEmptyRow) {
  m_autoResize = enable;
  // The empty row option holds only together with resizing: (false, true) stores false.
  m_useEmptyRow = enable && useEmptyRow;
}

void BaseWorksheetInterface::SetEnableAutomaticColumnResize(bool enable, bool useEmptyColumn) {
  m_autoColumnResize = enable;
  m_useEmptyColumn = enable && useEmptyColumn;
}

// ---- callbacks ----

void BaseWorksheetInterface::FillComboBox(int col, int row, CComboBox* box) {
  const ComboSettings* combo = GetComboSettings(col, row);
  if (combo == nullptr || box == nullptr) return;
  // The cell's present text is passed along with the list, so the settings can take it into
  // account when filling the box.
  const CString current = GetData(col, row);
  combo->FillComboBox(box, current);
}

CString BaseWorksheetInterface::GetHorizontalScrollLabel(int n) {
  CString text;
  text.Format("%d", n);
  return text;
}

// Calls the virtual horizontal version, so overriding that one changes the labels of both scroll
// bars.
CString BaseWorksheetInterface::GetVerticalScrollLabel(int n) { return GetHorizontalScrollLabel(n); }
