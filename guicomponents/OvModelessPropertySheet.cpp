#include "guicomponents/OvModelessPropertySheet.h"

#include <algorithm>
#include <memory>
#include <vector>

OvPropertiesHandler::~OvPropertiesHandler() = default;

OvModelessPropertySheet::OvModelessPropertySheet(CWnd* parent) : OvPropertySheet("Properties", parent, 0) {
  ModelessHasButtons(true);
  // The window's rectangle (not its page) is kept in the profile.
  EnableSaveRestore("WindowPos\\Properties", TRUE);
}

OvModelessPropertySheet::~OvModelessPropertySheet() = default;

OvModelessPropertySheet& OvModelessPropertySheet::Instance() {
  static std::unique_ptr<OvModelessPropertySheet> sheet(new OvModelessPropertySheet(nullptr));
  return *sheet;
}

void OvModelessPropertySheet::AddRefCountedPage(OvPropertyPage* page) {
  if (page == nullptr) return;
  page->AddRef();
  if (GetPageIndex(page) >= 0) return;
  // A page asked for twice within one change is added once.
  if (std::find(m_pending.begin(), m_pending.end(), page) == m_pending.end()) m_pending.push_back(page);
}

void OvModelessPropertySheet::ChangePropertiesHandler(OvPropertiesHandler* handler) {
  const bool redrawOff = GetSafeHwnd() != nullptr && IsWindowVisible();
  if (redrawOff) SetRedraw(FALSE);
  // Changes not yet applied are dropped, not committed.
  ClearChanged();
  const int before = GetPageCount();
  for (int i = 0; i < before; ++i)
    if (auto* page = dynamic_cast<OvPropertyPage*>(GetPage(i))) page->ReleaseRef();
  OvPropertyPage* active = before > 0 && GetActiveIndex() >= 0 ? dynamic_cast<OvPropertyPage*>(GetActivePage()) : nullptr;
  if (handler != nullptr) {
    handler->AddPropertyPages(this);
    if (BasePropertyPageHelper* helper = handler->GetHelper()) Connect(helper);
  }
  for (OvPropertyPage* page : m_pending) {
    AddPage(page);
    if (!page->GetPageTitle().IsEmpty() && GetSafeHwnd() != nullptr) page->SetPageTitle(page->GetPageTitle());
  }
  m_pending.clear();
  for (int i = before - 1; i >= 0; --i) {
    auto* page = dynamic_cast<OvPropertyPage*>(GetPage(i));
    if (page != nullptr && page->CountRefs() == 0) RemovePage(i);
  }
  if (handler != nullptr) {
    OvPropertyPage* next = handler->SelectActivePage(active);
    if (next != nullptr && GetPageIndex(next) >= 0) SetActivePage(next);
  }
  if (redrawOff) {
    SetRedraw(TRUE);
    Invalidate(TRUE);
  }
  m_handler = handler;
}

void OvModelessPropertySheet::ListenerUpdate() { ChangePropertiesHandler(m_handler); }
