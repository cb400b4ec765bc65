/*
 * Edits a BatchLevelRequest in a modal dialog and hands it back only after Create. The template is
 * registered in code, at load or just before the base class is built, and OnInitDialog fills the
 * controls from the request. From then on the controls hold the user's choices: OnUpdateCreate
 * reads them to enable the button, OnBrowse replaces the path, and OnOK gathers them into a new
 * request. Rows of the list and entries of m_offered share one index, so the rows must keep the
 * order in which they were inserted.
 */
#include "app/dialogs/BatchLevelDialog.h"

#include <algorithm>
#include <utility>

#include "platform/classlib/CCmdUI.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/SystemServices.h"
#include "utilities/files/OvPath.h"
#include "winframework/dialogs/OvFileDialog.h"

namespace {

void RegisterBatchLevelTemplate() {
  // This runs at load and again in each constructor, so later calls must find the template and
  // leave.
  if (ui::DialogTemplates::Find(BatchLevelDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  ui::DialogTemplate t;
  t.id = BatchLevelDialog::kTemplateId;
  t.caption = "Create Batch Level Project";
  t.rect = CRect(0, 0, 300, 206);
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "One row per batch, made from the checked &phase models:", CRect(7, 7, 293, 17)},
      {WidgetKind::ListCtrl, BatchLevelDialog::kModelsId, "", CRect(7, 19, 293, 64),
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS},
      {WidgetKind::Button, IDC_STATIC, "Each batch's row holds its duration, its end point and", CRect(7, 70, 293, 130),
       WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::Button, BatchLevelDialog::kScoresId, "the &scores of every component", CRect(14, 82, 286, 92),
       button | BS_AUTORADIOBUTTON | WS_GROUP},
      {WidgetKind::Button, BatchLevelDialog::kRawDataId, "the &raw data of every variable", CRect(14, 96, 286, 106),
       button | BS_AUTORADIOBUTTON},
      {WidgetKind::Button, BatchLevelDialog::kSummaryId,
       "a s&ummary of every variable (mean and standard deviation)", CRect(14, 110, 286, 120),
       button | BS_AUTORADIOBUTTON},
      {WidgetKind::Button, BatchLevelDialog::kExcludedId, "Also the &variables no phase model uses",
       CRect(7, 136, 293, 146), button | BS_AUTOCHECKBOX | WS_GROUP},
      {WidgetKind::Static, IDC_STATIC, "Project &file:", CRect(7, 156, 60, 166)},
      {WidgetKind::Edit, BatchLevelDialog::kPathId, "", CRect(62, 154, 236, 166), button | WS_BORDER | ES_AUTOHSCROLL},
      {WidgetKind::Button, BatchLevelDialog::kBrowseId, "&Browse...", CRect(243, 153, 293, 167), button},
      {WidgetKind::Button, IDOK, "Create", CRect(186, 185, 236, 199), button | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(243, 185, 293, 199), button},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterBatchLevelTemplate);

// Raw data and summary have their own buttons and everything else falls to scores, as in OnOK, so
// exactly one radio button starts checked.
UINT BatchLevelButtonOfContent(BatchLevelRequest::Content content) {
  switch (content) {
    case BatchLevelRequest::RawData:
      return BatchLevelDialog::kRawDataId;
    case BatchLevelRequest::Summary:
      return BatchLevelDialog::kSummaryId;
    default:
      return BatchLevelDialog::kScoresId;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(BatchLevelDialog, CDialog)
  ON_BN_CLICKED(BatchLevelDialog::kBrowseId, &BatchLevelDialog::OnBrowse)
  ON_UPDATE_COMMAND_UI(IDOK, &BatchLevelDialog::OnUpdateCreate)
END_MESSAGE_MAP()

BatchLevelDialog::BatchLevelDialog(const BatchLevelRequest& request, std::vector<CString> names, CWnd* parent)
    : CDialog((RegisterBatchLevelTemplate(), kTemplateId), parent),
      m_request(request),
      m_offered(request.models),
      m_names(std::move(names)) {}

// This binds m_models to its control, which is why OnInitDialog calls its base class before it
// touches the list.
void BatchLevelDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kModelsId), m_models);
}

BOOL BatchLevelDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The check boxes have to exist before rows are added, because SetCheck works on the state image
  // that this style brings.
  m_models.SetExtendedStyle(m_models.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  CRect client;
  m_models.GetClientRect(&client);
  // Room is kept for a vertical scroll bar, so that a long list does not need a horizontal one
  // too. A client 400 pixels wide with a 17 pixel bar gives 383, and the column is never under 60.
  m_models.InsertColumn(0, "Model", LVCFMT_LEFT, std::max(60, client.Width() - GetSystemMetrics(SM_CXVSCROLL)));
  for (std::size_t i = 0; i < m_offered.size(); ++i) {
    CString name;
    // With fewer names than models, the rest are shown by number: model 3 becomes "M3".
    if (i < m_names.size())
      name = m_names[i];
    else
      name.Format("M%d", m_offered[i]);
    const int row = m_models.InsertItem(static_cast<int>(i), name);
    if (row >= 0) m_models.SetCheck(row, TRUE);
  }
  const UINT chosen = BatchLevelButtonOfContent(m_request.content);
  for (UINT id : {kScoresId, kRawDataId, kSummaryId})
    CheckDlgButton(static_cast<int>(id), id == chosen ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(static_cast<int>(kExcludedId), m_request.excludedVariables ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(static_cast<int>(kPathId), m_request.path);
  return TRUE;
}

// Row r stands for m_offered[r]. With models 2, 5 and 7 offered and the middle row unchecked the
// result is 2 and 7, in the order of the request. The second bound keeps the index inside
// m_offered.
std::vector<int> BatchLevelDialog::CheckedModels() {
  std::vector<int> checked;
  for (int row = 0; row < m_models.GetItemCount() && row < static_cast<int>(m_offered.size()); ++row)
    if (m_models.GetCheck(row)) checked.push_back(m_offered[static_cast<std::size_t>(row)]);
  return checked;
}

// Reads the live controls, since m_request does not change before OnOK. A path of blanks counts as
// empty.
void BatchLevelDialog::OnUpdateCreate(CCmdUI* ui) {
  CString path;
  GetDlgItemText(static_cast<int>(kPathId), path);
  path.Trim();
  ui->Enable(!CheckedModels().empty() && !path.IsEmpty());
}

void BatchLevelDialog::OnBrowse() {
  CString path;
  GetDlgItemText(static_cast<int>(kPathId), path);
  const CString name = OvGetFileName(path);
  OvFileDialog dialog(OvFileDialog::Project, FALSE, "otp", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "Ozmira Project Files (*.otp)|*.otp|", this);
  // lpstrInitialDir holds only a pointer, so folder must live until DoModal has returned.
  const CString folder = OvGetDirectory(path);
  if (!folder.IsEmpty()) dialog.GetOFN().lpstrInitialDir = folder;
  // Cancelling leaves the typed path as it was.
  if (dialog.DoModal() != IDOK) return;
  SetDlgItemText(static_cast<int>(kPathId), dialog.GetPathName());
}

void BatchLevelDialog::OnOK() {
  // Working on a copy keeps m_request unchanged when the input is refused, and carries over
  // whatever the dialog has no control for.
  BatchLevelRequest chosen = m_request;
  chosen.models = CheckedModels();
  GetDlgItemText(static_cast<int>(kPathId), chosen.path);
  chosen.path.Trim();
  // The button is grey for these, but Enter reaches here too.
  if (chosen.models.empty() || chosen.path.IsEmpty()) return;
  chosen.content = IsDlgButtonChecked(static_cast<int>(kRawDataId)) == BST_CHECKED   ? BatchLevelRequest::RawData
                   : IsDlgButtonChecked(static_cast<int>(kSummaryId)) == BST_CHECKED ? BatchLevelRequest::Summary
                                                                   : BatchLevelRequest::Scores;
  chosen.excludedVariables = IsDlgButtonChecked(static_cast<int>(kExcludedId)) == BST_CHECKED;
  // Stored before the dialog ends, so that GetRequest gives the choice once DoModal returns.
  m_request = chosen;
  EndDialog(IDOK);
}
