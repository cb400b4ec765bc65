/*
 * Shows the modal dialogs that edit the settings of spectral filters, one step at a time or as a
 * chain, and words a step's settings as text for the chain's list. The step dialogs load their
 * controls from a step and write back to it on OK, once the points field has passed its check. The
 * chain dialog works on its own list of steps, calls the step editors for filters that have
 * settings, and hands the list over on OK. Templates are registered before a dialog is
 * constructed, and the template settings reach the same dialogs through callbacks installed at
 * load.
 */
#include "app/projectcreation/FilterDialogs.h"

#include <algorithm>

#include "app/core/CurrentObjects.h"
#include "app/templates/settings/PropertyGridItemSpectra.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/OvInputDialog.h"

namespace {

constexpr DWORD kFdButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

// The first button of a set carries WS_GROUP, which starts a new group for the automatic radio
// buttons. Without it on "Quadratic", choosing a polynomial order would clear the chosen
// derivative order, as all five buttons would form one group.
ui::ControlTemplate FdRadio(UINT id, const char* text, int left, int top, bool first) {
  return {ui::WidgetKind::Button, id, text, CRect(left, top, left + 90, top + 10),
          kFdButton | BS_AUTORADIOBUTTON | (first ? WS_GROUP : 0u)};
}

// Runs at load and again from each dialog's constructor, where the comma expression calls it
// before the base class receives the template id. The Find test before each block makes the
// repeated calls register nothing twice.
void FdRegisterTemplates() {
  using ui::WidgetKind;
  if (ui::DialogTemplates::Find(DerivativesDlg::kTemplateId) == nullptr) {
    ui::DialogTemplate t;
    t.id = DerivativesDlg::kTemplateId;
    t.caption = "Derivatives Options";
    t.rect = CRect(0, 0, 220, 130);
    t.controls = {
        {WidgetKind::Button, IDC_STATIC, "Derivative order", CRect(7, 7, 105, 60), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
        FdRadio(DerivativesDlg::kFirstId, "1st Derivative", 12, 18, true),
        FdRadio(DerivativesDlg::kSecondId, "2nd Derivative", 12, 31, false),
        FdRadio(DerivativesDlg::kThirdId, "3rd Derivative", 12, 44, false),
        {WidgetKind::Button, IDC_STATIC, "Polynomial order", CRect(112, 7, 213, 60),
         WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
        FdRadio(DerivativesDlg::kQuadraticId, "Quadratic", 117, 18, true),
        FdRadio(DerivativesDlg::kCubicId, "Cubic", 117, 31, false),
        {WidgetKind::Static, IDC_STATIC, "Points in each sub-model:", CRect(7, 70, 110, 80)},
        {WidgetKind::Edit, DerivativesDlg::kPointsId, "", CRect(112, 68, 160, 80),
         kFdButton | WS_BORDER | ES_AUTOHSCROLL},
        {WidgetKind::Button, IDOK, "OK", CRect(109, 109, 159, 123), kFdButton | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", CRect(163, 109, 213, 123), kFdButton},
    };
    ui::DialogTemplates::Register(t);
  }
  if (ui::DialogTemplates::Find(SavitzkyGolayDlg::kTemplateId) == nullptr) {
    ui::DialogTemplate t;
    t.id = SavitzkyGolayDlg::kTemplateId;
    t.caption = "Savitzky-Golay Options";
    t.rect = CRect(0, 0, 180, 110);
    t.controls = {
        {WidgetKind::Button, IDC_STATIC, "Polynomial order", CRect(7, 7, 173, 45), WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
        FdRadio(SavitzkyGolayDlg::kQuadraticId, "Quadratic", 12, 18, true),
        FdRadio(SavitzkyGolayDlg::kCubicId, "Cubic", 12, 31, false),
        {WidgetKind::Static, IDC_STATIC, "Points in each sub-model:", CRect(7, 55, 100, 65)},
        {WidgetKind::Edit, SavitzkyGolayDlg::kPointsId, "", CRect(102, 53, 150, 65),
         kFdButton | WS_BORDER | ES_AUTOHSCROLL},
        {WidgetKind::Button, IDOK, "OK", CRect(69, 89, 119, 103), kFdButton | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", CRect(123, 89, 173, 103), kFdButton},
    };
    ui::DialogTemplates::Register(t);
  }
  if (ui::DialogTemplates::Find(ChainedFilterDlg::kTemplateId) == nullptr) {
    ui::DialogTemplate t;
    t.id = ChainedFilterDlg::kTemplateId;
    t.caption = "Chained Filters";
    t.rect = CRect(0, 0, 330, 170);
    t.style |= WS_THICKFRAME;
    // Single selection is what lets SelectedRow return one row as the whole selection.
    // LVS_SHOWSELALWAYS keeps that row visibly marked when the focus moves to the "= >" or "< ="
    // button.
    const DWORD list = kFdButton | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    t.controls = {
        {WidgetKind::Static, IDC_STATIC,
         "Select the spectral filters you want to use. The same filter may not be applied twice.",
         CRect(7, 7, 323, 17)},
        {WidgetKind::ListCtrl, ChainedFilterDlg::kAvailableId, "", CRect(7, 22, 110, 142), list},
        {WidgetKind::Button, ChainedFilterDlg::kAddId, "= >", CRect(117, 60, 147, 74), kFdButton},
        {WidgetKind::Button, ChainedFilterDlg::kRemoveId, "< =", CRect(117, 80, 147, 94), kFdButton},
        {WidgetKind::ListCtrl, ChainedFilterDlg::kSelectedId, "", CRect(154, 22, 323, 142), list},
        {WidgetKind::Button, IDOK, "OK", CRect(219, 149, 269, 163), kFdButton | BS_DEFPUSHBUTTON},
        {WidgetKind::Button, IDCANCEL, "Cancel", CRect(273, 149, 323, 163), kFdButton},
    };
    ui::DialogTemplates::Register(t);
  }
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&FdRegisterTemplates);

// The points field as an odd number of at least 5; false (after telling
// the user and selecting the field) otherwise.
bool FdReadPoints(CDialog& dialog, UINT id, int& points) {
  // The number is parsed as a double so that a fraction is refused instead of cut off: "7" gives
  // 7, while "7.5" fails because 7.5 differs from 7. "6" fails as even and "3" as too small. On
  // failure the caller's points variable keeps its value.
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  double value = -99;
  const bool number = OvString::ToDouble(text.Trim(), value) && value == static_cast<int>(value);
  const int n = number ? static_cast<int>(value) : 0;
  if (!number || n < 5 || n % 2 == 0) {
    // The focus and the selection are set before the message appears, so once it is closed the
    // user can type over the refused text. SetSel(0, -1) selects the whole field.
    if (auto* edit = dynamic_cast<CEdit*>(dialog.GetDlgItem(static_cast<int>(id)))) {
      dialog.GotoDlgCtrl(edit);
      edit->SetSel(0, -1);
    }
    TaskDialogRequest request;
    request.caption = OvSystemInfo::GetApplicationName();
    request.mainInstruction = "Illegal value";
    request.content =
        "The value in the 'Points in each sub-model' field must be an odd value and larger or equal to 5.";
    ShowTaskDialog(request);
    return false;
  }
  points = n;
  return true;
}

void FdSetPoints(CDialog& dialog, UINT id, int points) {
  CString text;
  text.Format("%d", points);
  dialog.SetDlgItemText(static_cast<int>(id), text);
}

// The template settings' "Spectral filter" item asks through these dialogs
// for its "..." button; its EWMA lambda keeps the item's own prompt.
const bool kSpectralItemDialogsInstalled = [] {
  // The lambda is called on the spot during static initialisation; the constant exists only to
  // make that happen. The callbacks receive no window, so the main window becomes the parent, and
  // each returns true only when its dialog ended with OK.
  SpectralFilterDialogs& dialogs = GetSpectralFilterDialogs();
  dialogs.derivatives = [](SpectralFilter& filter) {
    DerivativesDlg dialog(filter, AfxGetMainWnd());
    return dialog.DoModal() == IDOK;
  };
  dialogs.savitzkyGolay = [](SpectralFilter& filter) {
    SavitzkyGolayDlg dialog(filter, AfxGetMainWnd());
    return dialog.DoModal() == IDOK;
  };
  dialogs.chained = [](FilterSettings& settings) {
    ChainedFilterDlg dialog(settings, AfxGetMainWnd());
    return dialog.DoModal() == IDOK;
  };
  return true;
}();

}  // namespace

// Fills the "Settings" column of the chain dialog. Filter types without settings fall to the
// default case and give an empty text.
CString GetFilterStepSettingsText(const SpectralFilter& step) {
  CString text;
  CString polynomial = GetPolynomialOrderName(step.polynomialOrder);
  polynomial.MakeLower();
  switch (step.type) {
    case kFilterDerivatives: {
      static const char* const kOrders[] = {"First", "Second", "Third"};
      // derivativeOrder counts from zero, so 1 reads "Second". The clamp keeps a value outside 0
      // to 2 from indexing past the three names; 5, for example, reads "Third".
      const int order = std::clamp(step.derivativeOrder, 0, 2);
      text.Format("%s derivatives, %s, %d points in each sub-model", kOrders[order], polynomial.GetString(),
                  step.pointsInSubModel);
      break;
    }
    case kFilterSavitzkyGolay:
      text.Format("order: %s, %d points in each sub-model", polynomial.GetString(), step.pointsInSubModel);
      break;
    case kFilterEWMA:
      // A lambda of -99 marks "to be estimated". It lies outside the valid range of 0 to 1, so it
      // can't be confused with an entered value.
      if (step.lambda == -99) text = "Lambda = estimated";
      else text.Format("Lambda = %g", step.lambda);
      break;
    default: break;
  }
  return text;
}

// ---- DerivativesDlg ----

BEGIN_MESSAGE_MAP(DerivativesDlg, OvDialog)
ON_UPDATE_COMMAND_UI(DerivativesDlg::kQuadraticId, &DerivativesDlg::OnUpdatePolynomial)
ON_UPDATE_COMMAND_UI(DerivativesDlg::kCubicId, &DerivativesDlg::OnUpdatePolynomial)
END_MESSAGE_MAP()

DerivativesDlg::DerivativesDlg(SpectralFilter& step, CWnd* parent)
    : OvDialog((FdRegisterTemplates(), kTemplateId), parent, 0), m_step(step) {}

// The orders are taken over only when the step is already a derivatives step. For another type the
// dialog starts with first derivative and quadratic, whatever those fields hold; the number of
// points is shown in either case.
BOOL DerivativesDlg::OnInitDialog() {
  OvDialog::OnInitDialog();
  const bool derivative = m_step.type == kFilterDerivatives;
  const int order = derivative ? m_step.derivativeOrder : 0;
  // Each button is set explicitly, since CheckDlgButton doesn't clear the others in the group. An
  // order other than 1 or 2 falls to the first button, so one is always checked.
  CheckDlgButton(kFirstId, order != 1 && order != 2 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecondId, order == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kThirdId, order == 2 ? BST_CHECKED : BST_UNCHECKED);
  const bool cubic = derivative && m_step.polynomialOrder == 3;
  CheckDlgButton(kQuadraticId, cubic ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kCubicId, cubic ? BST_CHECKED : BST_UNCHECKED);
  FdSetPoints(*this, kPointsId, m_step.pointsInSubModel);
  return TRUE;
}

// Serves both polynomial buttons through the message map. They are greyed while the third
// derivative is chosen but keep their check marks, so the earlier choice is there again when the
// user goes back to a lower order.
void DerivativesDlg::OnUpdatePolynomial(CCmdUI* ui) { ui->Enable(IsDlgButtonChecked(kThirdId) != BST_CHECKED); }

// The points are checked before anything is written, so a refused entry leaves the dialog open and
// the step as it was. Setting the type here turns a step of another type into a derivatives step.
void DerivativesDlg::OnOK() {
  int points = 0;
  if (!FdReadPoints(*this, kPointsId, points)) return;
  m_step.type = kFilterDerivatives;
  m_step.pointsInSubModel = points;
  if (IsDlgButtonChecked(kThirdId) == BST_CHECKED) {
    m_step.derivativeOrder = 2;
    m_step.polynomialOrder = 3;  // a third derivative needs the cubic
  } else {
    // The two fields count differently: derivativeOrder is zero-based, polynomialOrder is the
    // degree itself. "2nd Derivative" with "Cubic" is stored as 1 and 3.
    m_step.derivativeOrder = IsDlgButtonChecked(kSecondId) == BST_CHECKED ? 1 : 0;
    m_step.polynomialOrder = IsDlgButtonChecked(kCubicId) == BST_CHECKED ? 3 : 2;
  }
  OvDialog::OnOK();
}

// ---- SavitzkyGolayDlg ----

SavitzkyGolayDlg::SavitzkyGolayDlg(SpectralFilter& step, CWnd* parent)
    : CDialog((FdRegisterTemplates(), kTemplateId), parent), m_step(step) {}

BOOL SavitzkyGolayDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The polynomial order is read whatever the step's type is, unlike in DerivativesDlg. A value
  // other than 3 shows as quadratic.
  const bool cubic = m_step.polynomialOrder == 3;
  CheckDlgButton(kQuadraticId, cubic ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kCubicId, cubic ? BST_CHECKED : BST_UNCHECKED);
  FdSetPoints(*this, kPointsId, m_step.pointsInSubModel);
  return TRUE;
}

// Follows the same order as DerivativesDlg: check the points first, then write. derivativeOrder is
// left untouched, as it plays no part in this filter's settings text.
void SavitzkyGolayDlg::OnOK() {
  int points = 0;
  if (!FdReadPoints(*this, kPointsId, points)) return;
  m_step.type = kFilterSavitzkyGolay;
  m_step.pointsInSubModel = points;
  m_step.polynomialOrder = IsDlgButtonChecked(kCubicId) == BST_CHECKED ? 3 : 2;
  CDialog::OnOK();
}

// ---- EWMA ----

int EditEWMASettings(SpectralFilter& step) {
  CString text;
  // The marker value is shown as a word instead of -99. The same word is recognised on the way
  // back, so pressing OK without a change keeps the estimate.
  if (step.lambda == -99) text = "<estimated>";
  else text.Format("%g", step.lambda);
  OvInputDialog dialog("EWMA Settings", "Enter the lambda value. Leave the lambda field empty to use estimated value.",
                       "Lambda: ", text);
  // Returns 1 when lambda was set and 2 when the step stays unchanged, after Cancel or a refused
  // value.
  if (dialog.DoModal() != IDOK) return 2;
  text.Trim();
  if (text.IsEmpty() || text.CompareNoCase("<estimated>") == 0) {
    step.lambda = -99;
    return 1;
  }
  double value = -99;
  // Written as a negated range test so that NaN is refused too, as its comparisons are false. Both
  // ends are accepted: "0.2" is stored, "1.5" brings the warning. A typed "-99" is refused as
  // well, so the estimate is chosen only by the empty field or the word.
  if (!OvString::ToDouble(text, value) || !(value >= 0.0 && value <= 1.0)) {
    OvMessageBox(nullptr, "The lambda value must be between 0 and 1.", OvSystemInfo::GetApplicationName(),
                 MB_OK | MB_ICONWARNING);
    return 2;
  }
  step.lambda = value;
  return 1;
}

// True means the step may be used. Filters without settings return true without showing a dialog,
// which lets OnAdd append them directly.
bool EditFilterStepSettings(SpectralFilter& step, CWnd* parent) {
  switch (step.type) {
    case kFilterDerivatives: {
      DerivativesDlg dialog(step, parent);
      return dialog.DoModal() == IDOK;
    }
    case kFilterSavitzkyGolay: {
      SavitzkyGolayDlg dialog(step, parent);
      return dialog.DoModal() == IDOK;
    }
    case kFilterEWMA: return EditEWMASettings(step) == 1;
    default: return true;
  }
}

// ---- ChainedFilterDlg ----

BEGIN_MESSAGE_MAP(ChainedFilterDlg, OvDialog)
ON_BN_CLICKED(ChainedFilterDlg::kAddId, &ChainedFilterDlg::OnAdd)
ON_BN_CLICKED(ChainedFilterDlg::kRemoveId, &ChainedFilterDlg::OnRemove)
ON_NOTIFY(NM_DBLCLK, ChainedFilterDlg::kSelectedId, &ChainedFilterDlg::OnDoubleClickSelected)
ON_UPDATE_COMMAND_UI(IDOK, &ChainedFilterDlg::OnUpdateOK)
END_MESSAGE_MAP()

ChainedFilterDlg::ChainedFilterDlg(FilterSettings& settings, CWnd* parent)
    : OvDialog((FdRegisterTemplates(), kTemplateId), parent, 0), m_settings(settings), m_steps(settings.filters) {}

void ChainedFilterDlg::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kAvailableId), m_available);
  DDX_Control(dx, static_cast<int>(kSelectedId), m_selected);
}

BOOL ChainedFilterDlg::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange, which attaches the two list controls
  // used below.
  OvDialog::OnInitDialog();
  m_available.SetExtendedStyle(m_available.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_selected.SetExtendedStyle(m_selected.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_available.InsertColumn(0, "Available", LVCFMT_LEFT, 100);
  m_selected.InsertColumn(0, "Selected", LVCFMT_LEFT, 100);
  m_selected.InsertColumn(1, "Settings", LVCFMT_LEFT, 150);
  // Relies on the filter kinds from kFilterSNV to kFilterEWMA being consecutive. The row number
  // isn't used to find the kind later; OnAdd goes by the name in the row.
  for (int kind = kFilterSNV; kind <= kFilterEWMA; ++kind)
    m_available.InsertItem(kind, GetSpectralFilterName(1, kind));
  m_available.AutoSizeColumn(0, 50, 500);
  Redraw();
  return TRUE;
}

// Gives -1 when nothing is selected, which the callers test for.
int ChainedFilterDlg::SelectedRow(CListCtrl& list) const { return list.GetNextItem(-1, LVNI_SELECTED); }

// Rebuilds the list from m_steps in order, so that row i shows m_steps[i]; OnDoubleClickSelected
// depends on this match. The selection is lost with the deleted rows.
void ChainedFilterDlg::Redraw() {
  m_selected.DeleteAllItems();
  for (size_t i = 0; i < m_steps.size(); ++i) {
    const int row = m_selected.InsertItem(static_cast<int>(i), GetSpectralFilterName(1, m_steps[i].type));
    if (row >= 0) m_selected.SetItemText(row, 1, GetFilterStepSettingsText(m_steps[i]));
  }
  m_selected.AutoSizeColumn(0, 50, 500);
  m_selected.AutoSizeColumn(1, 50, 500);
}

void ChainedFilterDlg::OnAdd() {
  const int row = SelectedRow(m_available);
  if (row >= 0) {
    const CString name = m_available.GetItemText(row, 0);
    int kind = kFilterNone;
    // The name is turned back into a kind, and the range test admits only the kinds offered in the
    // "Available" list.
    if (GetSpectralFilterType(name, kind) && kind >= kFilterSNV && kind <= kFilterEWMA) {
      // The same filter may not be applied twice: an earlier step of this
      // kind gives way to the new one.
      auto old = std::find_if(m_steps.begin(), m_steps.end(),
                              [&](const SpectralFilter& s) { return GetSpectralFilterName(1, s.type) == name; });
      std::vector<SpectralFilter> kept = m_steps;
      // The position is carried over as an offset because an iterator into m_steps isn't valid for
      // the copy. With SNV, derivatives and EWMA chosen, adding derivatives again and confirming
      // gives SNV, EWMA, derivatives.
      if (old != m_steps.end()) kept.erase(kept.begin() + (old - m_steps.begin()));
      // The new step starts from the constructor's values for its kind, not from the settings of
      // the step it replaces.
      SpectralFilter step(kind);
      if (EditFilterStepSettings(step, this)) {
        kept.push_back(step);
        m_steps = kept;
      } else {
        m_steps = kept;
      }
    }
  }
  Redraw();
}

void ChainedFilterDlg::OnRemove() {
  const int row = SelectedRow(m_selected);
  if (row >= 0) {
    const CString name = m_selected.GetItemText(row, 0);
    // The step is found by the same name that Redraw put in the row.
    auto old = std::find_if(m_steps.begin(), m_steps.end(),
                            [&](const SpectralFilter& s) { return GetSpectralFilterName(1, s.type) == name; });
    if (old != m_steps.end()) m_steps.erase(old);
  }
  Redraw();
}

void ChainedFilterDlg::OnDoubleClickSelected(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  const int row = SelectedRow(m_selected);
  // A double-click on the empty part of the list can leave no row selected, giving -1.
  if (row < 0 || row >= static_cast<int>(m_steps.size())) return;
  // A reference, so the editors change the step in place and it keeps its position in the chain.
  // Cancelling an editor leaves it as it was, since the editors write only after confirmation.
  SpectralFilter& step = m_steps[row];
  if (step.type == kFilterDerivatives || step.type == kFilterSavitzkyGolay || step.type == kFilterEWMA)
    EditFilterStepSettings(step, this);
  else
    OvMessageBox(this, "This spectral filter has no settings to change.", OvSystemInfo::GetApplicationName(), MB_OK);
  Redraw();
}

void ChainedFilterDlg::OnUpdateOK(CCmdUI* ui) { ui->Enable(!m_steps.empty()); }

// The empty test repeats the rule that greys the OK button, so an empty chain isn't stored even if
// the command arrives while the button's state is out of date.
void ChainedFilterDlg::OnOK() {
  if (m_steps.empty()) return;
  // The caller's filters are replaced only here. Adding, removing and editing work on m_steps, so
  // Cancel drops all of those changes together.
  m_settings.filters = m_steps;
  OvDialog::OnOK();
}
