#include "platform/window/CDocument.h"

#include <algorithm>

#include "platform/window/CDC.h"

CDocument::CDocument() = default;

CDocument::~CDocument() {
  for (CView* view : m_views) view->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::DeleteContents() {}

void CDocument::SetTitle(LPCTSTR title) { m_strTitle = title; }

void CDocument::SetPathName(LPCTSTR path, BOOL) {
  m_strPathName = path;
  // The title is the file's name without its folder.
  CString name(path);
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  SetTitle(slash >= 0 ? name.Mid(slash + 1) : name);
}

void CDocument::AddView(CView* view) {
  if (view == nullptr || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  if (view->m_pDocument != nullptr && view->m_pDocument != this) view->m_pDocument->RemoveView(view);
  m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  view->m_pDocument = nullptr;
}

POSITION CDocument::GetFirstViewPosition() const {
  return m_views.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CView* CDocument::GetNextView(POSITION& position) const {
  const std::size_t index = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(position)) - 1;
  if (position == nullptr || index >= m_views.size()) {
    position = nullptr;
    return nullptr;
  }
  position = index + 1 < m_views.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 2)) : nullptr;
  return m_views[index];
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  for (CView* view : std::vector<CView*>(m_views))
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

CView::CView() = default;

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(); }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnDraw(CDC*) {}

void CView::DrawDefault(CDC& dc) { OnDraw(&dc); }
