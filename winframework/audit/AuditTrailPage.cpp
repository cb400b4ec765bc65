/*
 * Shows the audit-trail switches in a property page and carries a change over to the trail when
 * the page is applied. The layout is registered as a dialog template under a fixed number, and
 * OnInitDialog then fills the check boxes from the trail's settings or, without a trail, from the
 * machine-wide ones. A click only marks the page as changed; OnApply reads the boxes, stores the
 * settings and ends or restarts the logging session. Clearing and saving work directly on the
 * trail and do not wait for OnApply.
 */
#include "winframework/audit/AuditTrailPage.h"

#include <memory>

#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"
#include "platform/win/MessageBox.h"
#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailSettings.h"
#include "utilities/config/ConfigurationSection.h"
#include "winframework/audit/AuditTrailSettingsUI.h"
#include "winframework/dialogs/MessageBoxes.h"

IMPLEMENT_DYNCREATE(AuditTrailPage, CWnd)

BEGIN_MESSAGE_MAP(AuditTrailPage, OvPropertyPage)
  ON_BN_CLICKED(AuditTrailPage::kLogEventsId, &AuditTrailPage::OnSwitchClicked)
  ON_BN_CLICKED(AuditTrailPage::kPromptId, &AuditTrailPage::OnSwitchClicked)
  ON_BN_CLICKED(AuditTrailPage::kClearId, &AuditTrailPage::OnClear)
  ON_BN_CLICKED(AuditTrailPage::kSaveId, &AuditTrailPage::OnSave)
END_MESSAGE_MAP()

void AuditTrailPage::RegisterTemplate() {
  // A template already registered under this number stays in force, and calling this again costs
  // only the lookup. That is why both the load-time hook and the constructor may call it.
  if (ui::DialogTemplates::Find(kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate page;
  page.id = kTemplateId;
  page.caption = "Audit Trail";
  page.rect = CRect(0, 0, 260, 150);
  page.style = WS_CHILD;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD tab = child | WS_TABSTOP;
  // Takes a position and a size, while CRect wants two corners: at(7, 32, 246, 10) becomes 7, 32,
  // 253, 42.
  auto at = [](int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); };
  page.controls = {
      {WidgetKind::Static, IDC_STATIC,
       "The Audit Trail logs every change that affects the project. Your administrator may have locked the "
       "settings on this page.",
       at(7, 7, 246, 18), child},
      {WidgetKind::Button, kLogEventsId, "&Log events to the Audit Trail", at(7, 32, 246, 10), tab | BS_AUTOCHECKBOX},
      {WidgetKind::Button, kClearId, "&Clear Audit Trail", at(17, 47, 80, 14), tab},
      {WidgetKind::Static, IDC_STATIC, "(for this project only)", at(102, 50, 150, 10), child},
      {WidgetKind::Button, kPromptId, "&Prompt new users to edit the extended user information", at(7, 72, 246, 10),
       tab | BS_AUTOCHECKBOX},
      {WidgetKind::Static, IDC_STATIC,
       "This information allows the log to contain more information about you than just your username.",
       at(17, 85, 236, 18), child},
      {WidgetKind::Button, kSaveId, "&Save...", at(7, 112, 80, 14), tab},
      {WidgetKind::Static, IDC_STATIC, "(save/export the Audit Trail in XML format)", at(92, 115, 160, 10), child},
  };
  ui::DialogTemplates::Register(page);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&AuditTrailPage::RegisterTemplate);

AuditTrailPage::AuditTrailPage(AuditTrail* trail)
    : OvPropertyPage(kTemplateId, 0, nullptr, 0xFFFFFFFFu), m_trail(trail) {
  RegisterTemplate();
}

void AuditTrailPage::DoDataExchange(CDataExchange*) {
  // The switches are read and written by the handlers themselves.
}

BOOL AuditTrailPage::OnInitDialog() {
  const BOOL result = OvPropertyPage::OnInitDialog();
  auto enable = [this](UINT id, bool on) {
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
  };
  if (m_trail != nullptr) {
    AuditTrailSettings& settings = m_trail->GetAuditTrailSettings();
    CheckDlgButton(static_cast<int>(kLogEventsId), settings.GetLogEvents() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(kPromptId), settings.GetPromptForExtendedUserInfo() ? BST_CHECKED : BST_UNCHECKED);
    // Either lock is enough. The save button is left out of the list below because exporting
    // changes nothing in the trail.
    const bool locked = m_locked || settings.GetLockedUI();
    for (UINT id : {kLogEventsId, kClearId, kPromptId}) enable(id, !locked);
  } else {
    std::unique_ptr<ConfigurationSection> global(AuditTrailSettingsUI::GetGlobalAuditTrailSettings());
    // Both switches show as off when the section or a value is absent. LogEvents is a number here,
    // not a flag: 1 and 2 both check the box.
    int log = 0;
    bool prompt = false;
    if (global) {
      global->ReadInt("LogEvents", log);
      global->ReadBool("PromptForExtendedUserInfo", prompt);
    }
    CheckDlgButton(static_cast<int>(kLogEventsId), log > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(kPromptId), prompt ? BST_CHECKED : BST_UNCHECKED);
    for (UINT id : {kLogEventsId, kClearId, kPromptId, kSaveId}) enable(id, false);
  }
  return result;
}

void AuditTrailPage::OnClear() {
  if (m_trail == nullptr) return;
  // Any answer but Yes leaves the trail alone. After Yes the events are cleared at once.
  if (OvMessageBox("You are about to clear the entire Audit Trail of this investigation. Do you want to continue?",
                   MB_YESNO | MB_ICONWARNING) == IDYES)
    m_trail->Clear();
}

// A null trail may be passed on, as the called function returns at once for it.
void AuditTrailPage::OnSave() { AuditTrailSettingsUI::AuditTrailViewSaveAsDialog(m_trail); }

// The steps depend on their order: the old state is read before it is overwritten, the settings
// are stored before the session is changed, and listeners are told last. With no trail or no click
// since the last change was taken over, only the base class runs.
BOOL AuditTrailPage::OnApply() {
  if (m_trail != nullptr && IsChanged()) {
    m_dirty = true;
    AuditTrailSettings& settings = m_trail->GetAuditTrailSettings();
    const bool wasOn = settings.GetLogEvents();
    const bool on = IsDlgButtonChecked(static_cast<int>(kLogEventsId)) == BST_CHECKED;
    // Recorded while logging is still on, so that the trail says why it stops.
    if (!on && wasOn) m_trail->AddEvent("Audit Trail turned off.", nullptr, nullptr);
    settings.SetLogEvents(on ? 1 : 0);
    settings.SetPromptForExtendedUserInfo(IsDlgButtonChecked(static_cast<int>(kPromptId)) == BST_CHECKED);
    settings.Save();
    // Must follow Save: loading first would bring back the stored values over the two just set.
    settings.Load();
    if (!on) {
      // With logging off the session is closed and written, and no new one is begun.
      m_trail->EndSessionAndSave();
    } else {
      m_trail->EndSession();
      // The session just ended is written first: reading the file back must
      // not drop the events it holds.
      if (m_trail->IsModified()) m_trail->Save();
      m_trail->Load();
      // The new session starts only after the file was read back, so that the event below belongs
      // to it and not to the one just ended.
      m_trail->BeginSessionAndVerifySignature();
      m_trail->AddEvent("Audit Trail turned on.", nullptr, nullptr);
    }
    // Reached for both states, so that open views redraw after switching off as well as on.
    m_trail->BroadCastChange();
  }
  return OvPropertyPage::OnApply();
}
