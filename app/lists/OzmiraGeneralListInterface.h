#pragma once
// The list of a data series: each group's table laid out as a block of
// columns side by side, items (observations or variables) in rows below
// the header rows that name the result vectors, identifier columns on the
// left of each block; values in the number formats of the document's plot
// settings (missing values empty), cells coloured by what they name. Its
// list kind is "List"; its settings are the series' own XML plus which
// identifiers are shown.
#include <map>
#include <memory>
#include <vector>

#include "app/lists/OzmiraListInterface.h"
#include "worksheet/model/FieldDef.h"

class ConfigurationSection;
class OzDataSeries;
class ProjectData;
struct TemplatePlotSettings;

class OzmiraGeneralListInterface : public OzmiraListInterface {
public:
  // The block of list columns that one group's table takes.
  struct GroupData {
    // Project number of an item -> its list row.
    std::map<int, int> rowOfItem;
    // One row per result vector, one column per item.
    std::shared_ptr<ProjectData> table;
    int rowCount = 0;
    int columnCount = 0;
    int firstColumn = 1;
    int lastColumn = 0;
    // The series' group and the data source (0 the work set, else a
    // prediction set) the table was computed for.
    int seriesGroup = 0;
    int source = 0;
  };

  // Fills from the series at once (the list owns it); null: an empty list
  // until Fill or ReadSettings.
  explicit OzmiraGeneralListInterface(OzDataSeries* series);
  // Throws Exception "Failed to load the list settings." when the series'
  // settings cannot be read.
  explicit OzmiraGeneralListInterface(ConfigurationSection& settings);
  ~OzmiraGeneralListInterface() override;

  // ---- worksheet slots ----
  CString GetData(int col, int row) override;
  bool GetFirstDataCell(int* col, int* row) const override;

  // ---- list operations ----
  CString GetListType() const override { return "List"; }
  OzDataSeries* CreateDataSeries(bool fromSelection) override;
  void WriteSettings(ConfigurationSection& section) override;
  void ReadSettings(ConfigurationSection& section) override;
  int GetPredictionSet() override;
  OzDataSeries* GetDataSeries() override { return m_series.get(); }
  void SetDataSeries(OzDataSeries* series) override;
  void Refill() override { Fill(nullptr); }
  bool ObservationsInRows() override;
  int ColumnOfVariable(int) override { return 0; }
  int RowOfObservation(int number) override;
  bool IsObservationRow(int row) override;
  bool IsVariableColumn(int column) override;
  int ObservationOfRow(int position) override;
  std::vector<int> ColumnsOfVariable(int position) override;

  // ---- own operations ----
  virtual CString GetListTitle() const { return GetCaption(); }
  virtual void SetListTitle(const char* title) { SetCaption(title); }
  virtual bool IsObservationIdShown(int id) const;
  virtual bool IsVariableIdShown(int id) const;
  // The table row a list column shows: up to the table's column aliases an
  // identifier column of that alias, beyond a vector column; -1 outside
  // every block.
  virtual int TableRowOfColumn(int column) const;

  // Recomputes every group's table; a given series (when it has groups)
  // replaces the current one.
  void Fill(OzDataSeries* series);
  int ShownIdColumnCount(int group) const;
  int GroupOfColumn(int column) const;
  // The identifier columns of the items: the primary one or the secondary
  // ones shown or hidden.
  void ShowIdentifierColumns(bool primary, bool show);

  const std::vector<std::shared_ptr<GroupData>>& GetGroups() const { return m_groups; }
  const std::vector<int>& GetShownObservationIds() const { return m_shownObservationIds; }
  const std::vector<int>& GetShownVariableIds() const { return m_shownVariableIds; }

  // The text shown when no group's table can be computed.
  static const char* NoDataText() { return "The data could not be calculated for current model type."; }

protected:
  const FieldDef* GetDynamicFieldDef(int col, int row, int& flags) const override;

private:
  void CopyDocumentPlotSettings();
  // The series' first data source (prediction set), 0 without one.
  int FirstSource() const;
  bool FirstRequestIsVariableWise() const;
  int FirstRequestKind() const;
  CString VectorHeader(const GroupData& group, int k, int row) const;
  CString ValueText(const GroupData& group, int groupIndex, int k, int column) const;
  CString RequestNameOfRow(int groupIndex, int k) const;

  std::vector<int> m_shownObservationIds;
  std::vector<int> m_shownVariableIds{-1};
  std::unique_ptr<TemplatePlotSettings> m_plotSettings;
  std::unique_ptr<OzDataSeries> m_series;
  bool m_useModelPrefix = false;
  CString m_modelPrefix;
  std::vector<std::shared_ptr<GroupData>> m_groups;
  // The format handed out by GetDynamicFieldDef, valid until the next call.
  mutable FieldDef m_cellFormat;
};
