/*
 * Keeps child controls, property pages and the size grip in step with a window the user can
 * resize, and remembers where that window was. Controls are registered with AddAnchor as
 * percentages of the client area plus pixel margins, and the OnSize handlers call ArrangeLayout
 * after their base class to place them again. The window's rectangle is saved as text on
 * destruction and read back through LoadWindowRect, from the application's profile or, without an
 * application object, from a map in memory. A property sheet takes its base geometry from the
 * first page that reports to PageCreated. The bitmap button at the end stands apart: it loads its
 * faces through a replaceable finder and draws the one that fits the button's state.
 */
#include "platform/window/ResizableLayout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>

#include "platform/window/CDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/SystemServices.h"

namespace {

// The point of an anchor (percentages) in a client area of size.
CSize AnchorPoint(CSize anchor, CSize size) {
  // Integer division drops the fraction: 50 percent of 301 is 150. AddAnchor and ArrangeLayout
  // both use this function, so an unchanged size gives back exactly the rectangle the control had.
  return CSize(size.cx * anchor.cx / 100, size.cy * anchor.cy / 100);
}

CSize ClientSize(const CWnd& window) {
  CRect client;
  window.GetClientRect(&client);
  return client.Size();
}

}  // namespace

// ---- CResizableLayout ----

CSize CResizableLayout::GetLayoutSize() const {
  CWnd* window = GetResizableWnd();
  return window != nullptr ? ClientSize(*window) : CSize(0, 0);
}

// Margins are measured from the control's present place, so the control and the layout size must
// fit each other at the time of the call. In a 200x100 area a control at (150,70)-(190,90) with
// both corners anchored at 100 percent gets margins (-50,-30) and (-10,-10); at 300x150 it is
// placed at (250,120)-(290,140).
void CResizableLayout::AddAnchor(HWND control, CSize topLeft, CSize bottomRight) {
  CWnd* parent = GetResizableWnd();
  CWnd* child = CWnd::FromHandle(control);
  if (parent == nullptr || child == nullptr) return;
  // With both corners on the same anchor the control moves but keeps its size.
  if (bottomRight == NOANCHOR) bottomRight = topLeft;
  const CSize size = GetLayoutSize();
  const CRect r = child->GetRectInParent();
  const CSize tl = AnchorPoint(topLeft, size);
  const CSize br = AnchorPoint(bottomRight, size);
  Entry e{control, topLeft, bottomRight, CSize(r.left - tl.cx, r.top - tl.cy),
          CSize(r.right - br.cx, r.bottom - br.cy)};
  // The layout places the control now; the window's own edge anchors would
  // move it a second time.
  child->SetAnchor(ui::AnchorNone);
  // A control has one entry; anchoring it again replaces the entry with newly measured margins.
  for (Entry& old : m_anchors)
    if (old.control == control) {
      old = e;
      return;
    }
  m_anchors.push_back(e);
}

// An id without a control is passed over silently.
void CResizableLayout::AddAnchor(UINT id, CSize topLeft, CSize bottomRight) {
  CWnd* parent = GetResizableWnd();
  CWnd* child = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
  if (child != nullptr) AddAnchor(child->GetSafeHwnd(), topLeft, bottomRight);
}

// Drops the entry only: the control stays where it is, and the edge anchors that AddAnchor cleared
// are not set again.
BOOL CResizableLayout::RemoveAnchor(HWND control) {
  const auto it = std::find_if(m_anchors.begin(), m_anchors.end(), [&](const Entry& e) { return e.control == control; });
  if (it == m_anchors.end()) return FALSE;
  m_anchors.erase(it);
  return TRUE;
}

BOOL CResizableLayout::RemoveAnchor(UINT id) {
  CWnd* parent = GetResizableWnd();
  CWnd* child = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
  return child != nullptr && RemoveAnchor(child->GetSafeHwnd());
}

// Each rectangle is worked out from the stored anchors and margins, not from the control's last
// place, so rounding does not build up over many size changes.
void CResizableLayout::ArrangeLayout() const {
  CWnd* parent = GetResizableWnd();
  if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return;
  const CSize size = GetLayoutSize();
  for (const Entry& e : m_anchors) {
    CWnd* child = CWnd::FromHandle(e.control);
    if (child == nullptr) continue;  // destroyed since it was anchored
    const CSize tl = AnchorPoint(e.topLeft, size);
    const CSize br = AnchorPoint(e.bottomRight, size);
    const CRect r(tl.cx + e.marginTopLeft.cx, tl.cy + e.marginTopLeft.cy, br.cx + e.marginBottomRight.cx,
                  br.cy + e.marginBottomRight.cy);
    // Controls already in place are not moved, which spares them needless size messages and
    // repaints.
    if (r != child->GetRectInParent()) child->MoveWindow(&r);
  }
}

// ---- CResizableGrip ----

void CResizableGrip::ShowSizeGrip(BOOL show) {
  m_gripVisible = show;
  // The corner is invalidated when hiding as well, so that the next paint leaves the grip out.
  UpdateSizeGrip();
}

// The grip takes the bottom right corner of the client area, as wide as a vertical scroll bar and
// as high as a horizontal one.
CRect CResizableGrip::GetSizeGripRect() const {
  const CWnd* w = GetResizableWnd();
  if (w == nullptr) return CRect();
  const CSize size = ClientSize(*w);
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  const int cy = GetSystemMetrics(SM_CYHSCROLL);
  return CRect(size.cx - cx, size.cy - cy, size.cx, size.cy);
}

void CResizableGrip::UpdateSizeGrip() {
  if (CWnd* w = GetResizableWnd(); w && w->GetSafeHwnd()) {
    const CRect r = GetSizeGripRect();
    w->InvalidateRect(&r);
  }
}

void CResizableGrip::DrawSizeGrip(CDC& dc) const {
  if (!m_gripVisible) return;
  const CRect r = GetSizeGripRect();
  // Three diagonal ridges, light over dark, as the system draws its grip.
  CPen dark(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  CGdiObject* old = dc.SelectObject(&dark);
  // k is the distance from the corner, growing by 4 pixels per ridge until the grip's width is
  // reached. The light line runs one pixel further from the corner than the dark one.
  for (int k = 3; k < r.Width(); k += 4) {
    dc.SelectObject(&light);
    dc.MoveTo(r.right - k - 1, r.bottom - 1);
    dc.LineTo(r.right - 1, r.bottom - k - 1);
    dc.SelectObject(&dark);
    dc.MoveTo(r.right - k, r.bottom - 1);
    dc.LineTo(r.right - 1, r.bottom - k);
  }
  // The pens are local objects, so the former pen has to be back in the context before they are
  // destroyed.
  dc.SelectObject(static_cast<CPen*>(old));
}

// ---- CResizableMinMax ----

void CResizableMinMax::SetMinTrackSize(const CSize& size) {
  m_minTrack = size;
  m_useMinTrack = true;
}

void CResizableMinMax::SetMaxTrackSize(const CSize& size) {
  m_maxTrack = size;
  m_useMaxTrack = true;
}

void CResizableMinMax::SetMaximizedRect(const CRect& rect) {
  m_maxRect = rect;
  m_useMaxRect = true;
}

// Fields without a limit of ours keep what the sender of the message filled in. A maximized
// rectangle of (10,20)-(810,620) becomes position (10,20) and size 800x600.
void CResizableMinMax::MinMaxInfo(MINMAXINFO* info) const {
  if (info == nullptr) return;
  if (m_useMinTrack) info->ptMinTrackSize = POINT{m_minTrack.cx, m_minTrack.cy};
  if (m_useMaxTrack) info->ptMaxTrackSize = POINT{m_maxTrack.cx, m_maxTrack.cy};
  if (m_useMaxRect) {
    info->ptMaxPosition = POINT{m_maxRect.left, m_maxRect.top};
    info->ptMaxSize = POINT{m_maxRect.Width(), m_maxRect.Height()};
  }
}

// ---- CResizableState ----

namespace {

// Without an application object (a tool or a test that made none) the
// placements are kept for the process only.
std::map<std::string, std::string>& PlacementStore() {
  static std::map<std::string, std::string> store;
  return store;
}

std::string Lower(const CString& text) {
  std::string s = text.GetString();
  // tolower is undefined for negative values, which bytes above 0x7F are where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The store is made before the window: a window of static lifetime (a
// dialog kept for the whole process) then saves its placement at exit into a
// store that is destroyed after it, not before.
CResizableState::CResizableState() { PlacementStore(); }

// Clears the map in memory only; placements in an application's profile stay.
void CResizableState::ForgetSavedPlacements() { PlacementStore().clear(); }

// The placement is the entry of the section in the application's profile,
// so it outlives the process; section names compare without regard to case,
// as profile keys do.
bool CResizableState::ReadState(const CString& section, const CString& entry, CString& value) {
  if (CWinApp* app = AfxGetApp()) {
    // A default no stored text can equal tells a missing entry from an empty one.
    static const char* const kMissing = "\x01missing";
    const CString text = app->GetProfileString(section, entry, kMissing);
    if (text == kMissing) return false;
    value = text;
    return true;
  }
  // Section "Main" and entry "WindowRect" give the key "main\windowrect". If it is not found,
  // value is left unchanged.
  const auto it = PlacementStore().find(Lower(section + "\\" + entry));
  if (it == PlacementStore().end()) return false;
  value = it->second.c_str();
  return true;
}

// Chooses the store by the same test as ReadState. A placement written to the map is therefore not
// found once an application object exists.
bool CResizableState::WriteState(const CString& section, const CString& entry, const CString& value) {
  if (CWinApp* app = AfxGetApp()) return app->WriteProfileString(section, entry, value) != FALSE;
  PlacementStore()[Lower(section + "\\" + entry)] = value.GetString();
  return true;
}

// The rectangle is in the parent's coordinates, which is what MoveWindow takes when it is loaded.
// The visible flag is written whatever rectOnly says; the choice whether to use it is made in
// LoadWindowRect.
BOOL CResizableState::SaveWindowRect(LPCTSTR section, BOOL rectOnly) {
  CWnd* w = GetResizableWnd();
  if (w == nullptr || w->GetSafeHwnd() == nullptr || section == nullptr) return FALSE;
  const CRect r = w->GetRectInParent();
  char text[96];
  std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", static_cast<int>(r.left), static_cast<int>(r.top),
                static_cast<int>(r.right), static_cast<int>(r.bottom), w->IsWindowVisible() ? 1 : 0);
  (void)rectOnly;
  return WriteState(section, "WindowRect", text) ? TRUE : FALSE;
}

BOOL CResizableState::LoadWindowRect(LPCTSTR section, BOOL rectOnly) {
  CWnd* w = GetResizableWnd();
  CString text;
  if (w == nullptr || section == nullptr || !ReadState(section, "WindowRect", text)) return FALSE;
  int l = 0, t = 0, r = 0, b = 0, shown = 1;
  // The text "10,20,410,320,1" moves the window to (10,20) at 400x300. Four numbers are enough;
  // without the fifth the window counts as shown.
  if (std::sscanf(text.GetString(), "%d,%d,%d,%d,%d", &l, &t, &r, &b, &shown) < 4) return FALSE;
  if (r <= l || b <= t) return FALSE;  // a damaged entry leaves the window as it is
  w->MoveWindow(l, t, r - l, b - t);
  // A stored flag can hide the window but does not show one that is hidden.
  if (!rectOnly && !shown) w->ShowWindow(SW_HIDE);
  return TRUE;
}

// ---- CResizableDialog ----

BEGIN_MESSAGE_MAP(CResizableDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_GETMINMAXINFO, &CResizableDialog::OnGetMinMaxInfo)
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog() = default;
CResizableDialog::CResizableDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
CResizableDialog::CResizableDialog(LPCTSTR templateName, CWnd* parent) : CDialog(templateName, parent) {}

BOOL CResizableDialog::OnInitDialog() {
  // The template's size is the smallest the user can make the dialog.
  CRect r;
  GetWindowRect(&r);
  // Measured before the base class runs and before a saved placement can change the size.
  SetMinTrackSize(r.Size());
  // Saving starts switched off at each opening, so EnableSaveRestore has to be called after this
  // method, and again when the same object is opened once more.
  m_saveRestore = false;
  return CDialog::OnInitDialog();
}

// A null or empty section turns saving off. The rectangle is restored at once, so the anchors
// should be in place before: AddAnchor would otherwise measure the template's positions against
// the restored size.
void CResizableDialog::EnableSaveRestore(LPCTSTR section, BOOL rectOnly) {
  m_section = section ? section : "";
  m_rectOnly = rectOnly;
  m_saveRestore = !m_section.IsEmpty();
  if (m_saveRestore) LoadWindowRect(m_section, rectOnly);
}

// May run before anchors exist; ArrangeLayout then has nothing to move.
void CResizableDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  ArrangeLayout();
  UpdateSizeGrip();
}

void CResizableDialog::OnDestroy() {
  // Saved before the base class handles the destruction, while the window can still be asked for
  // its rectangle. The anchors go as well, since their handles end with the window.
  if (m_saveRestore) SaveWindowRect(m_section, m_rectOnly);
  RemoveAllAnchors();
  CDialog::OnDestroy();
}

LRESULT CResizableDialog::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
  MinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
  return 0;
}

void CResizableDialog::DrawDefault(CDC& dc) {
  // The base class paints first, so the grip lies on top of the background.
  CDialog::DrawDefault(dc);
  DrawSizeGrip(dc);
}

// ---- CResizablePage ----

BEGIN_MESSAGE_MAP(CResizablePage, CPropertyPage)
  ON_WM_SIZE()
  ON_MESSAGE(WM_INITDIALOG, &CResizablePage::OnInitDialogMessage)
END_MESSAGE_MAP()

CResizablePage::CResizablePage(UINT templateId, UINT captionId) : CPropertyPage(templateId, captionId) {}

// During initialisation the template's size stands in for the real one; a zero size means the
// client area counts.
CSize CResizablePage::GetLayoutSize() const {
  return m_templateSize.cx > 0 && m_templateSize.cy > 0 ? m_templateSize : CResizableLayout::GetLayoutSize();
}

// The sheet may have given the page another size already while its controls still stand where the
// template put them, so anchors added in OnInitDialog are measured against the template. With a
// template 200 wide, a right edge at 190 anchored at 100 percent gets the margin -10; in a page
// 260 wide the closing ArrangeLayout puts it at 250. If the template is not found, the client size
// is used throughout.
LRESULT CResizablePage::OnInitDialogMessage(WPARAM, LPARAM) {
  if (const ui::DialogTemplate* t = ui::DialogTemplates::Find(GetTemplateId()))
    m_templateSize = CPropertySheet::PageSizeOf(*t);
  const LRESULT result = OnInitDialog();
  m_templateSize = CSize(0, 0);
  ArrangeLayout();
  return result;
}

BOOL CResizablePage::OnInitDialog() {
  const BOOL result = CPropertyPage::OnInitDialog();
  // In a sheet of another class the cast gives null and the page keeps the place it has.
  if (auto* sheet = dynamic_cast<CResizableSheet*>(GetParent())) sheet->PageCreated(*this);
  return result;
}

void CResizablePage::OnSize(UINT type, int cx, int cy) {
  CPropertyPage::OnSize(type, cx, cy);
  ArrangeLayout();
}

// ---- CResizableSheet ----

BEGIN_MESSAGE_MAP(CResizableSheet, CPropertySheet)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_GETMINMAXINFO, &CResizableSheet::OnGetMinMaxInfo)
END_MESSAGE_MAP()

CResizableSheet::CResizableSheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : CPropertySheet(caption, parent, selectPage) {}
CResizableSheet::CResizableSheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(captionId, parent, selectPage) {}

// Before the sheet is open this only notes the settings and the start page; PageCreated loads the
// rectangle once the original size is known. On a sheet that already has its base geometry the
// rectangle is loaded immediately. A stored page that is negative or no number counts as page 0.
void CResizableSheet::EnableSaveRestore(LPCTSTR section, BOOL rectOnly, BOOL withPage) {
  m_section = section ? section : "";
  m_rectOnly = rectOnly;
  m_withPage = withPage;
  m_saveRestore = !m_section.IsEmpty();
  CString page;
  // Called before the sheet opens, the kept page becomes the first shown.
  if (m_saveRestore && withPage && GetSafeHwnd() == nullptr && ReadState(m_section, "ActivePage", page))
    m_psh.nStartPage = static_cast<UINT>(std::max(0, std::atoi(page.GetString())));
  if (m_saveRestore && m_initialised) LoadWindowRect(m_section, rectOnly);
}

// The page grows by as much as the window has grown. If the sheet began at 400x300 with its page
// at (10,30)-(390,250), then at 500x360 the page is (10,30)-(490,310). The rectangle is empty
// until a first page has been measured.
CRect CResizableSheet::GetPageRect() const {
  if (!m_initialised) return CRect();
  CRect r;
  GetWindowRect(&r);
  const int dx = r.Width() - m_initialSize.cx;
  const int dy = r.Height() - m_initialSize.cy;
  return CRect(m_initialPage.left, m_initialPage.top, m_initialPage.right + dx, m_initialPage.bottom + dy);
}

void CResizableSheet::PageCreated(CPropertyPage& page) {
  // The first page fixes the base sizes, and they must be taken before LoadWindowRect changes the
  // window. m_initialised is set before that call too, so that the size message it causes already
  // moves the pages.
  if (!m_initialised) {
    CRect r;
    GetWindowRect(&r);
    m_initialSize = r.Size();
    m_initialPage = page.GetRectInParent();
    m_initialised = true;
    SetMinTrackSize(m_initialSize);
    if (m_saveRestore) LoadWindowRect(m_section, m_rectOnly);
  }
  // Read after a possible restore, so the page gets its place for the window's current size. Pages
  // created later only pass through here.
  const CRect target = GetPageRect();
  if (target != page.GetRectInParent()) page.MoveWindow(&target);
}

void CResizableSheet::OnSize(UINT type, int cx, int cy) {
  CPropertySheet::OnSize(type, cx, cy);
  if (m_initialised) {
    const CRect target = GetPageRect();
    // Pages whose window does not exist yet are skipped; PageCreated places them when they are
    // made.
    for (int i = 0; i < GetPageCount(); ++i)
      if (CPropertyPage* page = GetPage(i); page && page->GetSafeHwnd() && page->GetRectInParent() != target)
        page->MoveWindow(&target);
  }
  ArrangeLayout();
  UpdateSizeGrip();
}

void CResizableSheet::OnDestroy() {
  // A sheet in which no page was created has no base geometry and saves nothing.
  if (m_saveRestore && m_initialised) {
    SaveWindowRect(m_section, m_rectOnly);
    if (m_withPage) WriteState(m_section, "ActivePage", std::to_string(GetActiveIndex()).c_str());
  }
  // Reset so that later size messages leave the pages alone and the next opening measures afresh.
  m_initialised = false;
  RemoveAllAnchors();
  CPropertySheet::OnDestroy();
}

LRESULT CResizableSheet::OnGetMinMaxInfo(WPARAM, LPARAM lParam) {
  MinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
  return 0;
}

// ---- CResizableFormView ----

BEGIN_MESSAGE_MAP(CResizableFormView, CFormView)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CResizableFormView::CResizableFormView(UINT templateId) : CFormView(templateId) {}

void CResizableFormView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  // The form's full size becomes the minimum this view offers through MinMaxInfo.
  SetMinTrackSize(GetTotalSize());
}

// Takes the larger extent on each axis: a 300x500 client with a 400x300 form lays out at 400x500.
// Controls are thus not squeezed below the form's own size when the view is smaller.
CSize CResizableFormView::GetLayoutSize() const {
  const CSize client = CResizableLayout::GetLayoutSize();
  const CSize form = GetTotalSize();
  return CSize(std::max(client.cx, form.cx), std::max(client.cy, form.cy));
}

void CResizableFormView::OnSize(UINT type, int cx, int cy) {
  CFormView::OnSize(type, cx, cy);
  ArrangeLayout();
  UpdateSizeGrip();
}

// ---- CBitmapButton ----

namespace {
// Null until SetBitmapResourceFinder is called; loading a bitmap fails until then.
ui::BitmapResourceFinder g_bitmapFinder = nullptr;
}

void ui::SetBitmapResourceFinder(BitmapResourceFinder finder) { g_bitmapFinder = finder; }

// The old bitmap is deleted first, so a null name leaves the target empty and does not keep the
// former image.
BOOL CBitmapButton::Load(CBitmap& target, const char* name) {
  target.DeleteObject();
  return name != nullptr && g_bitmapFinder != nullptr && g_bitmapFinder(name, target);
}

// Only the up image is required. Results for the others are ignored, because DrawItem does without
// an image that is not there. If the up image fails, the other three keep what they had.
BOOL CBitmapButton::LoadBitmaps(LPCTSTR up, LPCTSTR down, LPCTSTR focus, LPCTSTR disabled) {
  if (!Load(m_bitmap, up)) return FALSE;
  Load(m_bitmapSel, down);
  Load(m_bitmapFocus, focus);
  Load(m_bitmapDisabled, disabled);
  Invalidate();
  return TRUE;
}

// An id of 0 means no image and becomes a null name; 12 becomes "#12". The pointers refer to the
// strings in n, which has to live until the call returns.
BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  auto name = [](UINT id) { return id == 0 ? std::string() : "#" + std::to_string(id); };
  const std::string n[4] = {name(up), name(down), name(focus), name(disabled)};
  auto p = [&](int i) { return n[i].empty() ? nullptr : n[i].c_str(); };
  return LoadBitmaps(p(0), p(1), p(2), p(3));
}

// Keeps the top left corner and takes the size from the up image; without one the button is
// unchanged.
void CBitmapButton::SizeToContent() {
  if (m_bitmap.GetSafeHandle() == nullptr) return;
  const CSize size = m_bitmap.GetBitmapDimension();
  const CRect r = GetRectInParent();
  MoveWindow(r.left, r.top, size.cx, size.cy);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr) return;
  CBitmap* face = &m_bitmap;
  // Pressed goes before focused, and focused before disabled. A state without its own image falls
  // through to the next: a pressed button that has the focus but no down image shows the focus
  // image, and the up image is the last resort.
  if ((dis->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle()) face = &m_bitmapSel;
  else if ((dis->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle()) face = &m_bitmapFocus;
  else if ((dis->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle()) face = &m_bitmapDisabled;
  if (face->GetSafeHandle() == nullptr) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CGdiObject* old = memory.SelectObject(face);
  const CRect r(dis->rcItem);
  // Copied without stretching from the image's top left corner, so an item smaller than the image
  // shows only part of it.
  dc->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, SRCCOPY);
  // Takes the face out of the memory context before that is destroyed, as the bitmap belongs to
  // the button and is selected again at the next paint.
  memory.SelectObject(static_cast<CBitmap*>(old));
}
