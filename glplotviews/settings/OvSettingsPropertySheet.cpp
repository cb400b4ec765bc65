/*
 * Swaps the settings pages on display when another handler becomes active. ChangePropertiesHandler
 * drives it: the handler calls back into AddRefCountedPage, which counts the page and queues it in
 * m_pending if the sheet lacks it, and the queue is then turned into tabs. Change signals from
 * connected pages are passed on as SheetChanged and SheetUnchanged.
 */
#include "glplotviews/settings/OvSettingsPropertySheet.h"

#include "glplotviews/settings/OvSettingsPropertyPage.h"

OvSettingsPropertySheet::OvSettingsPropertySheet(CWnd* parent) : OvPropertySheet("Properties", parent, 0) {}

OvSettingsPropertySheet::~OvSettingsPropertySheet() {
  // The slots capture this and the pages live on, so a page signalling later would otherwise call
  // into a destroyed sheet.
  for (auto& [page, c] : m_connections) {
    c.first.disconnect();
    c.second.disconnect();
  }
  // The pages belong to others and outlive the sheet: give back the
  // references it holds, or a process-wide page would keep a count from a
  // dead sheet and never leave the next one.
  while (GetPageCount() > 0) {
    if (auto* page = dynamic_cast<OvSettingsPropertyPage*>(GetPage(GetPageCount() - 1))) page->ReleaseRef();
    RemovePage(GetPageCount() - 1);
  }
}

OvSettingsPropertySheet* OvSettingsPropertySheet::Instance() {
  static OvSettingsPropertySheet sheet(nullptr);
  return &sheet;
}

bool OvSettingsPropertySheet::IsSheetPage(OvSettingsPropertyPage* page) const { return GetPageIndex(page) >= 0; }

void OvSettingsPropertySheet::AddRefCountedPage(OvSettingsPropertyPage* page) {
  page->AddRef();
  if (!IsSheetPage(page)) m_pending.push_back(page);
}

// Old references are dropped before the handler takes its own, and only then are pages at count
// zero removed. Going from pages A, B to B, C: A and B fall to 0, B returns to 1, C is appended,
// and the sweep removes only A.
void OvSettingsPropertySheet::ChangePropertiesHandler(OvPlot::OvSettingsHandler* handler,
                                                      const SubHandlerList& subHandlers) {
  // Redraw is touched only for a visible window, because turning it back on makes a hidden window
  // visible.
  const bool redrawOff = GetSafeHwnd() && IsWindowVisible();
  if (redrawOff) SetRedraw(FALSE);
  m_activeHandler = handler;

  const int oldCount = GetPageCount();
  for (int i = 0; i < oldCount; ++i)
    if (auto* page = dynamic_cast<OvSettingsPropertyPage*>(GetPage(i))) page->ReleaseRef();

  OvSettingsPropertyPage* previous = nullptr;
  if (oldCount > 0) previous = dynamic_cast<OvSettingsPropertyPage*>(GetActivePage());

  if (handler) handler->AddPages(this, subHandlers);

  for (OvSettingsPropertyPage* page : m_pending) {
    if (m_connections.find(page) == m_connections.end()) {
      m_connections[page] = {page->PageChanged.connect([this] { OnChanged(); }),
                             page->PageUnchanged.connect([this] { OnUnchanged(); })};
    }
    AddPage(page);
  }
  m_pending.clear();

  // Only the pages that were there before the switch can have lost their
  // last reference; the ones just appended lie beyond oldCount.
  for (int i = oldCount - 1; i >= 0; --i) {
    auto* page = dynamic_cast<OvSettingsPropertyPage*>(GetPage(i));
    if (!page || page->CountRefs() != 0) continue;
    auto it = m_connections.find(page);
    if (it != m_connections.end()) {
      // Destroying a boost connection object does not disconnect it, so this must come before the
      // erase.
      it->second.first.disconnect();
      it->second.second.disconnect();
      m_connections.erase(it);
    }
    RemovePage(i);
  }

  if (handler) {
    if (OvSettingsPropertyPage* chosen = handler->ChoosePage(previous)) SetActivePage(chosen);
  }
  if (redrawOff) {
    SetRedraw(TRUE);
    Invalidate(TRUE);
  }
}

void OvSettingsPropertySheet::UpdatePropertiesHandler() {
  if (m_activeHandler) m_activeHandler->UpdatePages();
}

BOOL OvSettingsPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
  EnableSaveRestore("WindowPos\\Settings", TRUE, FALSE);
  return OvPropertySheet::Create(parent, style, exStyle);
}
