#pragma once
// The records and items of the two reports of the observation groups
// dialog: a ButtonRecord is one row (an identifier, a group, the "New
// Group..." row, a member, a pattern or an identifier a pattern matched)
// with its name and size; names sort in natural order; the Groups report's
// footer holds the choice for the remaining observations, drawn by the
// dialog through its paint manager.
#include "platform/toolkit/ReportControl.h"

class OzmiraObsSelectionDialog;

// Types of a ButtonRecord.
enum ObsSelectionRecordType {
  kUngroupedRecord = 1,
  kGroupRecord = 2,
  kNewGroupRecord = 3,
  kMemberRecord = 4,
  kPatternRecord = 5,
  kMatchedRecord = 6
};

class OvXtpReportRecordItemText : public CXTPReportRecordItemText {
public:
  explicit OvXtpReportRecordItemText(LPCTSTR value = nullptr) : CXTPReportRecordItemText(value) {}
  // Runs of digits compare by value: 2 before 10.
  int Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) override;
};

class ButtonRecord : public CXTPReportRecord {
public:
  // An empty record (type 1, no name, size 0) with an empty text and a zero
  // size; it is not editable.
  ButtonRecord();
  ButtonRecord(const CString& name, int size, int type);
  // A deep copy: name, size, type and every child, recursively.
  explicit ButtonRecord(const ButtonRecord& other);

  CString GetName() const { return m_name; }
  int GetSize() const { return m_size; }
  int GetType() const { return m_type; }

private:
  void AddItems();
  CString m_name;
  int m_size = 0;
  int m_type = kUngroupedRecord;
};

class CMessageRecordItemRadioGroup : public CXTPReportRecordItem {
public:
  CMessageRecordItemRadioGroup(int style = 0, int selected = 0) : m_style(style), m_selected(selected) {}
  int GetSelected() const { return m_selected; }
  void SetSelected(int option) { m_selected = option; }
  int GetStyle() const { return m_style; }
  CString GetCaption(CXTPReportColumn* column) override;
  int Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) override;

private:
  int m_style;
  int m_selected;  // 0 "Separate Groups", 1 "One Group"
};

class CXTPCustomDrawReportPaintManager : public CXTPReportPaintManager {
public:
  static constexpr int kChoiceRowHeight = 49;
  explicit CXTPCustomDrawReportPaintManager(OzmiraObsSelectionDialog* dialog) : m_dialog(dialog) {
    SetColumnStyle(4);
  }
  int GetRowHeight(CDC* dc, CXTPReportRow* row) override;
  void DrawItemCaption(CDC* dc, CXTPReportRow* row, CXTPReportRecordItem* item, CXTPReportColumn* column,
                       CRect rect) override;

private:
  OzmiraObsSelectionDialog* m_dialog;
};
