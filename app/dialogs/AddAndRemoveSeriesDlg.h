#pragma once
// The "Add and/or Remove Series" dialog: edits the first group of the data
// series of the active plot or list in place. Each row is one series: its
// result vector, component, variable (or observation) and cross-validation
// round; the header row is the X axis, the last row adds a series, and the
// data-source box chooses the work set and prediction sets the series are
// computed for. OK rewrites the group and has the view apply it again.
#include <vector>

#include "guicomponents/CheckComboBox.h"
#include "platform/toolkit/ReportControl.h"
#include "winframework/dialogs/OvDialog.h"

class OzDataSeries;
class OzDataSeriesHolder;
class OzProjectData;
class OzmiraProject;

// The program's report control: dynamic creation under its own name, no
// behaviour of its own.
class OzmiraReportControl : public CXTPReportControl {
  DECLARE_DYNCREATE(OzmiraReportControl)
};

// The row's handle.
class SelectRecordButtonRecordItem : public CXTPReportRecordItem {};

// The short name of a row's result vector, chosen from the vectors the row
// may take.
class SeriesTypeReportRecordItem : public CXTPReportRecordItem {
public:
  // kind 1 observation-wise, 2 variable-wise; group -1 any group code.
  SeriesTypeReportRecordItem(const char* name, int kind, int group, bool offerNum, OzmiraProject* project);
  // Refills the choices for another kind and group, with the name.
  void Offer(int kind, int group, bool offerNum, const char* name);
  CString GetCaption(CXTPReportColumn* column) override;
  void OnConstraintChanged(CXTPReportRow* row, CXTPReportRecordItemConstraint* constraint) override;
  const CString& GetName() const { return m_name; }

private:
  CString m_name;
  OzmiraProject* m_project;
};

// A component or round: -99 not chosen, -2 not applicable, -1 "Last
// component", 0 and up that one.
class ComponentReportRecordItem : public CXTPReportRecordItem {
public:
  ComponentReportRecordItem(int value, int count, bool allowZero);
  void Offer(int value, int count, bool allowZero);
  CString GetCaption(CXTPReportColumn* column) override;
  void OnConstraintChanged(CXTPReportRow* row, CXTPReportRecordItemConstraint* constraint) override;
  int GetValue() const { return m_value; }

private:
  int m_value;
};

// The variable or observation of a row; index kind 0 X variables, 1 Y
// variables, 2 X then Y, 3 the project's variables, others none.
class VariableReportRecordItem : public CXTPReportRecordItem {
public:
  VariableReportRecordItem(const char* name, int indexKind, OzmiraProject* project);
  void Offer(const char* name, const std::vector<CString>& choices);
  CString GetCaption(CXTPReportColumn* column) override;
  void OnConstraintChanged(CXTPReportRow* row, CXTPReportRecordItemConstraint* constraint) override;
  const CString& GetName() const { return m_name; }

private:
  CString m_name;
  std::vector<CString> m_choices;
};

class AddAndRemoveSeriesDlg : public OvDialog {
public:
  static constexpr UINT kTemplateId = 105;
  static constexpr UINT kSourcesId = 1016;
  static constexpr UINT kReportId = 1065;
  static constexpr UINT kDeleteId = 1004;

  AddAndRemoveSeriesDlg(OzDataSeriesHolder* holder, OzmiraProject* project, CWnd* parent = nullptr);

  OzmiraReportControl& GetReport() { return m_report; }
  CheckComboBox& GetSources() { return m_sources; }
  bool IsModified() const { return Modified; }
  int GetSeriesKind() const { return SeriesKind; }

  // What the report's notifications do; public for the tests' hand.
  void OnValueChanged(CXTPReportRow* row, CXTPReportRecordItem* item, CXTPReportColumn* column);
  void OnDeleteSeries();

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnReportValueChanged(NMHDR* header, LRESULT* result);
  void OnReportKeyDown(NMHDR* header, LRESULT* result);
  void OnSourcesChanged();
  void OnUpdateNeedsRows(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

private:
  void AddSeriesRow(const OzProjectData* element, bool axis);
  void AddNewSeriesRow(int group);
  // The rows in order: header rows first, then the body.
  std::vector<CXTPReportRecord*> AllRecords();
  int BodyCount() { return m_report.GetRecords()->GetCount(); }
  std::vector<CString> NamesForIndexKind(int indexKind) const;
  void Message(const CString& text);

  OzmiraProject* Project;
  OzDataSeriesHolder* Holder;
  OzDataSeries* Series;
  int SeriesKind = 0;
  int ComponentCount = 0;
  int CrossValidationRounds = -1;
  bool Modified = false;
  bool Disabled = false;
  OzmiraReportControl m_report;
  CheckComboBox m_sources;
};
