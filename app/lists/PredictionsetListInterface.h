#pragma once
// One prediction set of the open project as an editable list: a row per
// observation of the prediction set's dataset under the rows of variable
// identifiers, the observation identifiers in the first columns, then the
// values of the dataset's variables (observed Y and X). Value edits are
// checked as they are typed, kept in a copy of the dataset's values and
// stored in the dataset by Apply; closing a changed list asks first.
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/lists/OzmiraListInterface.h"
#include "numeric/containers/NCDataMatrix.h"
#include "worksheet/model/FieldDef.h"

class OzmiraProject;

class PredictionsetListInterface : public OzmiraListInterface {
public:
  // Kinds of the list's columns.
  enum ColumnKind { PrimaryId = 0, SecondaryId = 1, XValue = 3, ObservedY = 5 };

  explicit PredictionsetListInterface(bool readOnly);
  ~PredictionsetListInterface() override;

  // Shows prediction set n (below 1: the current one, at least 1); throws
  // when there is no project or no such prediction set.
  void Fill(int predictionSet);
  // Stores the edits in the prediction set's dataset and saves it; false
  // when the dataset refused them (the list stays modified).
  bool Apply();

  int HeaderRowCount() const { return m_headerRows; }
  int IdColumnCount() const { return m_idColumns; }
  bool IsReadOnly() const { return m_readOnly; }

  CString GetData(int col, int row) override;
  bool UserChangedData(int col, int row, const char* text) override;
  CString GetCaption() const override { return m_caption; }
  bool IsModified() override { return m_valuesModified; }
  bool CanClose() override;

  CString GetListType() const override { return "PredictionList"; }
  void WriteSettings(ConfigurationSection& section) override;
  void ReadSettings(ConfigurationSection& section) override;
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

protected:
  void UpdateValue(int col, int row, const char* text) override;
  const FieldDef* GetDynamicFieldDef(int col, int row, int& flags) const override;

private:
  int KindOf(int col) const;
  CString CellText(int col, int row) const;

  bool m_readOnly;
  int m_predictionSet = -1;
  int m_headerRows = 1;
  int m_idColumns = 1;
  CString m_caption;
  // Per list column: its kind and, for values, the dataset column.
  std::vector<int> m_kinds;
  std::vector<int> m_datasetColumns;
  std::vector<std::vector<CString>> m_texts;  // [row][column], both from 0
  NCDataMatrix<float> m_values;
  bool m_valuesModified = false;
  mutable FieldDef m_cellFormat;
  boost::signals2::scoped_connection m_removedConnection;
  boost::signals2::scoped_connection m_observationInfoConnection;
};
