/*
 * Keeps a worksheet list and the project's store of marked items in step, in both directions. A
 * selection change runs SyncMarks(true), which turns selected rows and columns into item numbers,
 * stores them and raises MarkingChanged; that signal, or a newly set up worksheet, runs
 * SyncMarks(false), which reads the store back into row and column marks. The list's own signal
 * connection is blocked while it raises the signal, and a flag silences selection events while
 * PlaceActiveCell moves the cell. The rest supplies plain defaults for derived lists, the row and
 * column lock commands, and helpers that interpret a selection.
 */
#include "app/lists/OzmiraListInterface.h"

#include "app/core/DialogCommands.h"

#include <algorithm>

#include <boost/signals2/shared_connection_block.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"
#include "utilities/config/ConfigurationSection.h"
#include "worksheet/window/Selections.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// The dialog registrar below repeats 33064, 57604 and 57607 as plain numbers, so a change to
// kRibbonSaveAs, kFileSaveAs or kFilePrint has to be made there too.
constexpr UINT kEditCopy = 57634;
constexpr UINT kFilePrint = 57607;
constexpr UINT kEditPaste = 57637;
constexpr UINT kEditCut = 57635;
constexpr UINT kEditDelete = 57632;
constexpr UINT kLockRow = 32850;
constexpr UINT kLockColumn = 32849;
constexpr UINT kFileSaveAs = 57604;
constexpr UINT kRibbonSaveAs = 33064;

// Null gives an empty string; the caller's text is left as it is, since the trimming is done on a
// copy.
CString Trimmed(const char* text) {
  CString trimmed(text != nullptr ? text : "");
  trimmed.Trim();
  return trimmed;
}

// Region 1 of the selection: its last row or column and its kind; false
// without a window.
struct FirstRegion {
  // The number of regions in the whole selection, not just region 1. ReadFirstRegion fills it even
  // when it returns false.
  int count = 0;
  int lastRow = -1;
  int lastColumn = -1;
  bool wholeRows = false;
  bool wholeColumns = false;
};

bool ReadFirstRegion(const BaseWorksheetInterface& list, FirstRegion& out) {
  out.count = list.SizeSelectionRegions();
  const SelectionData* region = list.GetSelection(1);
  if (out.count < 1 || region == nullptr) return false;
  int first = 0;
  region->GetRowSelection(&first, &out.lastRow);
  region->GetColSelection(&first, &out.lastColumn);
  // The flags cross over: a region that covers all columns consists of whole rows, and one that
  // covers all rows consists of whole columns. For the whole sheet both are true.
  out.wholeRows = region->IsAllColsSelected();
  out.wholeColumns = region->IsAllRowsSelected();
  return true;
}

// The caption of a lock command's control, empty to hide it.
CString LockText(const FirstRegion& region, int locked, bool rows) {
  // One body serves both directions: "along" means the region consists of whole lines of the kind
  // being locked, "across" whole lines of the other kind.
  const int last = rows ? region.lastRow : region.lastColumn;
  const bool across = rows ? region.wholeColumns : region.wholeRows;
  const bool along = rows ? region.wholeRows : region.wholeColumns;
  const char* noun = rows ? "row" : "column";
  CString text;
  if (last == locked || region.count != 1 || across) {
    // With 2 rows locked and a region ending at row 2 this gives "Unlock rows", with 1 locked
    // "Unlock row". Several regions, or a region across, otherwise leave the text empty.
    if (last == locked && !across) text.Format("Unlock %s%s", noun, locked == 1 ? "" : "s");
  } else if (along) {
    // Only the end of the region counts, since locking runs from the first line: whole rows ending
    // at 3 give "Lock the first 3 rows", even if the region starts at 2.
    if (last == 1) text.Format("Lock %s", noun);
    else text.Format("Lock the first %d %ss", last, noun);
  } else {
    text = rows ? "Unlock row" : "Unlock columns";
  }
  return text;
}

}  // namespace

// Paste, cut and delete share an updater that hides their controls. Both Save As commands lead to
// the same base handlers.
BEGIN_MESSAGE_MAP(OzmiraListInterface, BaseWorksheetInterface)
  ON_COMMAND(kEditCopy, &BaseWorksheetInterface::OnEditCopy)
  ON_UPDATE_COMMAND_UI(kEditCopy, &BaseWorksheetInterface::OnUpdateEditCopy)
  ON_COMMAND(kFilePrint, &BaseWorksheetInterface::OnFilePrint)
  ON_UPDATE_COMMAND_UI(kFilePrint, &BaseWorksheetInterface::OnUpdateFilePrint)
  ON_COMMAND(kEditPaste, &BaseWorksheetInterface::OnEditPaste)
  ON_UPDATE_COMMAND_UI(kEditPaste, &OzmiraListInterface::HideCommandControl)
  ON_UPDATE_COMMAND_UI(kEditCut, &OzmiraListInterface::HideCommandControl)
  ON_UPDATE_COMMAND_UI(kEditDelete, &OzmiraListInterface::HideCommandControl)
  ON_COMMAND(kLockRow, &OzmiraListInterface::OnLockRows)
  ON_UPDATE_COMMAND_UI(kLockRow, &OzmiraListInterface::OnUpdateLockRows)
  ON_COMMAND(kLockColumn, &OzmiraListInterface::OnLockColumns)
  ON_UPDATE_COMMAND_UI(kLockColumn, &OzmiraListInterface::OnUpdateLockColumns)
  ON_COMMAND(kFileSaveAs, &BaseWorksheetInterface::OnFileSaveAs)
  ON_UPDATE_COMMAND_UI(kFileSaveAs, &BaseWorksheetInterface::OnUpdateFileSaveAs)
  ON_COMMAND(kRibbonSaveAs, &BaseWorksheetInterface::OnFileSaveAs)
  ON_UPDATE_COMMAND_UI(kRibbonSaveAs, &BaseWorksheetInterface::OnUpdateFileSaveAs)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kListDialogCommands{
    {33064, dialogcommands::Needs::List},  // Save plot or list as
    {57604, dialogcommands::Needs::List},  // the list menu's Save As
    {57607, dialogcommands::Needs::List},  // the list menu's Print
};

OzmiraListInterface::OzmiraListInterface() {
  SetDefaultType(FieldDef::TextField);
  SetDefaultColor(0xFFFFFF);
  SetDefaultTextColor(0);
  SetDefaultHorizontalLineStyle(StandardPen::LightGray);
  SetDefaultVerticalLineStyle(StandardPen::LightGray);
  SetMultiSelect(true);
  SetAutoDestruct(true);
  SetPrintInBlackAndWhite(false);
  SetIsCommandTarget(true);
  // The handler captures this, so the connection must not outlive the list; the destructor cuts
  // it. The holder passed with the signal is ignored: the list rereads the store whichever window
  // raised it.
  m_markingConnection = ApplicationSignals::Instance().MarkingChanged.connect([this](OzDataSeriesHolder*) {
    SyncMarks(false);
  });
}

OzmiraListInterface::~OzmiraListInterface() { m_markingConnection.disconnect(); }

CString OzmiraListInterface::GetData(int col, int row) {
  const char* kept = GetKeptData(col, row);
  return CString(kept != nullptr ? kept : "");
}

void OzmiraListInterface::UpdateValue(int col, int row, const char* text) { KeepData(col, row, text); }

// Typed text is trimmed before it reaches UpdateValue, and the change is accepted whatever the
// text is.
bool OzmiraListInterface::UserChangedData(int col, int row, const char* text) {
  UpdateValue(col, row, Trimmed(text));
  return true;
}

void OzmiraListInterface::SelectionAdded(const SelectionData*) {
  // While PlaceActiveCell runs, a selection event must not overwrite the stored marks with the
  // cell being placed.
  if (!m_placingActiveCell) SyncMarks(true);
}
void OzmiraListInterface::SelectionChanged(const SelectionData*) {
  if (!m_placingActiveCell) SyncMarks(true);
}
void OzmiraListInterface::SelectionsRemoved() {
  if (!m_placingActiveCell) SyncMarks(true);
}

void OzmiraListInterface::SetupWorksheet(VirtualWorksheet* worksheet) {
  // The base must attach the worksheet first, because the marks are then drawn on it.
  BaseWorksheetInterface::SetupWorksheet(worksheet);
  SyncMarks(false);
}

void OzmiraListInterface::PlaceActiveCell(int col, int row) {
  // The earlier value is restored rather than false, so a nested call does not switch selection
  // events back on while the outer one is still placing its cell. The catch block does the same
  // before passing the exception on.
  const bool placing = m_placingActiveCell;
  m_placingActiveCell = true;
  try {
    SetActiveCell(col, row);
  } catch (...) {
    m_placingActiveCell = placing;
    throw;
  }
  m_placingActiveCell = placing;
}

OzDataSeries* OzmiraListInterface::CreateDataSeries(bool) { return nullptr; }

void OzmiraListInterface::WriteSettings(ConfigurationSection& section) {
  section.WriteKey("Type", static_cast<const char*>(GetListType()));
}

void OzmiraListInterface::ReadSettings(ConfigurationSection&) {}
void OzmiraListInterface::AddObservationIdColumn(const char*) {}
void OzmiraListInterface::AddVariableIdRow(const char*) {}

void OzmiraListInterface::DeleteBlankRows() {
  ResetOff();
  // Runs from the bottom up because a deletion moves the later rows. If rows 3 and 4 are blank,
  // deleting 3 first would turn 4 into 3, and an upward loop would step past it.
  for (int row = GetRows(); row >= 1; --row)
    if (IsBlankRow(row, -1, -1)) DeleteRow(row, 1);
  ResetOn();
}

void OzmiraListInterface::DeleteBlankColumns() {
  ResetOff();
  // From right to left, for the same reason as the rows.
  for (int col = GetCols(); col >= 1; --col)
    if (IsBlankColumn(col, -1, -1)) DeleteColumn(col, 1);
  ResetOn();
}

// The caller hands over ownership. This base keeps no series, so it deletes the one given; an
// override that keeps it must take over that duty.
void OzmiraListInterface::SetDataSeries(OzDataSeries* series) { delete series; }

void OzmiraListInterface::CloseFrame() {
  if (!CanClose()) return;
  // The close is posted to the frame, not carried out here. A worksheet that is not a window is
  // left alone.
  if (auto* view = dynamic_cast<CWnd*>(GetWorksheet())) OzDataSeriesHolder::PostCloseToFrame(*view);
}

// The holder is the worksheet object seen through another of its base classes; null when it does
// not have that base.
OzDataSeriesHolder* OzmiraListInterface::GetHolder() const { return dynamic_cast<OzDataSeriesHolder*>(GetWorksheet()); }

// Takes list positions, not item numbers; SyncMarks translates before calling.
void OzmiraListInterface::ShowMarks(const std::set<int>& rows, const std::set<int>& columns) {
  SetDefaultMarked(false);
  for (int row : rows) SetRowMarked(row, true);
  for (int col : columns) SetColumnMarked(col, true);
}

// With toStore the selection is written to the project's store and announced; without it the store
// is shown in the list. Nothing happens for a list that does not track marking or without an
// active project.
void OzmiraListInterface::SyncMarks(bool toStore) {
  if (!TracksMarking()) return;
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  if (project == nullptr) return;
  SelectedItems& store = project->GetMarkedItems();
  const int source = GetPredictionSet();
  const bool observationsInRows = ObservationsInRows();
  // Comes after the early returns, so that both ways out below can pair it with ResetOn.
  ResetOff();
  std::set<int> rows, columns;
  if (!toStore) {
    int model = 0;
    const SelectedItems::Marks variables = store.GetMarkedVariables(model);
    // Set back to 0 so that nothing the first query may have left in the variable reaches the
    // second.
    model = 0;
    const SelectedItems::Marks observations = store.GetMarkedObservations(source, model);
    for (int v : variables) {
      // The lookup is chosen by axis, not by the kind of item: when observations lie in columns, a
      // variable's number goes to RowOfObservation and an observation's to ColumnOfVariable.
      const int at = observationsInRows ? ColumnOfVariable(v) : RowOfObservation(v);
      // A position of 0 or below means the list does not show the item, so it gets no mark.
      if (at > 0) (observationsInRows ? columns : rows).insert(at);
    }
    for (int o : observations) {
      const int at = observationsInRows ? RowOfObservation(o) : ColumnOfVariable(o);
      if (at > 0) (observationsInRows ? rows : columns).insert(at);
    }
    ShowMarks(rows, columns);
    if (!rows.empty() || !columns.empty()) {
      CPoint cell(1, 1);
      GetActiveCell(&cell);
      // The sets are ordered, so this is the topmost marked row. With rows 5 and 9 marked, no
      // columns, and the active cell in column 3, the list scrolls to column 3, row 5.
      if (!rows.empty()) cell.y = *rows.begin();
      if (!columns.empty()) cell.x = *columns.begin();
      // A window without an active cell has none to keep: the other
      // coordinate starts at the sheet's first (the worksheet refuses
      // positions below 1).
      MakeVisible(std::max(cell.x, 1), std::max(cell.y, 1));
    }
    ResetOn();
    return;
  }

  for (int n = 1; n <= SizeSelectionRegions(); ++n) {
    const SelectionData* region = GetSelection(n);
    if (region == nullptr) continue;
    int first = 0, last = -1;
    // A region of whole rows adds no columns, or selecting one row would mark every variable. A
    // block over rows 4 to 6 and columns 2 to 3 adds both; a region covering the whole sheet adds
    // neither.
    if (!region->IsAllColsSelected()) {
      region->GetColSelection(&first, &last);
      // Starts at 1 at the lowest, and keeps only columns that the list says hold items, so
      // identifier columns can be left out by the override.
      for (int col = std::max(first, 1); col <= last; ++col)
        if (IsVariableColumn(col)) columns.insert(col);
    }
    if (!region->IsAllRowsSelected()) {
      region->GetRowSelection(&first, &last);
      for (int row = std::max(first, 1); row <= last; ++row)
        if (IsObservationRow(row)) rows.insert(row);
    }
  }
  ShowMarks(rows, columns);

  if (source == 0) store.ClearMarkedObservations();
  store.ClearMarkedVariables();
  SelectedItems::Marks observations, variables;
  for (int row : rows) {
    if (observationsInRows) {
      const int o = ObservationOfRow(row);
      if (o >= 1) observations.insert(o);
    } else {
      // One line can stand for several variables, hence the loop, while it gives at most one
      // observation.
      for (int v : ColumnsOfVariable(row)) variables.insert(v);
    }
  }
  for (int col : columns) {
    if (observationsInRows) {
      for (int v : ColumnsOfVariable(col)) variables.insert(v);
    } else {
      // ObservationOfRow takes the position along whichever axis holds the observations, here a
      // column.
      const int o = ObservationOfRow(col);
      if (o > 0) observations.insert(o);
    }
  }
  int model = 0;
  store.SetMarkedObservations(source, observations, model);
  store.SetMarkedVariables(variables);
  // Needs both new sets in the store, so it follows the two Set calls.
  store.RemoveOverlappingMarks();
  ResetOn();
  {
    // The list already shows these marks: it must not read them back.
    boost::signals2::shared_connection_block block(m_markingConnection);
    ApplicationSignals::Instance().MarkingChanged(GetHolder());
  }
}

void OzmiraListInterface::OnLockRows() {
  FirstRegion region;
  if (!ReadFirstRegion(*this, region)) return;
  // Locking works as a toggle: with 2 rows locked, selecting whole rows up to 2 again unlocks
  // them, while rows up to 3 lock 3. A selection of any other shape sets the lock to 0; with no
  // region the lock stays unchanged.
  const bool lock = region.count == 1 && region.wholeRows && !region.wholeColumns && region.lastRow != GetLockedRows();
  SetLockedRows(lock ? region.lastRow : 0);
}

void OzmiraListInterface::OnLockColumns() {
  FirstRegion region;
  if (!ReadFirstRegion(*this, region)) return;
  const bool lock =
      region.count == 1 && region.wholeColumns && !region.wholeRows && region.lastColumn != GetLockedCols();
  SetLockedCols(lock ? region.lastColumn : 0);
}

void OzmiraListInterface::OnUpdateLockRows(CCmdUI* cmd) {
  CXTPControl* control = CXTPControl::FromUI(cmd);
  if (control == nullptr) return;
  FirstRegion region;
  // The text also decides visibility: an empty one, including the case of no region, hides the
  // control.
  const CString text = ReadFirstRegion(*this, region) ? LockText(region, GetLockedRows(), true) : CString();
  control->SetVisible(!text.IsEmpty());
  if (!text.IsEmpty()) control->SetCaption(text);
}

void OzmiraListInterface::OnUpdateLockColumns(CCmdUI* cmd) {
  CXTPControl* control = CXTPControl::FromUI(cmd);
  if (control == nullptr) return;
  FirstRegion region;
  const CString text = ReadFirstRegion(*this, region) ? LockText(region, GetLockedCols(), false) : CString();
  control->SetVisible(!text.IsEmpty());
  if (!text.IsEmpty()) control->SetCaption(text);
}

void OzmiraListInterface::HideCommandControl(CCmdUI* cmd) {
  if (CXTPControl* control = CXTPControl::FromUI(cmd)) control->SetVisible(FALSE);
}

// Collects only whole lines, and of those only the ones holding items. A region covering the whole
// sheet is skipped.
void GetSelectedRowsAndColumns(std::set<int>& rows, std::set<int>& columns, OzmiraListInterface& list) {
  rows.clear();
  columns.clear();
  for (int n = 1; n <= list.SizeSelectionRegions(); ++n) {
    const SelectionData* region = list.GetSelection(n);
    if (region == nullptr) continue;
    const bool wholeRows = region->IsAllColsSelected();
    const bool wholeColumns = region->IsAllRowsSelected();
    int first = 0, last = -1;
    if (wholeRows && !wholeColumns) {
      region->GetRowSelection(&first, &last);
      for (int row = std::max(first, 1); row <= last; ++row)
        if (list.IsObservationRow(row)) rows.insert(row);
    } else if (wholeColumns && !wholeRows) {
      region->GetColSelection(&first, &last);
      for (int col = std::max(first, 1); col <= last; ++col)
        if (list.IsVariableColumn(col)) columns.insert(col);
    } else if (!wholeRows && !wholeColumns) {
      // A single block of cells makes the selection unusable as whole lines, so the result is
      // emptied, including what earlier regions added.
      rows.clear();
      columns.clear();
      return;
    }
  }
}

bool IsWholeRowSelection(const BaseWorksheetInterface& list) {
  const SelectionData* region = list.GetSelection(1);
  if (region == nullptr) return false;
  int first = 0, last = 0;
  region->GetColSelection(&first, &last);
  // Looks at region 1 only, and by its column range: in a list of 8 columns it must run from
  // exactly 1 to 8.
  return first == 1 && last == list.GetCols();
}

bool IsWholeColumnSelection(const BaseWorksheetInterface& list) {
  const SelectionData* region = list.GetSelection(1);
  if (region == nullptr) return false;
  int first = 0, last = 0;
  region->GetRowSelection(&first, &last);
  return first == 1 && last == list.GetRows();
}

// Returns false only when the user cancels the question, with observations left false. Whole rows
// choose variables and whole columns observations without asking; as rows are tested first, a
// region over all rows and columns counts as variables.
bool ChooseObservationSeries(const BaseWorksheetInterface& list, bool& observations) {
  observations = false;
  if (IsWholeRowSelection(list)) return true;
  if (IsWholeColumnSelection(list)) {
    observations = true;
    return true;
  }
  int chosen = 0;
  if (OvSingleSelectItemDialog("", "Do you want to use the variables or the observations?", "",
                               {"Variables", "Observations"}, &chosen, false) != IDOK)
    return false;
  // Index into the two entries passed to the dialog, so their order must stay in step with this
  // test.
  observations = chosen == 1;
  return true;
}
