#pragma once
// One prediction set of the open project as an editable list: a row per
// observation of the prediction set's dataset under the rows of variable
// identifiers, the observation identifiers in the first columns, then the
// values of the dataset's variables (observed Y and X). Edits of values,
// identifiers, identifier columns and rows and of the observations
// themselves are kept in the list and stored in the prediction set's
// dataset and the project by Apply; closing a changed list asks first.
#include <set>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/lists/OzmiraListInterface.h"
#include "numeric/containers/NCDataMatrix.h"
#include "worksheet/model/FieldDef.h"

class OzmiraProject;

class PredictionsetListInterface : public OzmiraListInterface {
public:
  // Kinds of the list's columns.
  enum ColumnKind {
    PrimaryId = 0,
    SecondaryId = 1,
    XValue = 3,
    QualitativeX = 4,
    ObservedY = 5,
    PredictedY = 6,
    Classification = 7,
    ObservedClass = 8,
    WavelengthCorrelation = 9
  };
  // The observation of a row inserted in the list and not yet stored.
  static constexpr unsigned long kNewObservation = static_cast<unsigned long>(-1);

  explicit PredictionsetListInterface(bool readOnly);
  ~PredictionsetListInterface() override;

  // Shows prediction set n (below 1: the current one, at least 1); throws
  // when there is no project or no such prediction set.
  void Fill(int predictionSet);
  // Stores the edits in the prediction set's dataset and the project and
  // saves the dataset; false when it stopped (a refused question, a
  // dataset that refused the values): the list then stays modified.
  bool Apply();
  // Asks for a new name of the prediction set.
  void Rename();
  // count new observation rows after afterRow (at least after the
  // identifier rows), each with a new unique primary identifier.
  void InsertObservations(int afterRow, int count);
  // Removes the rows, last first: observation rows are deleted on Apply,
  // identifier rows remove their identifier kind.
  void DeleteRows(const std::set<int>& rows);
  // Removes secondary observation identifier columns.
  void DeleteIdColumns(const std::set<int>& columns);
  // A primary identifier that neither column 1 nor the project holds.
  CString MakeNewObservationId();

  // Column groups (0 primary identifiers, 1 secondary identifiers, 3 X, 5
  // observed Y, 6 predicted Y, 7 classification, 9 wavelength
  // correlation), shown or hidden from the plot task pane.
  void ShowColumnGroup(int group, bool show);
  bool IsGroupShown(int group) const;
  bool IsPrimaryIdShown() const { return IsGroupShown(0); }
  bool IsSecondaryIdShown() const { return IsGroupShown(1); }
  bool IsWaveCorrShown() const { return IsGroupShown(9); }
  bool IsClassificationShown() const { return IsGroupShown(7); }
  bool IsXVariablesShown() const { return IsGroupShown(3); }
  bool IsYVarPSShown() const { return IsGroupShown(5); }
  bool IsYPredPSShown() const { return IsGroupShown(6); }
  int GroupCount(int group) const;
  // The data column a visible column shows; -1 for none.
  int DataColumnOfVisibleColumn(int visible) const;
  int DataColumnCount() const { return static_cast<int>(m_kinds.size()); }
  int KindOfDataColumn(int column) const { return KindOf(column); }

  int HeaderRowCount() const { return m_headerRows; }
  int IdColumnCount() const { return m_idColumns; }
  bool IsReadOnly() const { return m_readOnly; }
  // The observation of each observation row, kNewObservation for new rows.
  const std::vector<unsigned long>& RowObservations() const { return m_rowObservations; }

  CString GetData(int col, int row) override;
  bool UserChangedData(int col, int row, const char* text) override;
  CString GetCaption() const override { return m_caption; }
  // Renames the prediction set; the old name stays when the project refuses.
  void SetCaption(const char* name) override;
  bool IsModified() override { return m_valuesModified || m_obsIdsModified || m_varIdsModified; }
  bool CanClose() override;

  CString GetListType() const override { return "PredictionList"; }
  // The series of the selected columns or rows, or of the shown groups (or
  // the observations); null when there is nothing.
  OzDataSeries* CreateDataSeries(bool fromSelection) override;
  void WriteSettings(ConfigurationSection& section) override;
  void ReadSettings(ConfigurationSection& section) override;
  void AddObservationIdColumn(const char* name) override;
  void AddVariableIdRow(const char* name) override;
  int GetPredictionSet() override { return m_predictionSet; }
  void SetProjectSource(bool raw) override;
  void Refill() override { Fill(m_predictionSet); }
  bool ObservationsInRows() override { return true; }
  int ColumnOfVariable(int) override { return -1; }
  int RowOfObservation(int index) override { return index + m_headerRows; }
  bool IsObservationRow(int row) override { return row > m_headerRows; }
  bool IsVariableColumn(int column) override;
  int ObservationOfRow(int row) override { return row - m_headerRows; }
  std::vector<int> ColumnsOfVariable(int) override { return {}; }

  // Edit commands of the list.
  void OnEditClear();
  void OnEditPaste();
  void OnEditCut();
  void OnUpdateEditCommand(CCmdUI* cmd);
  // While pasting, rows the block needs below the last one are new
  // observations.
  void AddRow(int first, int count) override;

protected:
  void UpdateValue(int col, int row, const char* text) override;
  const FieldDef* GetDynamicFieldDef(int col, int row, int& flags) const override;

  DECLARE_MESSAGE_MAP()

private:
  int KindOf(int col) const;
  static bool InGroup(int kind, int group);
  // The categories of a qualitative column; empty for other columns.
  std::vector<CString> CategoriesOf(int column) const;
  // The code of a category text: its 1-based place among the categories,
  // else the number the text reads as, else the missing value.
  float CodeOf(int column, const CString& text) const;
  // Drop-downs of the categories on the visible qualitative columns.
  void SetQualitativeDropDowns();
  void RenumberVisible();
  int DatasetColumnOf(int col) const;
  CString CellText(int col, int row) const;
  void SetCellText(int col, int row, const CString& text);
  // The dataset row of an observation row; 0 for new rows.
  int DatasetRowOf(int row) const;
  void MarkEdited();
  bool StoreObservationIds(OzmiraProject& project);
  void StoreVariableIds(OzmiraProject& project);
  bool StoreValues(OzmiraProject& project);

  bool m_readOnly;
  int m_predictionSet = -1;
  int m_headerRows = 1;
  int m_idColumns = 1;
  CString m_caption;
  // Per list column: its kind and, for values, the dataset column.
  std::vector<int> m_kinds;
  std::vector<int> m_datasetColumns;
  std::vector<std::vector<CString>> m_categories;  // per data column
  std::vector<std::vector<CString>> m_texts;  // [row][column], both from 0
  NCDataMatrix<float> m_values;
  std::vector<unsigned long> m_datasetObservations;
  std::vector<unsigned long> m_rowObservations;
  std::vector<unsigned long> m_deletedObservations;
  std::set<int> m_deletedIdColumns;
  // Visible number of each data column, 0 when hidden.
  std::vector<int> m_visible;
  std::set<int> m_initialGroups;
  int m_componentCount = 0;
  bool m_isClassModel = false;
  bool m_valuesModified = false;
  bool m_obsIdsModified = false;
  bool m_varIdsModified = false;
  bool m_observationsDeleted = false;
  bool m_observationsInserted = false;
  bool m_pasting = false;
  mutable FieldDef m_cellFormat;
  boost::signals2::scoped_connection m_removedConnection;
  boost::signals2::scoped_connection m_observationInfoConnection;
};
