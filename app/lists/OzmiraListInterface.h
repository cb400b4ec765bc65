#pragma once
// The content of every list window: a worksheet data interface that knows
// which rows stand for observations and which columns for variables, so
// that the list follows the program's marked items and passes its own
// selection on to them; rows and columns locked from the selection; the
// commands common to all lists; its settings as XML (the "Type" key names
// the list kind, which CreateListFromSettings rebuilds).
#include <set>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "worksheet/interface/BaseWorksheetInterface.h"

class CCmdUI;
class ConfigurationSection;
class OzDataSeries;
class OzDataSeriesHolder;

class OzmiraListInterface : public BaseWorksheetInterface {
public:
  OzmiraListInterface();
  ~OzmiraListInterface() override;

  // ---- worksheet slots ----
  CString GetData(int col, int row) override;
  bool UserChangedData(int col, int row, const char* text) override;
  void SelectionAdded(const SelectionData* selection) override;
  void SelectionChanged(const SelectionData* selection) override;
  void SelectionsRemoved() override;
  bool CanClose() override { return true; }
  // A list that gets its window shows the marks there (it may have been
  // filled before it had one).
  void SetupWorksheet(VirtualWorksheet* worksheet) override;

  // ---- list operations ----
  // The list kind written as "Type".
  virtual CString GetListType() const = 0;
  // A new series for the list's content (or its selected rows and columns
  // when fromSelection); null for a list that cannot. The caller owns it.
  virtual OzDataSeries* CreateDataSeries(bool fromSelection);
  virtual void WriteSettings(ConfigurationSection& section);
  virtual void ReadSettings(ConfigurationSection& section);
  virtual void AddObservationIdColumn(const char* name);
  virtual void AddVariableIdRow(const char* name);
  virtual void DeleteBlankRows();
  virtual void DeleteBlankColumns();
  // 0 the work set, n prediction set n: whose marks the list shows.
  virtual int GetPredictionSet() = 0;
  virtual void SetProjectSource(bool raw) { m_projectSource = raw; }
  virtual bool GetProjectSource() const { return m_projectSource; }
  virtual OzDataSeries* GetDataSeries() { return nullptr; }
  // A list that shows a series takes ownership of the one given; the base
  // deletes it.
  virtual void SetDataSeries(OzDataSeries* series);
  virtual void Refill() {}
  // Asks the frame the list lies in to close (a posted close: the list is
  // destroyed with its window, never inside this call).
  virtual void CloseFrame();
  virtual bool ObservationsInRows() = 0;
  virtual int ColumnOfVariable(int number) = 0;
  virtual int RowOfObservation(int number) = 0;
  virtual bool IsObservationRow(int row) = 0;
  virtual bool IsVariableColumn(int column) = 0;
  virtual int ObservationOfRow(int position) = 0;
  virtual std::vector<int> ColumnsOfVariable(int position) = 0;
  virtual bool TracksMarking() { return true; }
  // toStore false: the store's marks shown in the list; true: the list's
  // selection made the store's marks (and announced).
  virtual void SyncMarks(bool toStore);

  // ---- commands ----
  void OnLockRows();
  void OnLockColumns();
  void OnUpdateLockRows(CCmdUI* cmd);
  void OnUpdateLockColumns(CCmdUI* cmd);
  // A command-bar control of a command this list does not offer is hidden.
  void HideCommandControl(CCmdUI* cmd);

  // The holder the list is shown in (its view), or null.
  OzDataSeriesHolder* GetHolder() const;

protected:
  void UpdateValue(int col, int row, const char* text) override;
  // Moves the active cell for the list's own reasons (a new sheet, a new
  // column): the selection that follows is not the user's and leaves the
  // program's marks alone.
  void PlaceActiveCell(int col, int row);

  DECLARE_MESSAGE_MAP()

private:
  void ShowMarks(const std::set<int>& rows, const std::set<int>& columns);

  bool m_projectSource = false;
  bool m_placingActiveCell = false;
  boost::signals2::scoped_connection m_markingConnection;
};

// The rows and columns of the worksheet selection that stand for items:
// regions of whole rows give their item rows, regions of whole columns
// their item columns, the whole sheet nothing; a plain block of cells
// anywhere empties both.
void GetSelectedRowsAndColumns(std::set<int>& rows, std::set<int>& columns, OzmiraListInterface& list);
// Region 1 spans all columns (whole rows), or all rows (whole columns).
bool IsWholeRowSelection(const BaseWorksheetInterface& list);
bool IsWholeColumnSelection(const BaseWorksheetInterface& list);
// Whether a series of the selection runs over observations: whole rows say
// variables, whole columns observations, anything else asks the user. False
// when the user cancels the question.
bool ChooseObservationSeries(const BaseWorksheetInterface& list, bool& observations);
