#include "platform/window/CDialog.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

#include "platform/win/MessageBox.h"
#include "platform/window/BasicControls.h"
#include "platform/window/LabelFit.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/PickerControls.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/UiContext.h"

namespace ui {

namespace {
std::map<UINT, DialogTemplate>& DialogTemplateTable() {
  static std::map<UINT, DialogTemplate> table;
  return table;
}
// The source file whose call registered each id.
std::map<UINT, const char*>& RegisteringFiles() {
  static std::map<UINT, const char*> files;
  return files;
}
}  // namespace

void DialogTemplates::Register(const DialogTemplate& dialogTemplate, const char* file) {
  DialogTemplateTable()[dialogTemplate.id] = dialogTemplate;
  RegisteringFiles()[dialogTemplate.id] = file;
}

const DialogTemplate* DialogTemplates::Find(UINT id) {
  auto it = DialogTemplateTable().find(id);
  return it == DialogTemplateTable().end() ? nullptr : &it->second;
}

void DialogTemplates::Remove(UINT id) {
  DialogTemplateTable().erase(id);
  RegisteringFiles().erase(id);
}

namespace {
struct NamedRegistrar {
  const char* file;
  void (*registers)();
};
std::vector<NamedRegistrar>& TemplateRegistrars() {
  static std::vector<NamedRegistrar> registrars;
  return registrars;
}
}  // namespace

DialogTemplateRegistrar::DialogTemplateRegistrar(const char* file, void (*registers)()) {
  if (registers != nullptr) TemplateRegistrars().push_back({file, registers});
}

std::vector<UINT> DialogTemplateRegistrar::Registered() {
  // Libraries load below the ones that use them, so the program's own
  // registrations come last: they run first here, as when the program
  // registers its own form of a template that a library would otherwise
  // give (a library's registration then leaves the program's in place).
  const std::vector<NamedRegistrar>& registrars = TemplateRegistrars();
  for (auto it = registrars.rbegin(); it != registrars.rend(); ++it) it->registers();
  std::vector<UINT> ids;
  for (const auto& entry : DialogTemplateTable()) ids.push_back(entry.first);
  return ids;
}

std::vector<DialogTemplateRegistrar::Registration> DialogTemplateRegistrar::Registrations() {
  // Registering functions leave a template that is already there in place,
  // so each runs on an empty table to show all it gives. The table's nodes
  // move out and back whole: templates found before stay where they were.
  std::map<UINT, DialogTemplate>& table = DialogTemplateTable();
  std::map<UINT, DialogTemplate> kept = std::move(table);
  const std::map<UINT, const char*> keptFiles = RegisteringFiles();
  std::map<UINT, DialogTemplate> given;
  std::vector<Registration> registrations;
  const std::vector<NamedRegistrar>& registrars = TemplateRegistrars();
  for (auto it = registrars.rbegin(); it != registrars.rend(); ++it) {
    table.clear();
    it->registers();
    Registration registration;
    registration.file = it->file;
    for (auto& entry : table) {
      registration.ids.push_back(entry.first);
      given.emplace(entry.first, std::move(entry.second));
    }
    registrations.push_back(std::move(registration));
  }
  for (const auto& [id, file] : keptFiles) {
    if (!kept.count(id)) continue;
    Registration earlier;
    earlier.file = file;
    earlier.ids.push_back(id);
    registrations.push_back(std::move(earlier));
  }
  table = std::move(kept);
  for (auto& entry : given) table.emplace(entry.first, std::move(entry.second));
  return registrations;
}

CRect DialogUnitsToPixels(const CRect& units) {
  auto mx = [](LONG v) { return static_cast<LONG>(std::lround(v * 6.0 / 4.0)); };
  auto my = [](LONG v) { return static_cast<LONG>(std::lround(v * 13.0 / 8.0)); };
  return CRect(mx(units.left), my(units.top), mx(units.right), my(units.bottom));
}

}  // namespace ui

namespace {

CWnd* MakeTemplateControl(ui::WidgetKind kind) {
  switch (kind) {
    case ui::WidgetKind::Static: return new CStatic;
    case ui::WidgetKind::Button: return new CButton;
    case ui::WidgetKind::Edit: return new CEdit;
    case ui::WidgetKind::ComboBox: return new CComboBox;
    case ui::WidgetKind::ListBox: return new CListBox;
    case ui::WidgetKind::ListCtrl: return new CListCtrl;
    case ui::WidgetKind::HeaderCtrl: return new CHeaderCtrl;
    case ui::WidgetKind::TreeCtrl: return new CTreeCtrl;
    case ui::WidgetKind::RichEdit: return new CRichEditCtrl;
    case ui::WidgetKind::DateTimePicker: return new CDateTimeCtrl;
    case ui::WidgetKind::SpinButton: return new CSpinButtonCtrl;
    default: return new CWnd;
  }
}

void DataExchangeWarn(CDataExchange* dx, const char* text) {
  OvMessageBox(dx->m_pDlgWnd, text, "", MB_OK | MB_ICONWARNING);
  dx->Fail();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_KICKIDLE, &CDialog::OnKickIdleMessage)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CDialog::OnKickIdleMessage)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_MESSAGE(WM_CLOSE, &CDialog::HandleClose)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_templateId(templateId) {}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_pParentWnd(parent) {
  // Names of the form "#123" stand for numbers, as resources do.
  if (templateName != nullptr && templateName[0] == '#') m_templateId = static_cast<UINT>(std::atoi(templateName + 1));
}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(CWnd* parent, bool asChild, CPoint origin) {
  const ui::DialogTemplate* t = ui::DialogTemplates::Find(m_templateId);
  if (t == nullptr || m_hWnd != nullptr) return FALSE;
  const CRect size = ui::DialogUnitsToPixels(t->rect);
  const DWORD style = asChild ? ((t->style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD) : (t->style & ~WS_VISIBLE);
  // The owner is known as the window is made, so that its widget belongs
  // to the owner's from the start.
  SetOwner(asChild ? nullptr : parent);
  if (!CreateModel(0, t->caption, style, CRect(origin, CSize(size.Width(), size.Height())), asChild ? parent : nullptr,
                   0))
    return FALSE;
  CreateTemplateControls(*this, *t);
  return TRUE;
}

void CDialog::CreateTemplateControls(CWnd& host, const ui::DialogTemplate& t) {
  for (const ui::ControlTemplate& c : t.controls) {
    CWnd* control = MakeTemplateControl(c.kind);
    control->m_autoDelete = true;
    const CRect r = ui::DialogUnitsToPixels(c.rect);
    if (!control->CreateModel(0, c.text, c.style | WS_CHILD, r, &host, c.id)) {
      delete control;
      continue;
    }
    control->SetAnchor(c.anchor);
  }
  // The template's boxes were measured for another font than the one its
  // labels are drawn in here.
  FitLabelsToTheirTexts(host);
}

INT_PTR CDialog::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  m_ended = false;
  m_result = IDCANCEL;
  if (!CreateFromTemplate(m_pParentWnd)) return -1;
  m_modal = true;
  CWnd* owner = m_pParentWnd;
  const HWND ownerHandle = owner ? owner->m_hWnd : nullptr;
  const BOOL ownerWasEnabled = owner ? owner->IsWindowEnabled() : FALSE;
  if (owner) owner->EnableWindow(FALSE);
  ctx.PushModal(m_hWnd);
  const HWND self = m_hWnd;
  if (SendMessage(WM_INITDIALOG, 0, 0) != 0 && !m_ended) {
    for (CWnd* c : GetChildren())
      if ((c->GetStyle() & WS_TABSTOP) && c->IsWindowEnabled() && (c->GetStyle() & WS_VISIBLE)) {
        c->SetFocus();
        break;
      }
  }
  if (!m_ended && CWnd::FromHandle(self) == this) {
    ShowWindow(SW_SHOW);
    ctx.RunIdle();
    ctx.RunModal(*this);
  }
  // A runner that returns without an answer leaves the dialog cancelled.
  if (!m_ended) m_result = IDCANCEL;
  ctx.PopModal(self);
  if (CWnd::FromHandle(self) == this) DestroyWindow();
  if (owner && CWnd::FromHandle(ownerHandle) == owner && ownerWasEnabled) owner->EnableWindow(TRUE);
  // The owner takes the keys back: with the dialog's focused control gone
  // nothing would have them, and the frame's shortcuts (Ctrl+S among them)
  // would do nothing until a click.
  if (CWnd::GetFocus() == nullptr && owner != nullptr && CWnd::FromHandle(ownerHandle) == owner &&
      owner->IsWindowEnabled())
    owner->SetFocus();
  m_modal = false;
  return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_templateId = templateId;
  m_pParentWnd = parent;
  m_ended = false;
  if (!CreateFromTemplate(parent)) return FALSE;
  SendMessage(WM_INITDIALOG, 0, 0);
  if (m_hWnd && (ui::DialogTemplates::Find(templateId)->style & WS_VISIBLE)) ShowWindow(SW_SHOW);
  return m_hWnd != nullptr;
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent) {
  const UINT id = templateName && templateName[0] == '#' ? static_cast<UINT>(std::atoi(templateName + 1)) : 0;
  return Create(id, parent);
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  if (!m_modal && m_hWnd) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}


void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::HandleClose(WPARAM, LPARAM) {
  // Closing a dialog is its Cancel button.
  SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  return 0;
}

LRESULT CDialog::OnKickIdleMessage(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  return 0;
}

void CDialog::MapDialogRect(LPRECT rect) const {
  if (rect != nullptr) *rect = ui::DialogUnitsToPixels(CRect(*rect));
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control == nullptr) return;
  control->SetFocus();
  if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetSel(0, -1);
}

namespace {
// The controls in template order, each with whether Tab stops on it; the
// controls of a shown page or child dialog come at its place (after the
// sheet's own tab row, where it takes the focus).
void CollectDialogControls(const CWnd& dialog, std::vector<std::pair<CWnd*, bool>>& controls) {
  for (CWnd* c : dialog.GetChildren()) {
    if ((c->GetStyle() & WS_VISIBLE) == 0 || !c->IsWindowEnabled()) continue;
    controls.push_back({c, (c->GetStyle() & WS_TABSTOP) != 0});
    // A sheet's tab row takes the focus itself and holds its page.
    if (c->GetWidgetKind() == ui::WidgetKind::Dialog) CollectDialogControls(*c, controls);
  }
}
}  // namespace

void MoveDialogFocusByTab(CWnd& dialog, bool backwards) {
  std::vector<std::pair<CWnd*, bool>> controls;
  CollectDialogControls(dialog, controls);
  const bool anyStop = std::any_of(controls.begin(), controls.end(), [](const auto& c) { return c.second; });
  if (!anyStop) return;
  const CWnd* focus = CWnd::GetFocus();
  int at = -1;
  for (std::size_t i = 0; i < controls.size(); ++i)
    // A control's own child (a combo box's field) stands for it.
    for (const CWnd* w = focus; w != nullptr && w != &dialog; w = w->GetParent())
      if (controls[i].first == w) at = static_cast<int>(i);
  const int n = static_cast<int>(controls.size());
  const int step = backwards ? -1 : 1;
  // From the control that has the focus, whether Tab stops on it or not (a
  // radio button of a group reached by its arrows or its mnemonic), to the
  // next one Tab stops on.
  // A group of radio buttons is one stop: going back from any of its
  // buttons leaves the group.
  std::vector<int> groups(controls.size(), 0);
  for (std::size_t i = 0, g = 0; i < controls.size(); ++i) {
    if (controls[i].first->GetStyle() & WS_GROUP) ++g;
    groups[i] = static_cast<int>(g);
  }
  const auto isRadio = [](const CWnd* w) {
    const auto* button = dynamic_cast<const CButton*>(w);
    const DWORD type = w->GetStyle() & BS_TYPEMASK;
    return button != nullptr && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
  };
  const bool inRadioGroup = at >= 0 && isRadio(controls[static_cast<std::size_t>(at)].first);
  int next = at < 0 ? (backwards ? n : -1) : at;
  CWnd* control = nullptr;
  for (int tries = 0; tries < n && control == nullptr; ++tries) {
    next = ((next + step) % n + n) % n;
    const auto& c = controls[static_cast<std::size_t>(next)];
    if (!c.second) continue;
    if (backwards && inRadioGroup && groups[static_cast<std::size_t>(next)] == groups[static_cast<std::size_t>(at)] &&
        isRadio(c.first))
      continue;
    control = c.first;
  }
  if (control == nullptr) return;
  control->SetFocus();
  if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl() { MoveDialogFocusByTab(*this, false); }
void CDialog::PrevDlgCtrl() { MoveDialogFocusByTab(*this, true); }

// ---- data exchange ----

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

CWnd* CDataExchange::PrepareCtrl(int id) {
  CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
  if (control == nullptr) throw std::logic_error("data exchange with a control id the dialog does not have");
  m_idLastControl = id;
  m_bEditLastControl = false;
  return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int id) {
  CWnd* control = PrepareCtrl(id);
  m_bEditLastControl = true;
  return control;
}

void CDataExchange::Fail() {
  if (m_pDlgWnd != nullptr && m_bSaveAndValidate)
    if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
      control->SetFocus();
      if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetSel(0, -1);
    }
  throw CUserException();
}

namespace {

bool ParseWholeNumber(const CString& text, long long& value) {
  CString t(text);
  t.Trim();
  if (t.IsEmpty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(t.GetString(), &end, 10);
  return errno == 0 && end != nullptr && *end == '\0';
}

bool ParseRealNumber(const CString& text, double& value) {
  CString t(text);
  t.Trim();
  if (t.IsEmpty()) return false;
  char* end = nullptr;
  value = std::strtod(t.GetString(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(value);
}

template <typename Int>
void ExchangeWholeNumber(CDataExchange* dx, int id, Int& value, const char* format) {
  CWnd* control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CString text;
    control->GetWindowText(text);
    long long v = 0;
    if (!ParseWholeNumber(text, v) || v < static_cast<long long>(std::numeric_limits<Int>::min()) ||
        v > static_cast<long long>(std::numeric_limits<Int>::max()))
      DataExchangeWarn(dx, std::is_signed_v<Int> ? "Please enter an integer." : "Please enter a positive integer.");
    value = static_cast<Int>(v);
  } else {
    CString text;
    text.Format(format, value);
    control->SetWindowText(text);
  }
}

std::vector<CButton*> RadioGroupFrom(CWnd* first) {
  std::vector<CButton*> group;
  CWnd* parent = first ? first->GetParent() : nullptr;
  if (parent == nullptr) return group;
  bool inside = false;
  for (CWnd* c : parent->GetChildren()) {
    if (c == first) inside = true;
    else if (inside && (c->GetStyle() & WS_GROUP)) break;
    if (!inside) continue;
    auto* b = dynamic_cast<CButton*>(c);
    if (b && (b->GetButtonStyle() == BS_RADIOBUTTON || b->GetButtonStyle() == BS_AUTORADIOBUTTON)) group.push_back(b);
  }
  return group;
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  CWnd* control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate)
    control->GetWindowText(value);
  else
    control->SetWindowText(value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { ExchangeWholeNumber(dx, id, value, "%d"); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeWholeNumber(dx, id, value, "%u"); }
void DDX_Text(CDataExchange* dx, int id, long& value) { ExchangeWholeNumber(dx, id, value, "%ld"); }

void DDX_Text(CDataExchange* dx, int id, double& value) {
  CWnd* control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CString text;
    control->GetWindowText(text);
    double v = 0;
    if (!ParseRealNumber(text, v)) DataExchangeWarn(dx, "Please enter a number.");
    value = v;
  } else {
    CString text;
    text.Format("%.*g", DBL_DIG, value);
    control->SetWindowText(text);
  }
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
  double v = value;
  CWnd* control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CString text;
    control->GetWindowText(text);
    if (!ParseRealNumber(text, v) || std::fabs(v) > FLT_MAX) DataExchangeWarn(dx, "Please enter a number.");
    value = static_cast<float>(v);
  } else {
    CString text;
    text.Format("%.*g", FLT_DIG, v);
    control->SetWindowText(text);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  CWnd* control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(control->SendMessage(BM_GETCHECK));
  else
    control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  const std::vector<CButton*> group = RadioGroupFrom(dx->PrepareCtrl(id));
  if (dx->m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (group[i]->GetCheck() == BST_CHECKED) value = static_cast<int>(i);
  } else {
    for (std::size_t i = 0; i < group.size(); ++i)
      group[i]->SetCheck(static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
  if (combo == nullptr) throw std::logic_error("DDX_CBIndex on a control that is not a combo box");
  if (dx->m_bSaveAndValidate)
    index = combo->GetCurSel();
  else
    combo->SetCurSel(index);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
  if (combo == nullptr) throw std::logic_error("DDX_CBString on a control that is not a combo box");
  if (dx->m_bSaveAndValidate) {
    combo->GetWindowText(value);
  } else if (combo->SelectString(-1, value) == CB_ERR) {
    combo->SetWindowText(value);
  }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  auto* list = dynamic_cast<CListBox*>(dx->PrepareCtrl(id));
  if (list == nullptr) throw std::logic_error("DDX_LBIndex on a control that is not a list box");
  if (dx->m_bSaveAndValidate)
    index = list->GetCurSel();
  else
    list->SetCurSel(index);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd != nullptr) return;
  CWnd* placeholder = dx->PrepareCtrl(id);
  if (!control.SubclassWindow(placeholder->m_hWnd))
    throw std::logic_error("DDX_Control could not take over the control");
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (dx->m_bSaveAndValidate) {
    if (value.GetLength() > maxChars) {
      CString text;
      text.Format("Please enter no more than %d characters.", maxChars);
      DataExchangeWarn(dx, text);
    }
  } else if (auto* edit = dynamic_cast<CEdit*>(dx->m_pDlgWnd->GetDlgItem(dx->m_idLastControl))) {
    edit->SetLimitText(static_cast<UINT>(maxChars));
  }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  CString text;
  text.Format("Please enter an integer between %d and %d.", minValue, maxValue);
  DataExchangeWarn(dx, text);
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  CString text;
  text.Format("Please enter a number between %g and %g.", minValue, maxValue);
  DataExchangeWarn(dx, text);
}
