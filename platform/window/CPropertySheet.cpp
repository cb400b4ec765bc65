#include "platform/window/CPropertySheet.h"

#include <algorithm>

#include "platform/win/Resources.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/UiContext.h"

// ---- CPropertyPage ----

CPropertyPage::CPropertyPage(UINT templateId, UINT) : CDialog(templateId) {}
CPropertyPage::~CPropertyPage() = default;

BOOL CPropertyPage::OnSetActive() {
  // The first showing filled the controls in OnInitDialog already.
  if (!m_firstActive) UpdateData(FALSE);
  m_firstActive = false;
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  m_modified = false;
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

CString CPropertyPage::GetTabCaption() const {
  CString caption;
  if (m_hWnd) GetWindowText(caption);
  else if (const ui::DialogTemplate* t = ui::DialogTemplates::Find(GetTemplateId())) caption = t->caption;
  return caption;
}

void CPropertyPage::SetModified(BOOL changed) {
  m_modified = changed != FALSE;
  if (m_sheet != nullptr) m_sheet->PageChanged();
}

void CPropertyPage::CancelToClose() {
  if (m_sheet == nullptr) return;
  if (CWnd* ok = m_sheet->GetDlgItem(IDOK)) ok->SetWindowText("Close");
  if (CWnd* cancel = m_sheet->GetDlgItem(IDCANCEL)) cancel->EnableWindow(FALSE);
}

// ---- CPropertySheet ----

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
  ON_COMMAND(IDOK, &CPropertySheet::OnOkButton)
  ON_COMMAND(IDCANCEL, &CPropertySheet::OnCancelButton)
  ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyButton)
  ON_COMMAND(ID_WIZBACK, &CPropertySheet::OnBackButton)
  ON_COMMAND(ID_WIZNEXT, &CPropertySheet::OnNextButton)
  ON_COMMAND(ID_WIZFINISH, &CPropertySheet::OnFinishButton)
  ON_COMMAND(IDHELP, &CPropertySheet::OnHelpButton)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage) : m_pParentWnd(parent) {
  m_psh.nStartPage = selectPage;
  m_titlePending = caption ? CString(caption) : CString();
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage) : m_pParentWnd(parent) {
  m_psh.nStartPage = selectPage;
  const char* caption = OvFindStringResource(captionId);
  m_titlePending = caption ? caption : "";
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (page == nullptr || GetPageIndex(page) >= 0) return;
  page->m_sheet = this;
  m_pages.push_back(page);
  if (m_hWnd) Invalidate();
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<std::size_t>(index)];
  if (page->m_hWnd) page->DestroyWindow();
  page->m_sheet = nullptr;
  m_pages.erase(m_pages.begin() + index);
  if (m_active == index) {
    m_active = -1;
    if (!m_pages.empty() && m_hWnd) ShowPage(std::min(index, GetPageCount() - 1));
  } else if (m_active > index) {
    --m_active;
  }
  if (m_hWnd) Invalidate();
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

void CPropertySheet::SetTitle(LPCTSTR title, UINT) {
  m_titlePending = title;
  if (m_hWnd) SetWindowText(title);
}

bool CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (page == nullptr) return false;
  const HWND pageHandle = page->m_hWnd;
  if (pageHandle == nullptr) {
    if (!page->CreateFromTemplate(this, true, m_pageArea.TopLeft())) return false;
    // Every page fills the page area, which is as large as the largest
    // page needs (a page's template may be smaller than its controls).
    CRect made;
    page->GetWindowRect(&made);
    if (made.Width() < m_pageArea.Width() || made.Height() < m_pageArea.Height())
      page->MoveWindow(m_pageArea.left, m_pageArea.top, std::max<int>(made.Width(), m_pageArea.Width()),
                       std::max<int>(made.Height(), m_pageArea.Height()), FALSE);
    page->SendMessage(WM_INITDIALOG, 0, 0);
  }
  if (!page->OnSetActive()) {
    // A page that does not want to be shown leaves the old one in place.
    if (pageHandle == nullptr) page->ShowWindow(SW_HIDE);
    return false;
  }
  if (CPropertyPage* old = GetActivePage(); old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
  m_active = index;
  page->ShowWindow(SW_SHOW);
  // The tab row shows which page is up.
  Invalidate();
  return true;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (index == m_active) return TRUE;
  if (m_hWnd == nullptr) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  if (CPropertyPage* old = GetActivePage(); old && old->m_hWnd && !old->OnKillActive()) return FALSE;
  return ShowPage(index) ? TRUE : FALSE;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  m_wizardButtons = flags;
  if (CWnd* back = GetDlgItem(ID_WIZBACK)) back->EnableWindow((flags & PSWIZB_BACK) != 0);
  if (CWnd* next = GetDlgItem(ID_WIZNEXT)) {
    next->EnableWindow((flags & PSWIZB_NEXT) != 0);
    next->ShowWindow((flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) ? SW_HIDE : SW_SHOW);
  }
  if (CWnd* finish = GetDlgItem(ID_WIZFINISH)) {
    finish->ShowWindow((flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) ? SW_SHOW : SW_HIDE);
    finish->EnableWindow((flags & PSWIZB_FINISH) != 0);
  }
}

void CPropertySheet::SetFinishText(LPCTSTR text) {
  if (CWnd* finish = GetDlgItem(ID_WIZFINISH)) finish->SetWindowText(text);
}

void CPropertySheet::PageChanged() {
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
    apply->EnableWindow(std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->m_modified; }));
}

namespace {
constexpr int kTabHeight = 21;
constexpr int kTabPadding = 8;
constexpr COLORREF kSheetFace = RGB(240, 240, 240);
constexpr COLORREF kTabBorder = RGB(160, 160, 160);
constexpr COLORREF kTabInactive = RGB(225, 225, 225);
constexpr COLORREF kTabText = RGB(0, 0, 0);
}  // namespace

CString CPropertySheet::GetPageCaption(int index) const {
  CPropertyPage* page = GetPage(index);
  return page != nullptr ? page->GetTabCaption() : CString();
}

CRect CPropertySheet::GetTabRect(int index) const {
  if (m_hWnd == nullptr || IsWizard() || index < 0 || index >= GetPageCount() || m_pageArea.IsRectEmpty())
    return CRect();
  // Measured with the sheet's font, as the row is drawn.
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  if (GetFont() != nullptr) measure.SelectObject(GetFont());
  int left = m_pageArea.left;
  const int top = m_pageArea.top - kTabHeight - 2;
  for (int i = 0;; ++i) {
    const int width = measure.GetTextExtent(RemoveMnemonicMarks(GetPageCaption(i))).cx + 2 * kTabPadding;
    if (i == index) return CRect(left, top, left + width, top + kTabHeight + 2);
    left += width;
  }
}

int CPropertySheet::HitTestTab(CPoint point) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetTabRect(i).PtInRect(point)) return i;
  return -1;
}

void CPropertySheet::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kSheetFace);
  if (IsWizard() || m_pageArea.IsRectEmpty()) return;
  CRect frame(m_pageArea);
  frame.InflateRect(1, 1);
  dc.Draw3dRect(&frame, kTabBorder, kTabBorder);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kTabText);
  for (int i = 0; i < GetPageCount(); ++i) {
    CRect tab = GetTabRect(i);
    const bool active = i == m_active;
    if (!active) tab.top += 2;
    dc.FillSolidRect(&tab, active ? kSheetFace : kTabInactive);
    dc.Draw3dRect(&tab, kTabBorder, kTabBorder);
    // The shown page's tab opens onto its page.
    if (active) dc.FillSolidRect(tab.left + 1, tab.bottom - 1, tab.Width() - 2, 2, kSheetFace);
    dc.DrawText(RemoveMnemonicMarks(GetPageCaption(i)), &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The tab row with the keyboard focus marks the shown page's tab.
    if (active && GetFocus() == this) {
      const CRect mark(tab.left + 3, tab.top + 3, tab.right - 3, tab.bottom - 2);
      dc.DrawFocusRect(&mark);
    }
  }
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The focus mark comes and goes with the focus.
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) Invalidate(FALSE);
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CPropertySheet::OnLButtonDown(UINT flags, CPoint point) {
  const int tab = HitTestTab(point);
  if (tab >= 0 && tab != m_active) {
    SetActivePage(tab);
    Invalidate();
    return;
  }
  CWnd::OnLButtonDown(flags, point);
}

bool CPropertySheet::IsApplyEnabled() const {
  CWnd* apply = GetDlgItem(ID_APPLY_NOW);
  return apply != nullptr && apply->IsWindowEnabled();
}

BOOL CPropertySheet::PressButton(int button) {
  static const UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
  if (button < 0 || button > PSBTN_HELP || m_hWnd == nullptr) return FALSE;
  CWnd* control = GetDlgItem(static_cast<int>(ids[button]));
  if (control == nullptr || !control->IsWindowEnabled()) return FALSE;
  PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ids[button]), BN_CLICKED), 0);
  return TRUE;
}

void CPropertySheet::EndDialog(int result) {
  m_result = result;
  m_ended = true;
}

bool CPropertySheet::ApplyAll() {
  // The page on screen gives up its data first; then every page that has a
  // window applies, and the first that refuses is shown.
  if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return false;
  for (int i = 0; i < GetPageCount(); ++i) {
    CPropertyPage* page = m_pages[static_cast<std::size_t>(i)];
    if (page->m_hWnd == nullptr) continue;
    if (!page->OnApply()) {
      if (i != m_active) ShowPage(i);
      return false;
    }
  }
  PageChanged();
  return true;
}

void CPropertySheet::OnOkButton() {
  if (ApplyAll()) EndDialog(IDOK);
}

void CPropertySheet::OnApplyButton() { ApplyAll(); }

void CPropertySheet::OnHelpButton() {
  // The page on screen gets the help command, as the system's sheet tells
  // its page that Help was pressed.
  if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd) page->SendMessage(WM_COMMAND, MAKEWPARAM(kHelpCommand, 0), 0);
}

void CPropertySheet::OnCancelButton() {
  if (CPropertyPage* active = GetActivePage(); active && !active->OnQueryCancel()) return;
  for (CPropertyPage* page : m_pages)
    if (page->m_hWnd) page->OnReset();
  EndDialog(IDCANCEL);
}

void CPropertySheet::OnBackButton() {
  CPropertyPage* page = GetActivePage();
  if (page == nullptr) return;
  const LRESULT answer = page->OnWizardBack();
  if (answer == -1) return;
  int target = m_active - 1;
  if (answer != 0)
    for (int i = 0; i < GetPageCount(); ++i)
      if (m_pages[static_cast<std::size_t>(i)]->GetTemplateId() == static_cast<UINT>(answer)) target = i;
  if (page->OnKillActive()) ShowPage(target);
}

void CPropertySheet::OnNextButton() {
  CPropertyPage* page = GetActivePage();
  if (page == nullptr) return;
  const LRESULT answer = page->OnWizardNext();
  if (answer == -1) return;
  int target = m_active + 1;
  if (answer != 0)
    for (int i = 0; i < GetPageCount(); ++i)
      if (m_pages[static_cast<std::size_t>(i)]->GetTemplateId() == static_cast<UINT>(answer)) target = i;
  if (page->OnKillActive()) ShowPage(target);
}

void CPropertySheet::OnFinishButton() {
  CPropertyPage* page = GetActivePage();
  if (page == nullptr || !page->OnKillActive()) return;
  if (page->OnWizardFinish()) EndDialog(ID_WIZFINISH);
}

// A page is as large as its template, or larger where its controls reach
// past it (a drop-down list counts at its closed height, as tall as the
// toolkit draws the box), with the template's margin beyond them: a page
// whose template was drawn too small is not cut off by its page area.
CSize CPropertySheet::PageSizeOf(const ui::DialogTemplate& t) {
  constexpr LONG kMargin = 7, kClosedComboHeight = 14;
  CRect units(0, 0, t.rect.Width(), t.rect.Height());
  for (const ui::ControlTemplate& c : t.controls) {
    if ((c.style & WS_VISIBLE) == 0) continue;
    const LONG bottom = c.kind == ui::WidgetKind::ComboBox ? c.rect.top + kClosedComboHeight : c.rect.bottom;
    units.right = std::max(units.right, c.rect.right + kMargin);
    units.bottom = std::max(units.bottom, bottom + kMargin);
  }
  return ui::DialogUnitsToPixels(units).Size();
}

CSize CPropertySheet::LargestPageSize() const {
  CSize pageSize(0, 0);
  for (CPropertyPage* page : m_pages)
    if (const ui::DialogTemplate* t = ui::DialogTemplates::Find(page->GetTemplateId())) {
      const CSize size = PageSizeOf(*t);
      pageSize = CSize(std::max<LONG>(pageSize.cx, size.cx), std::max<LONG>(pageSize.cy, size.cy));
    }
  return pageSize;
}

CSize CPropertySheet::GetChildSheetSize() const {
  const CSize pageSize = LargestPageSize();
  return CSize(pageSize.cx + 2 * kChildMargin, pageSize.cy + 2 * kChildMargin + kChildTabRow);
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  if (m_hWnd != nullptr || parent == nullptr || parent->m_hWnd == nullptr) return FALSE;
  const CSize pageSize = LargestPageSize();
  const int margin = kChildMargin, tabs = kChildTabRow;
  m_pageArea = CRect(CPoint(margin, margin + tabs), pageSize);
  const CRect rect(0, 0, pageSize.cx + 2 * margin, m_pageArea.bottom + margin);
  m_pParentWnd = parent;
  if (!CreateModel(exStyle, m_titlePending, (style | WS_CHILD) & ~WS_POPUP, rect, parent, 0)) return FALSE;
  m_ended = false;
  m_active = -1;
  BuildPropPageArray();
  if (!m_pages.empty()) {
    const int start = static_cast<int>(std::min<UINT>(m_psh.nStartPage, static_cast<UINT>(GetPageCount() - 1)));
    if (!ShowPage(start)) ShowPage(0);
  }
  return TRUE;
}

void CPropertySheet::CreateSheetWindow() {
  // The sheet is as large as its largest page plus the button row.
  const CSize pageSize = LargestPageSize();
  const int margin = 7, tabs = IsWizard() ? 0 : 24, buttonHeight = 23, buttonWidth = 75;
  m_pageArea = CRect(CPoint(margin, margin + tabs), pageSize);
  const int width = std::max<int>(pageSize.cx + 2 * margin, 4 * (buttonWidth + 6) + margin);
  const int height = m_pageArea.bottom + margin + buttonHeight + margin;
  SetOwner(m_pParentWnd);
  CreateModel(0, m_titlePending, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(0, 0, width, height), nullptr, 0);
  std::vector<std::pair<UINT, const char*>> buttons;
  if (IsWizard()) {
    buttons = {{ID_WIZBACK, "< Back"}, {ID_WIZNEXT, "Next >"}, {ID_WIZFINISH, "Finish"}, {IDCANCEL, "Cancel"}};
  } else {
    buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) buttons.push_back({ID_APPLY_NOW, "Apply"});
  }
  if (m_psh.dwFlags & PSH_HASHELP) buttons.push_back({IDHELP, "Help"});
  int x = width - margin - static_cast<int>(buttons.size()) * (buttonWidth + 6) + 6;
  for (const auto& [id, text] : buttons) {
    auto* button = new CButton;
    button->m_autoDelete = true;
    button->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(x, height - margin - buttonHeight, x + buttonWidth, height - margin),
                   this, id);
    button->SetAnchor(ui::AnchorRight | ui::AnchorBottom);
    x += buttonWidth + 6;
  }
  if (IsWizard())
    SetWizardButtons(m_wizardButtons);
  else if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
    apply->EnableWindow(FALSE);
}

INT_PTR CPropertySheet::DoModal() {
  ui::Context& ctx = ui::Context::Get();
  ctx.AssertUiThread();
  if (m_pages.empty() || m_hWnd != nullptr) return -1;
  m_ended = false;
  m_result = IDCANCEL;
  m_active = -1;
  BuildPropPageArray();
  CreateSheetWindow();
  const HWND self = m_hWnd;
  CWnd* owner = m_pParentWnd;
  const BOOL ownerWasEnabled = owner ? owner->IsWindowEnabled() : FALSE;
  if (owner) owner->EnableWindow(FALSE);
  ctx.PushModal(self);
  const int start = static_cast<int>(std::min<UINT>(m_psh.nStartPage, static_cast<UINT>(GetPageCount() - 1)));
  if (!ShowPage(start)) ShowPage(0);
  ShowWindow(SW_SHOW);
  ctx.RunIdle();
  ctx.RunModal(*this);
  ctx.PopModal(self);
  // Pages lose their windows with the sheet; each may be shown again.
  for (CPropertyPage* page : m_pages) page->m_firstActive = true;
  if (FromHandle(self) == this) DestroyWindow();
  if (owner && owner->m_hWnd && ownerWasEnabled) owner->EnableWindow(TRUE);
  return m_ended ? m_result : IDCANCEL;
}
