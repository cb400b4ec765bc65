/*
 * Edits the transformation and the lags of a model's single variables in copies held in m_rows,
 * without writing to the model. OnInitDialog gathers the rows from the workset's terms, and
 * choosing a row loads its values into the controls. Set checks the controls and writes them to
 * the selected rows, and OK closes with the rows as they then are. List row i shows m_rows[i], so
 * the list must not be sorted or changed apart from the vector.
 */
#include "app/dialogs/IndividualTransformDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "numeric/scaling/TransformE.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "project/core/NCProject.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

void RegisterIndividualTransformTemplate() {
  // Both the registration at load and the constructor come here, and the template must be
  // registered once.
  if (ui::DialogTemplates::Find(IndividualTransformDialog::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  typedef IndividualTransformDialog D;
  ui::DialogTemplate t;
  t.id = D::kTemplateId;
  t.caption = "Individual Transformations and Lags";
  t.rect = CRect(0, 0, 300, 226);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC,
       "Select variables, choose their transformation and lags, and click Set.", CRect(7, 7, 293, 17)},
      {WidgetKind::ListCtrl, D::kListId, "", CRect(7, 20, 293, 120), child | LVS_REPORT | LVS_SHOWSELALWAYS},
      {WidgetKind::Static, IDC_STATIC, "&Transformation:", CRect(7, 130, 64, 140)},
      {WidgetKind::ComboBox, D::kTransformId, "", CRect(66, 128, 190, 200), child | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "C&1:", CRect(7, 148, 20, 158)},
      {WidgetKind::Edit, D::kC1Id, "", CRect(22, 146, 72, 158), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, IDC_STATIC, "C&2:", CRect(80, 148, 93, 158)},
      {WidgetKind::Edit, D::kC2Id, "", CRect(95, 146, 145, 158), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, IDC_STATIC, "C&3:", CRect(153, 148, 166, 158)},
      {WidgetKind::Edit, D::kC3Id, "", CRect(168, 146, 218, 158), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, IDC_STATIC, "&Lags:", CRect(7, 166, 30, 176)},
      {WidgetKind::Edit, D::kLagsId, "", CRect(32, 164, 145, 176), child | ES_AUTOHSCROLL},
      {WidgetKind::Static, IDC_STATIC, "for example 1, 2", CRect(150, 166, 240, 176)},
      {WidgetKind::Button, D::kSetId, "&Set", CRect(243, 128, 293, 142), child},
      {WidgetKind::Button, IDOK, "OK", CRect(187, 205, 237, 219), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(243, 205, 293, 219), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterIndividualTransformTemplate);

// Whether the kind's own formula ("C1*X+C2", "(C1*X+C2)^C3") uses constant
// k: the fields of the constants it does not use are greyed, and Set reads
// only the others.
bool FormulaUsesConstant(TransformE::Transform type, int k) {
  const char* formula = TransformE::GetFormula(type);
  if (formula == nullptr) return false;
  // The name is built from a single digit, so k = 2 looks for "C2". In "C1*X+C2" it is found and
  // "C3" is not; a kind without a formula uses no constant.
  const char name[] = {'C', static_cast<char>('0' + k), '\0'};
  return std::strstr(formula, name) != nullptr;
}

CString ConstantText(float value) {
  // A constant of -99 appears as an empty field, which OnTransformChosen may then fill with a
  // default; 0.5 appears as "0.5".
  if (value == -99.0f) return CString();
  CString text;
  text.Format("%g", static_cast<double>(value));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(IndividualTransformDialog, OvDialog)
  ON_BN_CLICKED(IndividualTransformDialog::kSetId, &IndividualTransformDialog::OnSet)
  ON_CBN_SELCHANGE(IndividualTransformDialog::kTransformId, &IndividualTransformDialog::OnTransformChosen)
  ON_NOTIFY(LVN_ITEMCHANGED, IndividualTransformDialog::kListId, &IndividualTransformDialog::OnListSelectionChanged)
  ON_UPDATE_COMMAND_UI(IndividualTransformDialog::kSetId, &IndividualTransformDialog::OnUpdateSet)
END_MESSAGE_MAP()

IndividualTransformDialog::IndividualTransformDialog(OzmiraModel* model, CWnd* parent)
    : OvDialog((RegisterIndividualTransformTemplate(), kTemplateId), parent, 0), m_model(model) {}

const std::vector<CString>& IndividualTransformDialog::TransformNames() {
  // "Log: 10LOG(C1*X+C2)": each kind's name and its formula, in the order
  // of the kinds from None on.
  static const std::vector<CString> names = [] {
    std::vector<CString> made;
    // Entry i belongs to kind TransformNone + i. LoadControls, OnTransformChosen and OnSet convert
    // between box position and kind by that offset, so leaving out or reordering a kind here would
    // make them pick the wrong one.
    for (int k = TransformE::TransformNone; k <= TransformE::Power; ++k) {
      const auto kind = static_cast<TransformE::Transform>(k);
      CString name(TransformE::GetTransformName(kind));
      const CString formula(TransformE::GetFormula(kind));
      if (!formula.IsEmpty()) name += ": " + formula;
      made.push_back(name);
    }
    return made;
  }();
  return names;
}

// The lags 1 and 2 become "1, 2", a form ParseLags reads back; no lags give an empty text.
CString IndividualTransformDialog::FormatLags(const std::vector<int>& lags) {
  CString text;
  for (size_t i = 0; i < lags.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(lags[i]).c_str();
  }
  return text;
}

bool IndividualTransformDialog::ParseLags(const char* text, int maximum, std::vector<int>& lags) {
  // Lags are gathered apart and handed over only at the end, so a refused text leaves the caller's
  // list unchanged. With a maximum of 10, "1, 2 2" gives 1 and 2, while "0", "1.5" and "10" are
  // refused. An empty text is accepted and means no lags.
  std::vector<int> read;
  const std::string s = text != nullptr ? text : "";
  size_t at = 0;
  while (at < s.size()) {
    if (s[at] == ',' || s[at] == ' ' || s[at] == '\t') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < s.size() && s[end] != ',' && s[end] != ' ' && s[end] != '\t') ++end;
    const std::string word = s.substr(at, end - at);
    char* stop = nullptr;
    const long value = std::strtol(word.c_str(), &stop, 10);
    // The whole word must be a number, so "3x" fails. A number too large for long comes back as
    // LONG_MAX and fails the upper bound, which also ensures that the casts to int below lose
    // nothing.
    if (stop == word.c_str() || *stop != '\0' || value < 1 || value >= maximum) return false;
    // A repeated lag is dropped, and the others keep the order in which they were typed.
    if (std::find(read.begin(), read.end(), static_cast<int>(value)) == read.end())
      read.push_back(static_cast<int>(value));
    at = end;
  }
  lags = read;
  return true;
}

void IndividualTransformDialog::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kListId), m_list);
}

BOOL IndividualTransformDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  m_list.InsertColumn(0, "Variable", LVCFMT_LEFT, 150);
  m_list.InsertColumn(1, "Transformation", LVCFMT_LEFT, 190);
  m_list.InsertColumn(2, "Lags", LVCFMT_LEFT, 70);
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(kTransformId)))) {
    // The box has no sorting style, so the entries keep the order of the kinds.
    for (const CString& name : TransformNames()) box->AddString(name);
    box->SetCurSel(0);
  }
  // One row per unlagged single variable of the model, its lags gathered
  // from the lagged copies of it.
  m_rows.clear();
  OzmiraProject* project = m_model != nullptr ? m_model->GetProject() : nullptr;
  OzmiraModel::WorksetPtr workset = m_model != nullptr ? m_model->GetWorksetSpec() : OzmiraModel::WorksetPtr();
  const NCVariables* variables =
      project != nullptr && project->GetProject() != nullptr ? project->GetProject()->GetVariables() : nullptr;
  if (workset.Get() != nullptr && variables != nullptr) {
    // Filled in step with m_rows, so that a position found here is also the row's index.
    std::vector<unsigned long> mothers;
    for (int n = 1; n <= workset->SizeTerms(); ++n) {
      const ModelTerm* term = workset->GetModelTerm(n);
      if (term == nullptr || term->GetTermOrder() != 1 || term->HasLags()) continue;
      Row row;
      row.name = term->GetUserID(variables, 1).c_str();
      row.variable = project->FindVariable(row.name);
      // Without a stored transformation the row keeps the default one.
      if (const TransformStruct* transform = workset->GetTransform(n)) row.transform = *transform;
      m_rows.push_back(row);
      mothers.push_back(term->GetMotherVariable(1));
    }
    // A second pass is needed because a lagged term may come before its unlagged variable. A
    // variable with two further terms at lags 1 and 2 gets one row with both lags; a lagged term
    // whose unlagged variable is not among the rows is passed over.
    for (int n = 1; n <= workset->SizeTerms(); ++n) {
      const ModelTerm* term = workset->GetModelTerm(n);
      if (term == nullptr || term->GetTermOrder() != 1 || !term->HasLags()) continue;
      const auto at = std::find(mothers.begin(), mothers.end(), term->GetMotherVariable(1));
      if (at != mothers.end()) m_rows[static_cast<size_t>(at - mothers.begin())].lags.push_back(term->GetLag(1));
    }
  }
  // This is the exclusive upper bound for lags; without a model it is 0, and any lag entered is
  // refused.
  m_observations = m_model != nullptr ? m_model->GetNumObservations() : 0;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    m_list.InsertItem(static_cast<int>(i), m_rows[i].name);
    ShowRow(static_cast<int>(i));
  }
  if (!m_rows.empty()) {
    m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    LoadControls(0);
  } else {
    EnableConstants(TransformE::TransformNone);
  }
  GotoDlgCtrl(&m_list);
  // FALSE tells the dialog manager that the focus has been set; TRUE would move it to the first
  // control in tab order.
  return FALSE;
}

void IndividualTransformDialog::ShowRow(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  const Row& r = m_rows[static_cast<size_t>(row)];
  // An undefined transformation is shown as "None" too, matching what LoadControls selects for it.
  const bool none = r.transform.GetTransform() == TransformE::TransformNone ||
                    r.transform.GetTransform() == TransformE::TransformUndefined;
  m_list.SetItemText(row, 1, none ? CString("None") : r.transform.ToString(false));
  m_list.SetItemText(row, 2, FormatLags(r.lags));
}

void IndividualTransformDialog::LoadControls(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  const Row& r = m_rows[static_cast<size_t>(row)];
  int type = static_cast<int>(r.transform.GetTransform());
  // A kind outside the box's range is treated as None, so that the position below is valid and the
  // constants are greyed to match. Setting the position in code sends no selection notice, so
  // OnTransformChosen does not fill in defaults here.
  if (type < TransformE::TransformNone || type > TransformE::Power) type = TransformE::TransformNone;
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(kTransformId))))
    box->SetCurSel(type - TransformE::TransformNone);
  const UINT ids[] = {kC1Id, kC2Id, kC3Id};
  for (int k = 0; k < 3; ++k)
    if (CWnd* edit = GetDlgItem(static_cast<int>(ids[k]))) edit->SetWindowText(ConstantText(r.transform.GetConstant(k + 1)));
  if (CWnd* edit = GetDlgItem(static_cast<int>(kLagsId))) edit->SetWindowText(FormatLags(r.lags));
  EnableConstants(static_cast<TransformE::Transform>(type));
}

void IndividualTransformDialog::EnableConstants(TransformE::Transform type) {
  const UINT ids[] = {kC1Id, kC2Id, kC3Id};
  for (int k = 0; k < 3; ++k)
    if (CWnd* edit = GetDlgItem(static_cast<int>(ids[k]))) edit->EnableWindow(FormulaUsesConstant(type, k + 1));
}

void IndividualTransformDialog::OnListSelectionChanged(NMHDR*, LRESULT* result) {
  // The controls show the first chosen row, ready to be changed for all.
  const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
  // When nothing is selected the controls keep what they show.
  if (first >= 0) LoadControls(first);
  if (result != nullptr) *result = 0;
}

void IndividualTransformDialog::OnTransformChosen() {
  // Empty constants the chosen formula uses get the values that leave the
  // variable's own scale: C1 = 1 and C2 = 0, for the logit the bounds 0 and
  // 1; the power's exponent is the user's to give.
  int choice = 0;
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(kTransformId)))) choice = box->GetCurSel();
  // A box without a selection reports -1, which is raised to 0 and so read as None.
  const auto type = static_cast<TransformE::Transform>(TransformE::TransformNone + std::max(0, choice));
  EnableConstants(type);
  // Defaults are given only for formulas with C1.
  if (!FormulaUsesConstant(type, 1)) return;
  const bool logit = type == TransformE::Logit;
  const std::pair<UINT, const char*> defaults[] = {{kC1Id, logit ? "0" : "1"}, {kC2Id, logit ? "1" : "0"}};
  for (const auto& entry : defaults) {
    CWnd* edit = GetDlgItem(static_cast<int>(entry.first));
    if (edit == nullptr) continue;
    CString text;
    edit->GetWindowText(text);
    text.Trim();
    // Values already present stay: for the logit, an empty C1 beside a C2 of 5 becomes 0 and the 5
    // is kept.
    if (text.IsEmpty()) edit->SetWindowText(entry.second);
  }
}

void IndividualTransformDialog::OnUpdateSet(CCmdUI* ui) { ui->Enable(m_list.GetSelectedCount() > 0); }

void IndividualTransformDialog::Refuse(const char* message, UINT focus) {
  OvMessageBox(this, message, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONWARNING);
  // The focus goes to the offending field with its text selected, so that typing replaces it.
  if (CWnd* control = GetDlgItem(static_cast<int>(focus))) {
    GotoDlgCtrl(control);
    if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetSel(0, -1);
  }
}

bool IndividualTransformDialog::ReadConstant(UINT id, float& value) {
  CString text;
  if (CWnd* edit = GetDlgItem(static_cast<int>(id))) edit->GetWindowText(text);
  text.Trim();
  // The comparison of the value with itself fails only for NaN, which is thereby refused as a
  // constant.
  return OvString::ToFloat(text, value) && value == value;
}

void IndividualTransformDialog::OnSet() {
  if (m_list.GetSelectedCount() == 0) return;
  int choice = 0;
  if (auto* box = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(kTransformId)))) choice = box->GetCurSel();
  if (choice < 0) choice = 0;
  const auto type = static_cast<TransformE::Transform>(TransformE::TransformNone + choice);
  // All input is checked into local values before any row is touched, so a refused constant or lag
  // leaves the rows as they were.
  TransformStruct transform;
  transform.SetTransform(type);
  const UINT ids[] = {kC1Id, kC2Id, kC3Id};
  const char* const names[] = {"C1", "C2", "C3"};
  for (int k = 0; k < 3; ++k) {
    // Fields the formula does not use are skipped, so text left in a greyed field cannot stop Set.
    if (!FormulaUsesConstant(type, k + 1)) continue;
    float value = 0.0f;
    if (!ReadConstant(ids[k], value)) {
      CString message;
      message.Format("Please enter a number for %s.", names[k]);
      Refuse(message, ids[k]);
      return;
    }
    transform.SetConstant(k + 1, value);
  }
  CString lagText;
  if (CWnd* edit = GetDlgItem(static_cast<int>(kLagsId))) edit->GetWindowText(lagText);
  std::vector<int> lags;
  // With 20 observations a lag of 19 is accepted and 20 is refused.
  if (!ParseLags(lagText, m_observations, lags)) {
    CString message;
    // The lower limit of 1 keeps the message from naming a range such as "1 to 0" when there are
    // fewer than two observations.
    message.Format("The lags must be whole numbers from 1 to %d, separated by commas.", std::max(1, m_observations - 1));
    Refuse(message, kLagsId);
    return;
  }
  // Each selected row has its transformation and lags replaced, not added to, so an empty lag
  // field removes the lags of all of them.
  for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED)) {
    Row& row = m_rows[static_cast<size_t>(i)];
    row.transform = transform;
    row.lags = lags;
    ShowRow(i);
  }
}

// The controls are not read here: values typed but not applied with Set do not reach the rows.
void IndividualTransformDialog::OnOK() { EndDialog(IDOK); }
