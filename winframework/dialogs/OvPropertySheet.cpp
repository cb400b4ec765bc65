#include "winframework/dialogs/OvPropertySheet.h"

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WaitCursor.h"
#include "winframework/app/OvHtmlHelp.h"
#include "winframework/dialogs/PropertyPageHelper.h"
#include "winframework/resources/FrameworkResources.h"

// ---- OvPropertySheet ----

BEGIN_MESSAGE_MAP(OvPropertySheet, CResizableSheet)
  ON_MESSAGE(WM_KICKIDLE, &OvPropertySheet::OnKickIdle)
  ON_COMMAND(IDOK, &OvPropertySheet::OnOkCommand)
  ON_COMMAND(IDCANCEL, &OvPropertySheet::OnCancelCommand)
  ON_COMMAND(ID_APPLY_NOW, &OvPropertySheet::OnApplyCommand)
END_MESSAGE_MAP()

OvPropertySheet::OvPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CResizableSheet(caption, parent, selectPage), m_exceptionsHandled(GetDefaultExceptionsHandled()) {
  m_psh.dwFlags |= PSH_HASHELP;
}

OvPropertySheet::OvPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CResizableSheet(captionId, parent, selectPage), m_exceptionsHandled(GetDefaultExceptionsHandled()) {
  m_psh.dwFlags |= PSH_HASHELP;
}

OvPropertySheet::~OvPropertySheet() = default;

OvPropertyPage* OvPropertySheet::GetOvPage(int index) const { return dynamic_cast<OvPropertyPage*>(GetPage(index)); }

INT_PTR OvPropertySheet::DoModal() {
  m_modal = true;
  m_wizardButtonsArranged = false;
  const INT_PTR result = CResizableSheet::DoModal();
  m_modal = false;
  return result;
}

LRESULT OvPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return OvRunWithExceptionNet(m_exceptionsHandled,
                               [&] { return CResizableSheet::WindowProc(message, wParam, lParam); });
}

LRESULT OvPropertySheet::OnKickIdle(WPARAM wParam, LPARAM lParam) {
  SendMessageToDescendants(WM_KICKIDLE, wParam, lParam, FALSE, FALSE);
  return 0;
}

void OvPropertySheet::SetWizardButtons(unsigned long flags) {
  CWnd* back = GetDlgItem(ID_WIZBACK);
  CWnd* next = GetDlgItem(ID_WIZNEXT);
  CWnd* finish = GetDlgItem(ID_WIZFINISH);
  if (!m_wizardButtonsArranged && back != nullptr && next != nullptr) {
    m_wizardButtonsArranged = true;
    CRect backRect, nextRect;
    back->GetWindowRect(&backRect);
    ScreenToClient(&backRect);
    next->GetWindowRect(&nextRect);
    ScreenToClient(&nextRect);
    const int oldBackLeft = backRect.left;
    back->MoveWindow(backRect.left - backRect.Width() - 6, backRect.top, backRect.Width(), backRect.Height());
    next->MoveWindow(oldBackLeft - 6, nextRect.top, nextRect.Width(),
                     nextRect.Height());
  }
  if (back) back->EnableWindow((flags & PSWIZB_BACK) != 0);
  if (next) next->EnableWindow((flags & PSWIZB_NEXT) != 0);
  if (finish) {
    finish->EnableWindow((flags & PSWIZB_FINISH) != 0);
    finish->ShowWindow((flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) ? SW_SHOW : SW_HIDE);
  }
}

bool OvPropertySheet::ApplyAllNow() {
  for (int i = 0; i < GetPageCount(); ++i) {
    OvPropertyPage* page = GetOvPage(i);
    if (page == nullptr) continue;
    const bool apply = page->IsChanged() || (m_modal && page->m_hWnd != nullptr);
    if (apply && !page->OnApply()) return false;
  }
  return true;
}

void OvPropertySheet::OnOK() {
  if (auto* active = dynamic_cast<OvPropertyPage*>(GetActivePage()); active && !active->OnKillActive()) return;
  if (ApplyAllNow()) {
    EndDialog(IDOK);
    return;
  }
  if (CPropertyPage* active = GetActivePage()) active->OnSetActive();
}

void OvPropertySheet::OnCancel() {
  // Every page that was shown drops its changes, so that the helper it
  // shares does not keep counting them into the next opening.
  for (int i = 0; i < GetPageCount(); ++i)
    if (CPropertyPage* page = GetPage(i); page != nullptr && page->m_hWnd != nullptr) page->OnReset();
  EndDialog(IDCANCEL);
}

void OvPropertySheet::OnApply() { ApplyAllNow(); }

bool OvPropertySheet::IsChanged() const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (OvPropertyPage* page = GetOvPage(i); page && page->IsChanged()) return true;
  return false;
}

void OvPropertySheet::ClearChanged() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (OvPropertyPage* page = GetOvPage(i)) page->Unchanged();
}

// ---- OvPropertyPage ----

BEGIN_MESSAGE_MAP(OvPropertyPage, CResizablePage)
  ON_MESSAGE(WM_KICKIDLE, &OvPropertyPage::OnKickIdle)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &OvPropertyPage::OnKickIdle)
  ON_COMMAND(57670, &OvPropertyPage::OnHelpCommand)
  ON_MESSAGE(WM_INITMENUPOPUP, &OvPropertyPage::OnInitMenuPopupMessage)
END_MESSAGE_MAP()

OvPropertyPage::OvPropertyPage(UINT templateId, UINT captionId, BasePropertyPageHelper* helper,
                               unsigned int helpTopicId)
    : CResizablePage(templateId, captionId),
      m_helpTopic(helpTopicId),
      m_helper(helper),
      m_exceptionsHandled(GetDefaultExceptionsHandled()) {
  OvRegisterFrameworkTemplates();
  if (helpTopicId != 0xFFFFFFFFu) m_psp.dwFlags |= PSP_HASHELP;
}

OvPropertyPage::~OvPropertyPage() = default;

void OvPropertyPage::Changed() {
  if (!m_changed && m_helper != nullptr) m_helper->AddUpdate();
  m_changed = true;
  SetModified(TRUE);
}

void OvPropertyPage::Unchanged() {
  if (m_changed && m_helper != nullptr) m_helper->RemoveUpdate();
  m_changed = false;
  SetModified(FALSE);
}

BOOL OvPropertyPage::OnApply() {
  CWaitCursor wait;
  if (m_changed && m_helper != nullptr) {
    if (m_helper->Connected() == 1 && !m_helper->Update()) return FALSE;
  } else {
    OnOK();
  }
  Unchanged();
  return TRUE;
}

void OvPropertyPage::OnCancel() {
  Unchanged();
  CResizablePage::OnCancel();
}

BOOL OvPropertyPage::OnWizardFinish() {
  if (!OnKillActive()) return FALSE;
  return CResizablePage::OnWizardFinish();
}

void OvPropertyPage::OnHelp() { OvHtmlHelp::Instance()->DisplayTopic(static_cast<int>(m_helpTopic), nullptr); }

BOOL OvPropertyPage::OnHelpInfo(HELPINFO*) {
  OnHelp();
  return TRUE;
}

BOOL OvPropertyPage::OnInitDialog() {
  CResizablePage::OnInitDialog();
  if (!m_title.IsEmpty()) SetPageTitle(m_title);
  return TRUE;
}

LRESULT OvPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return OvRunWithExceptionNet(m_exceptionsHandled,
                               [&] { return CResizablePage::WindowProc(message, wParam, lParam); });
}

LRESULT OvPropertyPage::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

LRESULT OvPropertyPage::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam) {
  OnInitMenuPopup(reinterpret_cast<CMenu*>(wParam), LOWORD(static_cast<DWORD_PTR>(lParam)),
                  HIWORD(static_cast<DWORD_PTR>(lParam)));
  return 0;
}

void OvPropertyPage::OnInitMenuPopup(CMenu* menu, UINT, BOOL isSystemMenu) {
  if (menu == nullptr || isSystemMenu) return;
  constexpr UINT kFirstSystemCommand = 0xF000;
  int count = menu->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    CCmdUI state;
    state.m_pMenu = menu;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(count);
    UINT id = menu->GetMenuItemID(i);
    if (id == 0) continue;  // a separator
    if (id == static_cast<UINT>(-1)) {
      // A sub-menu stands for the command of its first entry.
      CMenu* sub = menu->GetSubMenu(i);
      if (sub == nullptr || sub->GetMenuItemCount() == 0) continue;
      id = sub->GetMenuItemID(0);
      if (id == 0 || id == static_cast<UINT>(-1)) continue;
      state.m_pSubMenu = sub;
    }
    state.m_nID = id;
    if (!OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr) && m_bAutoMenuEnable &&
        id < kFirstSystemCommand) {
      AFX_CMDHANDLERINFO info;
      state.Enable(OnCmdMsg(id, static_cast<int>(CN_COMMAND), &state, &info));
    }
    // A handler that removed items: go on at the same place.
    const int now = menu->GetMenuItemCount();
    if (now < count) i -= count - now;
    count = now;
  }
}

OvPropertySheet* OvPropertyPage::GetSheet() const { return dynamic_cast<OvPropertySheet*>(CPropertyPage::GetSheet()); }

bool OvPropertyPage::IsFirstPage() const {
  CPropertySheet* sheet = CPropertyPage::GetSheet();
  return sheet != nullptr && sheet->GetPageIndex(const_cast<OvPropertyPage*>(this)) == 0;
}

void OvPropertyPage::SetHelpTopicID(unsigned int id) {
  m_helpTopic = id;
  if (id != 0xFFFFFFFFu)
    m_psp.dwFlags |= PSP_HASHELP;
  else
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void OvPropertyPage::SetPageTitle(const char* title) {
  m_title = title ? title : "";
  // The sheet's tabs read the title when they are drawn; the platform sheet
  // shows the active page's title as its own text.
  if (m_hWnd != nullptr && GetSheet() != nullptr && !m_title.IsEmpty()) SetWindowText(m_title);
}

void OvPropertyPage::SetWizardCaption(const char* caption) {
  OvPropertySheet* sheet = GetSheet();
  if (sheet == nullptr || !sheet->IsWizard() || caption == nullptr) return;
  for (int i = 0; i < sheet->GetPageCount(); ++i)
    if (OvPropertyPage* page = sheet->GetOvPage(i)) page->m_title = caption;
  if (sheet->m_hWnd != nullptr) sheet->SetWindowText(caption);
}

// ---- OvSubPropertyPage ----

BEGIN_MESSAGE_MAP(OvSubPropertyPage, CResizablePage)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &OvSubPropertyPage::OnKickIdle)
END_MESSAGE_MAP()

OvSubPropertyPage::OvSubPropertyPage(UINT templateId, UINT captionId) : CResizablePage(templateId, captionId) {
  OvRegisterFrameworkTemplates();
}

BOOL OvSubPropertyPage::CreateAsChild(CWnd* container) {
  if (container == nullptr || !CreateFromTemplate(container, true)) return FALSE;
  SendMessage(WM_INITDIALOG, 0, 0);
  ShowWindow(SW_SHOW);
  return TRUE;
}

OvPropertyPage* OvSubPropertyPage::HostPage() const {
  if (m_hWnd == nullptr) return nullptr;
  CWnd* parent = GetParent();
  CWnd* grandparent = parent ? parent->GetParent() : nullptr;
  return dynamic_cast<OvPropertyPage*>(grandparent);
}

void OvSubPropertyPage::Changed() {
  m_changed = true;
  if (OvPropertyPage* host = HostPage()) host->Changed();
}

void OvSubPropertyPage::Unchanged() {
  m_changed = false;
  if (OvPropertyPage* host = HostPage()) host->Unchanged();
}

void OvSubPropertyPage::OnOK() {
  CWnd* parent = GetParent();
  auto* page = dynamic_cast<CResizablePage*>(parent ? parent->GetParent() : nullptr);
  if (page == nullptr) return;
  if (CPropertySheet* sheet = page->GetSheet())
    sheet->EndDialog(IDOK);
  else
    page->EndDialog(IDOK);
}

void OvSubPropertyPage::OnCancel() {
  CWnd* parent = GetParent();
  auto* page = dynamic_cast<CResizablePage*>(parent ? parent->GetParent() : nullptr);
  if (page == nullptr) return;
  if (CPropertySheet* sheet = page->GetSheet())
    sheet->EndDialog(IDCANCEL);
  else
    page->EndDialog(IDCANCEL);
}

LRESULT OvSubPropertyPage::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

// ---- OvSubHandlerPropertyPage ----

BEGIN_MESSAGE_MAP(OvSubHandlerPropertyPage, OvPropertyPage)
  ON_WM_SIZE()
  {WM_DESTROY, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnDestroyMessage(); return FALSE;)},
END_MESSAGE_MAP()

OvSubHandlerPropertyPage::OvSubHandlerPropertyPage(UINT placeholderId, UINT templateId, UINT captionId,
                                                   BasePropertyPageHelper* helper, unsigned int helpTopicId)
    : OvPropertyPage(templateId, captionId, helper, helpTopicId), m_placeholderId(placeholderId) {}

BOOL OvSubHandlerPropertyPage::OnInitDialog() {
  OvPropertyPage::OnInitDialog();
  AddAnchor(m_placeholderId, TOP_LEFT, BOTTOM_RIGHT);
  return TRUE;
}

BOOL OvSubHandlerPropertyPage::OnSetActive() {
  if (m_currentPage != nullptr && m_currentPage->m_hWnd != nullptr) m_currentPage->ShowWindow(SW_SHOW);
  return OvPropertyPage::OnSetActive();
}

BOOL OvSubHandlerPropertyPage::OnKillActive() {
  if (m_currentPage != nullptr && m_currentPage->m_hWnd != nullptr) m_currentPage->ShowWindow(SW_HIDE);
  return OvPropertyPage::OnKillActive();
}

BOOL OvSubHandlerPropertyPage::OnApply() {
  if (OvPropertyPage::OnApply()) return TRUE;
  if (m_currentPage != nullptr) OnSetActive();
  return FALSE;
}

void OvSubHandlerPropertyPage::OnSize(UINT type, int cx, int cy) {
  CResizablePage::OnSize(type, cx, cy);
  UpdateCurrentPageSize();
}

void OvSubHandlerPropertyPage::UpdateCurrentPageSize() {
  CWnd* placeholder = GetDlgItem(static_cast<int>(m_placeholderId));
  if (m_currentPage == nullptr || m_currentPage->m_hWnd == nullptr || placeholder == nullptr) return;
  CRect r;
  placeholder->GetWindowRect(&r);
  m_currentPage->SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

void OvSubHandlerPropertyPage::OnDestroy() { m_currentPage = nullptr; }
