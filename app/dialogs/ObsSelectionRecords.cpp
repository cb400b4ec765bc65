/*
 * Supplies the rows, cell comparisons and footer drawing for the two reports of the observation
 * groups dialog. A ButtonRecord creates its two cells from its own name and size, and its type
 * decides whether the name can be edited. The paint manager recognises the footer's choice cell by
 * its class, gives that row extra height and passes its drawing to the dialog.
 */
#include "app/dialogs/ObsSelectionRecords.h"

#include "app/dialogs/OzmiraObsSelectionDialog.h"
#include "utilities/strings/OvString.h"

// An item compared with nothing sorts after it.
int OvXtpReportRecordItemText::Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) {
  if (other == nullptr) return 1;
  return OvString::ovstrnumbercmp(GetCaption(column), other->GetCaption(column));
}

ButtonRecord::ButtonRecord() {
  AddItem(new OvXtpReportRecordItemText(""));
  AddItem(new CXTPReportRecordItemNumber(0, "%g"));
  SetEditable(FALSE);
  for (int i = 0; i < GetItemCount(); ++i) GetItem(i)->SetEditable(FALSE);
}

ButtonRecord::ButtonRecord(const CString& name, int size, int type) : m_name(name), m_size(size), m_type(type) {
  AddItems();
}

// The cells are built anew from the stored name and size, so a caption edited in the original's
// cell is not carried over. Children that are not ButtonRecords are left out.
ButtonRecord::ButtonRecord(const ButtonRecord& other)
    : CXTPReportRecord(), m_name(other.m_name), m_size(other.m_size), m_type(other.m_type) {
  AddItems();
  for (CXTPReportRecord* child : other.GetChilds())
    if (auto* record = dynamic_cast<ButtonRecord*>(child)) AddChild(new ButtonRecord(*record));
}

void ButtonRecord::AddItems() {
  CXTPReportRecordItem* name = AddItem(new OvXtpReportRecordItemText(m_name));
  CXTPReportRecordItem* size = AddItem(new CXTPReportRecordItemNumber(m_size, "%g"));
  // Groups, the "New Group..." row and patterns are renamed in place.
  const bool editable = m_type == kGroupRecord || m_type == kNewGroupRecord || m_type == kPatternRecord;
  name->SetEditable(editable);
  size->SetEditable(FALSE);
}

CString CMessageRecordItemRadioGroup::GetCaption(CXTPReportColumn*) {
  CString text;
  text.Format("%d", m_selected);
  return text;
}

// An item of another class counts as option 0.
int CMessageRecordItemRadioGroup::Compare(CXTPReportColumn*, CXTPReportRecordItem* other) {
  auto* radio = dynamic_cast<CMessageRecordItemRadioGroup*>(other);
  const int theirs = radio ? radio->m_selected : 0;
  return m_selected < theirs ? -1 : (m_selected > theirs ? 1 : 0);
}

// The test looks at the first cell, so the choice must stay in column 0 to get the tall row.
int CXTPCustomDrawReportPaintManager::GetRowHeight(CDC* dc, CXTPReportRow* row) {
  if (row && row->GetRecord() && row->GetRecord()->GetItemCount() > 0 &&
      dynamic_cast<CMessageRecordItemRadioGroup*>(row->GetRecord()->GetItem(0)))
    return kChoiceRowHeight;
  return CXTPReportPaintManager::GetRowHeight(dc, row);
}

void CXTPCustomDrawReportPaintManager::DrawItemCaption(CDC* dc, CXTPReportRow* row, CXTPReportRecordItem* item,
                                                       CXTPReportColumn* column, CRect rect) {
  if (m_dialog && dynamic_cast<CMessageRecordItemRadioGroup*>(item)) {
    m_dialog->DrawRemainingChoice(dc, rect);
    return;
  }
  CXTPReportPaintManager::DrawItemCaption(dc, row, item, column, rect);
}
