/*
 * Shows the current project's observations as rows with a check box and hands the checked ones
 * back in ReferenceIndexes as positions counted from 1. OnInitDialog turns the incoming positions
 * into check marks, and OnOK turns the marks back into positions; on Cancel the vector keeps its
 * old content. Highlighting a row and checking it are separate states: the context menu commands
 * pass through ForEachRow, which lets a small function decide both for a row from its former
 * highlight.
 */
#include "app/dialogs/ReferenceSpectraDlg.h"

#include <algorithm>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/strings/OvString.h"

namespace {

// The list is no template control: it takes this rectangle.
const CRect kReferenceListRect(6, 36, 243, 217);

// The constructor calls this inside the base class argument, so that the template is registered
// before OvDialog receives its id. If the load-time run has already registered it, the call does
// nothing.
void RegisterReferenceSpectraTemplate() {
  if (ui::DialogTemplates::Find(ReferenceSpectraDlg::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = ReferenceSpectraDlg::kTemplateId;
  t.caption = "Select Reference Spectrum";
  t.rect = CRect(0, 0, 250, 244);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC,
       "Select the observations to use as reference spectrum. The average of the selected spectra will be used. ",
       CRect(6, 6, 243, 29), WS_CHILD | WS_VISIBLE},
      {WidgetKind::Static, IDC_STATIC, "Right-click in the list for options to select and unselect spectra.",
       CRect(6, 26, 203, 34), WS_CHILD | WS_VISIBLE},
      {WidgetKind::Button, IDOK, "OK", CRect(138, 222, 188, 238), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(192, 222, 242, 238), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterReferenceSpectraTemplate);

}  // namespace

// If either item has a priority of 0 or more, priorities alone decide: 2 sorts before 5, and a
// negative one before 0. Otherwise the captions decide, also when the other item is of a different
// class. A missing item sorts first.
int OvXtpReportRecordItemNumberOrText::Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) {
  auto* text = dynamic_cast<OvXtpReportRecordItemNumberOrText*>(other);
  if (text != nullptr && (m_sortPriority >= 0 || text->m_sortPriority >= 0))
    return m_sortPriority < text->m_sortPriority ? -1 : m_sortPriority > text->m_sortPriority ? 1 : 0;
  if (other == nullptr) return 1;
  return OvString::ovstrnumbericmp(GetCaption(column), other->GetCaption(column));
}

BEGIN_MESSAGE_MAP(ReferenceSpectraDlg, OvDialog)
ON_COMMAND(ReferenceSpectraDlg::kSelectAll, &ReferenceSpectraDlg::OnSelectAll)
ON_COMMAND(ReferenceSpectraDlg::kUnselectAll, &ReferenceSpectraDlg::OnUnselectAll)
ON_COMMAND(ReferenceSpectraDlg::kComplement, &ReferenceSpectraDlg::OnComplement)
ON_COMMAND(ReferenceSpectraDlg::kSelectMarked, &ReferenceSpectraDlg::OnSelectMarked)
ON_COMMAND(ReferenceSpectraDlg::kUnselectMarked, &ReferenceSpectraDlg::OnUnselectMarked)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

ReferenceSpectraDlg::ReferenceSpectraDlg(const std::vector<int>& current, CWnd* parent)
    : OvDialog((RegisterReferenceSpectraTemplate(), kTemplateId), parent, 0), ReferenceIndexes(current) {}

BOOL ReferenceSpectraDlg::OnInitDialog() {
  OvDialog::OnInitDialog();
  CRect rect = kReferenceListRect;
  // The rectangle is in dialog units like those of the template, and Create needs pixels.
  MapDialogRect(&rect);
  m_report.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, kListId);
  m_report.SetMultipleSelection(TRUE);
  m_report.AddColumn(new CXTPReportColumn(0, "Incl/Excl", 40, TRUE, -1, TRUE));
  // Without a project the list keeps its check column but gets no rows, and OK then yields an
  // empty vector.
  OzmiraProject* project = GetCurrentProject(false);
  if (project != nullptr) {
    const std::vector<CString>& labels = project->GetObservationIDLabels();
    const OzmiraProject::NameRows& names = project->GetObservationNames();
    for (size_t i = 0; i < labels.size(); ++i)
      m_report.AddColumn(new CXTPReportColumn(static_cast<int>(i) + 1, labels[i], 40, TRUE, -1, TRUE));
    const int count = project->GetNumObservations();
    // p is the position counted from 1 that ReferenceIndexes stores. An empty vector on entry
    // means that every observation starts checked.
    for (int p = 1; p <= count; ++p) {
      auto* record = new CXTPReportRecord;
      CXTPReportRecordItem* check = record->AddItem(new CXTPReportRecordItem);
      check->HasCheckbox(TRUE);
      check->SetChecked(ReferenceIndexes.empty() ||
                        std::find(ReferenceIndexes.begin(), ReferenceIndexes.end(), p) != ReferenceIndexes.end());
      // Items go in column order, the check box as item 0 and label i as item i + 1, to match the
      // column indexes above. Names are held per label, then per observation: for i = 1 and p = 3
      // the text is names[1][2]. A missing name gives an empty cell instead of a read past the
      // end.
      for (size_t i = 0; i < labels.size(); ++i) {
        const CString id = i < names.size() && p <= static_cast<int>(names[i].size())
                               ? names[i][static_cast<size_t>(p - 1)]
                               : CString();
        record->AddItem(new OvXtpReportRecordItemNumberOrText(id));
      }
      m_report.AddRecord(record);
    }
  }
  // The rows are built from the records, so this has to follow the last AddRecord.
  m_report.Populate();
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  AddAnchor(kListId, TOP_LEFT, BOTTOM_RIGHT);
  return TRUE;
}

// Position i + 1 is right only while the records stay in the order in which OnInitDialog added
// them, so the loop walks records and not the displayed rows. With nothing checked the vector ends
// up empty, which a later dialog given that vector shows as everything checked.
void ReferenceSpectraDlg::OnOK() {
  ReferenceIndexes.clear();
  CXTPReportRecords* records = m_report.GetRecords();
  for (int i = 0; i < records->GetCount(); ++i) {
    CXTPReportRecordItem* check = records->GetAt(i)->GetItem(0);
    if (check != nullptr && check->IsChecked()) ReferenceIndexes.push_back(i + 1);
  }
  OvDialog::OnOK();
}

// The two commands for marked rows appear only when a row is highlighted. The 0 between the groups
// is no command but stands for a separator, which OnContextMenu draws.
std::vector<UINT> ReferenceSpectraDlg::ContextMenuCommands() const {
  std::vector<UINT> ids;
  if (!m_report.GetSelectedRows().empty()) ids = {kSelectMarked, kUnselectMarked, 0};
  ids.insert(ids.end(), {kSelectAll, kUnselectAll, kComplement});
  return ids;
}

void ReferenceSpectraDlg::OnContextMenu(CWnd* window, CPoint point) {
  if (window != &m_report) return;
  CMenu menu;
  menu.CreatePopupMenu();
  for (UINT id : ContextMenuCommands()) {
    switch (id) {
      case 0: menu.AppendMenu(MF_SEPARATOR); break;
      case kSelectMarked: menu.AppendMenu(MF_STRING, id, "Select All Marked Items"); break;
      case kUnselectMarked: menu.AppendMenu(MF_STRING, id, "Unselect All Marked Items"); break;
      case kSelectAll: menu.AppendMenu(MF_STRING, id, "Select All Items"); break;
      case kUnselectAll: menu.AppendMenu(MF_STRING, id, "Unselect All Items"); break;
      default: menu.AppendMenu(MF_STRING, id, "Select Complement"); break;
    }
  }
  // With the dialog as owner, the chosen command arrives through the message map as an ordinary
  // WM_COMMAND.
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

// Calls change(wasSelected, select, checked) for rows that have a check item; the function sets
// the last two by reference. Both start with the row's present state, so what it leaves alone is
// kept.
template <typename Change>
void ReferenceSpectraDlg::ForEachRow(Change change) {
  // One redraw at the end.
  m_report.SetRedraw(FALSE);
  // The highlights are recorded for the whole list before ClearSelection wipes them, because both
  // the change function and the default for select need the former state.
  const std::vector<CXTPReportRow*> selected = m_report.GetSelectedRows();
  std::vector<std::pair<CXTPReportRow*, bool>> rows;
  for (int i = 0; i < m_report.GetRowCount(); ++i) {
    CXTPReportRow* row = m_report.GetRow(i);
    rows.emplace_back(row, std::find(selected.begin(), selected.end(), row) != selected.end());
  }
  m_report.ClearSelection();
  for (const auto& [row, wasSelected] : rows) {
    CXTPReportRecordItem* check = row->GetRecord() != nullptr ? row->GetRecord()->GetItem(0) : nullptr;
    bool select = wasSelected;
    if (check != nullptr) {
      bool checked = check->IsChecked() != FALSE;
      change(wasSelected, select, checked);
      check->SetChecked(checked);
    }
    // Rows without a record or check item skip the change but still get their highlight back here.
    if (select) m_report.SelectRow(row, true);
  }
  m_report.SetRedraw(TRUE);
  m_report.Invalidate();
}

void ReferenceSpectraDlg::OnSelectAll() {
  ForEachRow([](bool, bool& select, bool& checked) { select = checked = true; });
}

void ReferenceSpectraDlg::OnUnselectAll() {
  ForEachRow([](bool, bool& select, bool& checked) { select = checked = false; });
}

// The complement is taken of the highlighted rows, not of the checked ones. If only row 2 of three
// is highlighted, rows 1 and 3 end up highlighted and checked and row 2 neither, whatever was
// checked before.
void ReferenceSpectraDlg::OnComplement() {
  ForEachRow([](bool was, bool& select, bool& checked) { select = checked = !was; });
}

// Only adds check marks: rows outside the highlight keep theirs, and the highlight itself stays,
// so a further command can use the same rows.
void ReferenceSpectraDlg::OnSelectMarked() {
  ForEachRow([](bool was, bool&, bool& checked) {
    if (was) checked = true;
  });
}

// The counterpart that only removes check marks, again leaving other rows and the highlight as
// they were.
void ReferenceSpectraDlg::OnUnselectMarked() {
  ForEachRow([](bool was, bool&, bool& checked) {
    if (was) checked = false;
  });
}
