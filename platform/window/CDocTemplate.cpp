/*
 * Builds documents with their frames and views from runtime classes, and picks the template that
 * opens a given path. The manager asks its templates in turn how well the path fits, and the best
 * one makes a document, then a frame around it, and only then loads the content. Templates and
 * documents point at each other, and a document's destructor takes it off its template again.
 * Lists are walked through positions that encode an index, so a position holds only while the list
 * stays unchanged.
 */
#include "platform/window/CDocTemplate.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

namespace {

// Stored one higher than the index, so that index 0 becomes 1 and stays distinct from null, which
// marks the end of a walk.
POSITION ToPosition(std::size_t index) { return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1)); }

// Null wraps round to the largest size_t here, so callers must check before they index.
std::size_t FromPosition(POSITION position) {
  return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(position)) - 1;
}

// The dot counts only after the last separator: "dir/a.txt" gives ".txt", while "v1.2/readme" has
// its dot at 2 and its slash at 4 and gives an empty string.
CString FileExtension(const CString& path) {
  const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  const int dot = path.ReverseFind('.');
  return dot > slash ? path.Mid(dot) : CString();
}

}  // namespace

BOOL AfxComparePath(LPCTSTR path1, LPCTSTR path2) {
  if (path1 == nullptr || path2 == nullptr) return FALSE;
  // Parts of a path that don't exist are normalised by text alone, so a file need not exist to be
  // compared. When resolving fails, the purely textual form is used.
  auto normal = [](LPCTSTR path) {
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    std::error_code error;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(text, error), error);
    return error ? std::filesystem::path(text).lexically_normal() : full;
  };
  return normal(path1) == normal(path2) ? TRUE : FALSE;
}

CDocTemplate::CDocTemplate(UINT idResource, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(idResource), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

// Walks the fields up to the wanted one. For "\nSheet\n" and docName (1), field 0 ends at 0, so
// start becomes 1; field 1 ends at 6 and yields "Sheet". The last field needs no closing newline.
// Too few fields and an empty field both return FALSE.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  text.Empty();
  const char* whole = OvFindStringResource(m_nIDResource);
  if (whole == nullptr) return FALSE;
  const CString all(whole);
  int start = 0;
  for (int field = 0; field <= static_cast<int>(index); ++field) {
    const int end = all.Find('\n', start);
    if (field == static_cast<int>(index)) {
      text = end < 0 ? all.Mid(start) : all.Mid(start, end - start);
      break;
    }
    if (end < 0) return FALSE;
    start = end + 1;
  }
  return text.IsEmpty() ? FALSE : TRUE;
}

void CDocTemplate::AddDocument(CDocument* document) { document->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* document) { document->m_pDocTemplate = nullptr; }

// An open document outranks a matching extension, so the documents are checked first. Those
// without a path, such as new ones, are skipped.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR path, CDocument*& match) {
  match = nullptr;
  POSITION position = GetFirstDocPosition();
  while (position != nullptr) {
    CDocument* document = GetNextDoc(position);
    if (document != nullptr && !document->GetPathName().IsEmpty() && AfxComparePath(document->GetPathName(), path)) {
      match = document;
      return yesAlreadyOpen;
    }
  }
  CString extension;
  if (GetDocString(extension, filterExt) && !extension.IsEmpty()) {
    // The field may list several extensions separated by ";".
    int start = 0;
    // The dot is part of the comparison: "*.txt;*.csv" is cut to ".txt" and ".csv", and "DATA.CSV"
    // matches the second since case is ignored. A path without an extension matches none.
    const CString wanted = FileExtension(path);
    for (CString one = extension.Tokenize(";", start); !one.IsEmpty(); one = extension.Tokenize(";", start)) {
      one.Trim();
      if (one.GetLength() > 0 && one[0] == '*') one = one.Mid(1);
      if (!wanted.IsEmpty() && wanted.CompareNoCase(one) == 0) return yesAttemptNative;
    }
  }
  return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CDocument* document = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
  if (document == nullptr) return nullptr;
  document->m_bAutoDelete = TRUE;
  AddDocument(document);
  return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd*) {
  if (m_pFrameClass == nullptr) return nullptr;
  CCmdTarget* made = m_pFrameClass->CreateObject();
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(made);
  if (frame == nullptr) {
    delete made;
    return nullptr;
  }
  CCreateContext context;
  context.m_pCurrentDoc = document;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  // Set before LoadFrame, because a load that fails after making the window is cleaned up through
  // DestroyWindow, which relies on the frame deleting itself. Without a window nothing would
  // trigger that, so the frame is then deleted directly.
  frame->m_autoDelete = true;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    if (frame->m_hWnd != nullptr) frame->DestroyWindow();  // deletes itself
    else delete frame;
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible) {
  if (frame != nullptr) frame->InitialUpdateFrame(document, makeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
  POSITION position = GetFirstDocPosition();
  while (position != nullptr) {
    CDocument* document = GetNextDoc(position);
    if (document != nullptr && !document->SaveModified()) return FALSE;
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // Closing deletes the document and changes the list: take the first each time.
  for (;;) {
    POSITION position = GetFirstDocPosition();
    if (position == nullptr) break;
    CDocument* document = GetNextDoc(position);
    if (document == nullptr) break;
    // Read before closing, since OnCloseDocument deletes a document that has the flag, and its
    // destructor takes it off the list. One without the flag survives and must be removed here, or
    // the loop would fetch it again forever.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->OnCloseDocument();
    if (!autoDelete) RemoveDocument(document);
  }
}

CMultiDocTemplate::CMultiDocTemplate(UINT idResource, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CDocTemplate(idResource, documentClass, frameClass, viewClass) {}

// Clearing the back pointers keeps a document destroyed later from calling RemoveDocument on a
// template that is gone.
CMultiDocTemplate::~CMultiDocTemplate() {
  // Documents still open outlive neither the template nor its pointer.
  for (CDocument* document : std::vector<CDocument*>(m_docList)) document->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* document) {
  if (document == nullptr) return;
  CDocTemplate::AddDocument(document);
  if (std::find(m_docList.begin(), m_docList.end(), document) == m_docList.end()) m_docList.push_back(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document) {
  if (document == nullptr) return;
  CDocTemplate::RemoveDocument(document);
  m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), document), m_docList.end());
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.empty() ? nullptr : ToPosition(0); }

// With two documents, position 1 returns index 0 and becomes 2; position 2 returns index 1 and
// becomes null. A position past the end returns null and is set to null.
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const {
  const std::size_t index = FromPosition(position);
  if (position == nullptr || index >= m_docList.size()) {
    position = nullptr;
    return nullptr;
  }
  position = index + 1 < m_docList.size() ? ToPosition(index + 1) : nullptr;
  return m_docList[index];
}

// The number is one above the count of new documents made so far. The count goes up only after
// OnNewDocument succeeds, so a failed attempt leaves its number for the next.
void CMultiDocTemplate::SetDefaultTitle(CDocument* document) {
  CString title;
  if (!GetDocString(title, docName)) title = "Untitled";
  title.AppendFormat("%u", m_nUntitledCount + 1);
  document->SetTitle(title);
}

// InitialUpdateFrame comes last, so that the views get their first update with the document
// already filled. If loading fails, destroying the frame takes its views, and the loss of the last
// view closes the document.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible) {
  CDocument* document = CreateNewDocument();
  if (document == nullptr) {
    OvMessageBox(nullptr, "Failed to create empty document.", "", MB_OK | MB_ICONERROR);
    return nullptr;
  }
  // The frame's views keep the document; it goes when they go.
  CFrameWnd* frame = CreateNewFrame(document, nullptr);
  if (frame == nullptr) {
    OvMessageBox(nullptr, "Failed to create empty document.", "", MB_OK | MB_ICONERROR);
    if (document->GetFirstViewPosition() == nullptr) delete document;
    return nullptr;
  }
  if (path == nullptr || *path == '\0') {
    SetDefaultTitle(document);
    if (!makeVisible) document->m_bEmbedded = TRUE;
    if (!document->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
    ++m_nUntitledCount;
  } else {
    if (!document->OnOpenDocument(path)) {
      frame->DestroyWindow();
      return nullptr;
    }
    document->SetPathName(path);
  }
  InitialUpdateFrame(frame, document, makeVisible);
  return document;
}

CDocManager::CDocManager() = default;

CDocManager::~CDocManager() {
  for (CDocTemplate* docTemplate : m_templates) delete docTemplate;
}

// Null and an already listed template are ignored; a second entry would be deleted twice by the
// destructor.
void CDocManager::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate == nullptr || std::find(m_templates.begin(), m_templates.end(), docTemplate) != m_templates.end())
    return;
  m_templates.push_back(docTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const { return m_templates.empty() ? nullptr : ToPosition(0); }

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& position) const {
  const std::size_t index = FromPosition(position);
  if (position == nullptr || index >= m_templates.size()) {
    position = nullptr;
    return nullptr;
  }
  position = index + 1 < m_templates.size() ? ToPosition(index + 1) : nullptr;
  return m_templates[index];
}

int CDocManager::GetDocumentCount() const {
  int count = 0;
  for (CDocTemplate* docTemplate : m_templates) {
    POSITION position = docTemplate->GetFirstDocPosition();
    while (position != nullptr)
      if (docTemplate->GetNextDoc(position) != nullptr) ++count;
  }
  return count;
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR path) {
  if (path == nullptr || *path == '\0') return nullptr;
  CDocTemplate* best = nullptr;
  CDocTemplate::Confidence bestConfidence = CDocTemplate::noAttempt;
  CDocument* open = nullptr;
  for (CDocTemplate* docTemplate : m_templates) {
    CDocument* match = nullptr;
    const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(path, match);
    // Only a strictly higher confidence replaces the best, so on a tie the template added first
    // wins. With yesAttemptForeign, yesAttemptNative, yesAttemptNative the second template is
    // taken.
    if (confidence > bestConfidence) {
      bestConfidence = confidence;
      best = docTemplate;
      open = match;
    }
    if (confidence == CDocTemplate::yesAlreadyOpen) break;
  }
  if (bestConfidence == CDocTemplate::yesAlreadyOpen && open != nullptr) {
    // Bring its first view's frame forward instead of opening it again.
    POSITION position = open->GetFirstViewPosition();
    // Climbs from the view to the nearest MDI child frame. A document without views, or one shown
    // outside an MDI child, is returned without activation.
    if (CView* view = open->GetNextView(position)) {
      for (CWnd* w = view->GetParent(); w != nullptr; w = w->GetParent())
        if (auto* child = dynamic_cast<CMDIChildWnd*>(w)) {
          child->MDIActivate();
          break;
        }
    }
    return open;
  }
  if (best == nullptr) {
    OvMessageBox(nullptr, "Failed to open document.", "", MB_OK | MB_ICONERROR);
    return nullptr;
  }
  return best->OpenDocumentFile(path);
}

void CDocManager::OnFileNew() {
  if (m_templates.empty()) {
    OvMessageBox(nullptr, "Failed to create empty document.", "", MB_OK | MB_ICONERROR);
    return;
  }
  // The null path selects the new-document branch of the template's OpenDocumentFile.
  m_templates.front()->OpenDocumentFile(nullptr);
}

BOOL CDocManager::SaveAllModified() {
  for (CDocTemplate* docTemplate : m_templates)
    if (!docTemplate->SaveAllModified()) return FALSE;
  return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession) {
  for (CDocTemplate* docTemplate : m_templates) docTemplate->CloseAllDocuments(endSession);
}
