/*
 * Keeps documents and views linked both ways and ties a document's lifetime to its views. AddView
 * and RemoveView change both ends of the link and then report through OnChangedViewList, which
 * closes a self-deleting document once no view is left. Closing works from the other side: it
 * destroys the frames, which takes the views off the list, and deletes the document last. Updates
 * go from document to views, commands from view to document.
 */
#include "platform/window/CDocument.h"

#include <algorithm>

#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CView, CWnd)

CDocument::CDocument() = default;

// The links are cut directly rather than with RemoveView, which would call OnChangedViewList on a
// document already being destroyed.
CDocument::~CDocument() {
  for (CView* view : m_views) view->m_pDocument = nullptr;
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnOpenDocument(LPCTSTR) {
  DeleteContents();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR) {
  SetModifiedFlag(FALSE);
  return TRUE;
}

namespace {
CFrameWnd* FrameOf(CWnd* window) {
  for (CWnd* w = window != nullptr ? window->GetParent() : nullptr; w != nullptr; w = w->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
  return nullptr;
}
}  // namespace

void CDocument::OnCloseDocument() {
  // The views go with their frames; the document must outlive that.
  const BOOL autoDelete = m_bAutoDelete;
  // With the flag on, removing the last view would reach OnChangedViewList, which would start a
  // second close and delete the document inside this loop.
  m_bAutoDelete = FALSE;
  while (!m_views.empty()) {
    CView* view = m_views.front();
    CFrameWnd* frame = FrameOf(view);
    // Destroying the frame may delete the view, so afterwards its pointer is only compared with
    // the front of the list. A view still listed has not run its destructor and can be removed.
    if (frame != nullptr && frame->m_hWnd != nullptr) frame->DestroyWindow();
    else if (view->m_hWnd != nullptr) view->DestroyWindow();
    // A view that outlived its window lets go of the document.
    if (!m_views.empty() && m_views.front() == view) RemoveView(view);
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
  CString prompt;
  prompt.Format("Save changes to %s?", static_cast<LPCTSTR>(name));
  switch (OvMessageBox(nullptr, prompt, AfxGetApp() != nullptr ? static_cast<LPCTSTR>(AfxGetApp()->m_pszAppName) : "", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      // A document that has no file yet cannot be saved without asking for
      // one; the save is then refused rather than written nowhere.
      if (m_strPathName.IsEmpty()) return FALSE;
      return OnSaveDocument(m_strPathName);
    default:
      return TRUE;
  }
}

void CDocument::OnChangedViewList() {
  if (m_views.empty() && m_bAutoDelete) OnCloseDocument();
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::DeleteContents() {}

void CDocument::SetTitle(LPCTSTR title) { m_strTitle = title; }

void CDocument::SetPathName(LPCTSTR path, BOOL addToRecent) {
  m_strPathName = path;
  if (addToRecent && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(path);
  // The title is the file's name without its folder.
  CString name(path);
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  SetTitle(slash >= 0 ? name.Mid(slash + 1) : name);
}

void CDocument::AddView(CView* view) {
  if (view == nullptr || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  // A view belongs to one document at a time. Leaving the former one may close and delete that
  // document, if this was its last view.
  if (view->m_pDocument != nullptr && view->m_pDocument != this) view->m_pDocument->RemoveView(view);
  m_views.push_back(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  // Cleared before the notification, which may delete this document; nothing may use its members
  // after that call.
  view->m_pDocument = nullptr;
  OnChangedViewList();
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
  // The next index in one-based form: from position 1, index 0 is returned and position becomes 2.
  position = index + 1 < m_views.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 2)) : nullptr;
  return m_views[index];
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Loops over a copy, so that an OnUpdate that adds or removes views does not invalidate the
  // iteration. A null sender leaves no view out.
  for (CView* view : std::vector<CView*>(m_views))
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
}

CView::CView() = default;

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The view's own handlers come first; the document sees only commands they leave unhandled.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(); }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
void CView::OnActivateView(BOOL, CView*, CView*) {}

void CView::OnDraw(CDC*) {}

void CView::DrawDefault(CDC& dc) { OnDraw(&dc); }
