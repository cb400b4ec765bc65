#pragma once
// The dataset as an editable list. In project mode it shows the primary
// dataset of the open project (identifiers, values, each variable coloured
// by its role in the active model); in format mode it is the sheet of the
// create-dataset page, where rows and columns are classified before a
// project is made. Cells live in an OzmiraSpreadSheet of the list's own,
// whose row and column types are the kinds the cell formats follow.
#include <deque>
#include <memory>
#include <set>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/lists/OzmiraListInterface.h"
#include "worksheet/model/FieldDef.h"

class OzmiraModel;
class CMenu;
class OzmiraSpreadSheet;

class DatasetListInterface : public OzmiraListInterface {
public:
  DatasetListInterface(bool projectMode, bool useRawProject);
  ~DatasetListInterface() override;

  // Project mode: the sheet rebuilt from the project; throws "No connected
  // project found." without one.
  void Fill();
  // The list takes the sheet (null: a blank, unformatted one of 20 columns
  // and 50 rows).
  void SetSheet(OzmiraSpreadSheet* sheet);
  OzmiraSpreadSheet& GetSheet() { return *m_sheet; }
  const OzmiraSpreadSheet& GetSheet() const { return *m_sheet; }
  bool IsProjectMode() const { return m_projectMode; }
  bool IsUnformatted() const { return m_unformatted; }
  // Project mode: the edited identifiers, identifier columns and rows and
  // the new variables go into the project and its dataset 1, which is
  // saved. Stops, storing nothing, when a changed identifier column is the
  // one the active model takes its classes from and the user does not
  // confirm; the list then stays modified.
  void Store();
  // Number of observation-identifier columns and variable-identifier rows.
  int IdColumnCount() const;
  int IdRowCount() const;

  // ---- worksheet ----
  CString GetData(int col, int row) override;
  // Where the identifiers end: the writers that keep identifiers apart from
  // the values (MATLAB) need it.
  bool GetFirstDataCell(int* col, int* row) const override;
  bool UserChangedData(int col, int row, const char* text) override;
  void AddColumn(int first, int count) override;
  void AddRow(int first, int count) override;
  void DeleteColumn(int first, int count) override;
  void DeleteRow(int first, int count) override;
  bool IsModified() override { return m_modified || m_obsIdsModified || m_varIdsModified; }
  // The edits were taken over by the owner of the sheet.
  void ClearModified() { m_modified = m_obsIdsModified = m_varIdsModified = false; }
  bool CanClose() override;
  void UpdateWorksheet();
  // Format mode: the "Column" popup of the list's menu for a column's
  // header button, the "Row" popup for a row's; null otherwise.
  CMenu* GetWorksheetButtonDropDownMenu(int col, int row) override;

  // ---- list ----
  CString GetListType() const override { return "Dataset"; }
  OzDataSeries* CreateDataSeries(bool fromSelection) override;
  void WriteSettings(ConfigurationSection& section) override;
  void ReadSettings(ConfigurationSection& section) override;
  void AddObservationIdColumn(const char* name) override;
  void AddVariableIdRow(const char* name) override;
  int GetPredictionSet() override { return 0; }
  void SetProjectSource(bool raw) override;
  void Refill() override { UpdateWorksheet(); }
  bool ObservationsInRows() override { return true; }
  int ColumnOfVariable(int number) override;
  int RowOfObservation(int number) override;
  bool IsObservationRow(int row) override;
  bool IsVariableColumn(int column) override;
  int ObservationOfRow(int position) override;
  std::vector<int> ColumnsOfVariable(int position) override;
  bool TracksMarking() override { return m_projectMode; }
  void SyncMarks(bool toStore) override;
  // A new variable column (kind 32) named name; refused with a message
  // when the name is taken.
  void AddNewVariable(const char* name, int afterColumn);
  // Where a new variable goes when no column is chosen: after the last
  // column, so that no variable moves.
  int GetDefaultVariableColumn() const;

  // ---- commands of the format sheet and the edit commands ----
  void SetColumnKind(int kind);
  void SetRowKind(int kind);
  void OnPrimaryVariableNames();
  // One column holds the batch (phase) identifiers: the column marked
  // before becomes an observation-name column.
  void SetIdentifierColumn(int kind);
  void OnUpdateIdentifierColumn(CCmdUI* cmd);
  void OnUpdateColumnCommand(CCmdUI* cmd);
  void OnUpdateRowCommand(CCmdUI* cmd);
  void OnUpdatePrimaryVariableNames(CCmdUI* cmd);
  void OnTranspose();
  void OnClearFormatting();
  void OnAutoFormat();
  void OnDeleteRows();
  void OnDeleteColumns();
  void OnEditPasteList();
  void OnUpdateEditPasteList(CCmdUI* cmd);
  void OnEditClear();
  void OnUpdateEditClear(CCmdUI* cmd);
  void OnEditCopyList();
  void OnUpdateAlwaysEnabled(CCmdUI* cmd);
  void OnEditCutList();
  void OnUpdateEditCutList(CCmdUI* cmd);
  // Rows of nothing but missing values and columns of nothing but missing
  // values, "N/A" or blanks go; one of each always stays.
  void RemoveEmptyRowsAndColumns();

  // Format mode: Undo (Ctrl+Z, Alt+Backspace) takes the sheet back to what
  // it was before the last change of cells, kinds or structure; each typed
  // cell, paste, clear, deletion or marking is one step. Taking a new sheet
  // forgets the steps.
  // The empty sheet of the "spreadsheet" link holds what the user typed
  // without kinds: cut to the typed cells, with its names and kinds found
  // as for a pasted block (nothing when nothing was typed or the sheet has
  // kinds already). Auto Format and Done run it.
  void FormatTypedSheet();
  void FormatFirstBlock();

  void OnEditUndo();
  void OnUpdateEditUndo(CCmdUI* cmd);
  bool CanUndo() const { return !m_undo.empty(); }
  static constexpr unsigned kUndo = 57643;

  // Commands of the list (menu "Column", "Row", "Commands").
  static constexpr unsigned kObservationName = 32865;
  static constexpr unsigned kContinuousData = 32919;
  static constexpr unsigned kCategoricalData = 32916;
  static constexpr unsigned kExcludeColumn = 32811;
  static constexpr unsigned kBatchIdColumn = 32953;
  static constexpr unsigned kPhaseIdColumn = 32954;
  static constexpr unsigned kPrimaryVariableName = 33017;
  static constexpr unsigned kSecondaryVariableName = 32935;
  static constexpr unsigned kDeleteColumn = 33105;
  static constexpr unsigned kExcludeRow = 32812;
  static constexpr unsigned kIncludeRow = 32848;
  static constexpr unsigned kDeleteRow = 33106;
  static constexpr unsigned kTranspose = 32810;
  static constexpr unsigned kClearFormatting = 32809;
  static constexpr unsigned kAutoFormat = 32808;

protected:
  void UpdateValue(int col, int row, const char* text) override;
  const FieldDef* GetDynamicFieldDef(int col, int row, int& flags) const override;

  DECLARE_MESSAGE_MAP()

private:
  void RegenerateModelFromGroups(OzmiraModel& model, const CString& column);
  void RefreshFormat();
  void DetectLayout();
  // The rows (or columns) of every selection region, sorted, each once.
  std::vector<int> SelectedLines(bool rows) const;
  void DeleteSelectedLines(bool rows);
  void ResizeWorksheetToSheet();
  void EmitDatasetEdited();

  // One user action: the outermost step keeps the sheet as it was before
  // and drops it again when the action changed nothing.
  class UndoStep {
  public:
    explicit UndoStep(DatasetListInterface& list);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

  private:
    DatasetListInterface& m_list;
    bool m_outermost;
  };
  struct UndoState;

  // Message-map handlers of the fixed kinds.
  void OnObservationNameColumn() { SetColumnKind(256); }
  void OnContinuousColumn() { SetColumnKind(1); }
  void OnCategoricalColumn() { SetColumnKind(4); }
  void OnExcludeColumn() { SetColumnKind(2048); }
  void OnBatchIdColumn() { SetIdentifierColumn(0x4000); }
  void OnPhaseIdColumn() { SetIdentifierColumn(0x2000); }
  void OnSecondaryVariableRow() { SetRowKind(8); }
  void OnExcludeRow() { SetRowKind(4); }
  void OnIncludeRow() { SetRowKind(2); }

  bool m_projectMode;
  std::unique_ptr<OzmiraSpreadSheet> m_sheet;
  bool m_unformatted = false;
  bool m_modified = false;
  bool m_obsIdsModified = false;
  bool m_varIdsModified = false;
  bool m_filled = false;
  bool m_resizing = false;
  CString m_notAvailableText;
  std::unique_ptr<CMenu> m_menu;  // format mode: menu 168
  std::set<int> m_editedIdColumns;
  mutable FieldDef m_cellFormat;
  std::deque<std::unique_ptr<UndoState>> m_undo;  // newest last
  int m_undoNesting = 0;
  boost::signals2::scoped_connection m_observationInfoConnection;
};
