/*
 * Keeps one OzmiraDoc for the whole run and opens each project into it. AddDocument and
 * RemoveDocument keep m_document in step with the class library's own bookkeeping, and iteration,
 * creation, opening and closing work from that pointer. OpenDocumentFile creates the document on
 * first use and later reuses it. CloseAllDocuments empties the document but leaves it registered;
 * the destructor deletes it.
 */
#include "app/document/OzmiraDocTemplate.h"

#include "app/document/OzmiraDoc.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"

IMPLEMENT_DYNAMIC(OzmiraDocTemplate, CMultiDocTemplate)

namespace {

// The fields are separated by line breaks and found by position, so dropping one would shift those
// after it.
const OvStringResource kDocumentStrings[] = {
    {kOzmiraDocResource, "Ozmira\n\nOzmira\nOzmira Project File (*.otp)\n.otp\nOzmira.Document\nOzmira.Document"},
};
const OvStringResourceRegistrar kDocumentStringsRegistrar(kDocumentStrings, 1);

}  // namespace

OzmiraDocTemplate::OzmiraDocTemplate(UINT idResource, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                                     CRuntimeClass* viewClass)
    : CMultiDocTemplate(idResource, documentClass, frameClass, viewClass) {}

OzmiraDocTemplate::~OzmiraDocTemplate() {
  // RemoveDocument sets m_document to null, hence the copy. The link back is cleared before the
  // delete so that the dying document no longer points to this template.
  OzmiraDoc* document = m_document;
  if (document != nullptr) {
    RemoveDocument(document);
    document->m_pDocTemplate = nullptr;
    delete document;
  }
}

void OzmiraDocTemplate::AddDocument(CDocument* document) {
  CMultiDocTemplate::AddDocument(document);
  if (auto* own = dynamic_cast<OzmiraDoc*>(document)) m_document = own;
}

void OzmiraDocTemplate::RemoveDocument(CDocument* document) {
  CMultiDocTemplate::RemoveDocument(document);
  if (document != nullptr && document == m_document) m_document = nullptr;
}

POSITION OzmiraDocTemplate::GetFirstDocPosition() const {
  return m_document != nullptr ? reinterpret_cast<POSITION>(m_document) : nullptr;
}

CDocument* OzmiraDocTemplate::GetNextDoc(POSITION& position) const {
  // The position is only a token: one step clears it, which ends the caller's loop after the one
  // document.
  CDocument* document = position != nullptr ? m_document : nullptr;
  position = nullptr;
  return document;
}

CDocument* OzmiraDocTemplate::CreateNewDocument() {
  if (m_document != nullptr) return m_document;
  CDocument* document = CMultiDocTemplate::CreateNewDocument();
  // The one document lives for the whole run, whatever views come and go.
  if (document != nullptr) document->m_bAutoDelete = FALSE;
  return document;
}

CDocument* OzmiraDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible) {
  OzmiraDoc* document = m_document;
  if (document != nullptr) {
    if (!document->SaveModified()) return nullptr;
  } else {
    document = dynamic_cast<OzmiraDoc*>(CreateNewDocument());
    if (document == nullptr) {
      OvMessageBox(nullptr, "Failed to create empty document.", "", MB_OK | MB_ICONERROR);
      return nullptr;
    }
  }
  if (path != nullptr && *path != '\0') {
    // The qualified call reads the base class's flag, not the override's answer. With the flag
    // cleared, a document that is modified after a failed open is taken as touched by it and is
    // reset to a new project; otherwise the earlier flag is put back.
    const BOOL wasModified = document->CDocument::IsModified();
    document->SetModifiedFlag(FALSE);
    if (!document->OnOpenDocument(path)) {
      if (document->IsModified()) {
        SetDefaultTitle(document);
        document->OnNewDocument();
      } else {
        document->SetModifiedFlag(wasModified);
      }
      return nullptr;
    }
    document->SetPathName(path, TRUE);
    if (document->GetUpdateViewsAfterOpen()) document->UpdateAllViews(nullptr);
    return document;
  }
  SetDefaultTitle(document);
  if (!makeVisible) document->m_bEmbedded = TRUE;
  if (!document->OnNewDocument()) return nullptr;
  return document;
}

void OzmiraDocTemplate::SetDefaultTitle(CDocument* document) {
  if (document == nullptr) return;
  CString title;
  if (!GetDocString(title, docName)) title = "Untitled";
  document->SetTitle(title);
}

void OzmiraDocTemplate::CloseAllDocuments(BOOL endSession) {
  OzmiraDoc* document = m_document;
  if (document == nullptr || document->m_bAutoDelete) {
    CMultiDocTemplate::CloseAllDocuments(endSession);
    return;
  }
  // Its closing does not delete the one document: taken out of the
  // template as well, nothing would own it any more, and every close of
  // all documents (the automation server's, before each project it makes
  // or opens) would leave a document and its settings behind for good.
  document->OnCloseDocument();
  // The document is used again, so the closed project's flag and title must not carry over.
  document->SetModifiedFlag(FALSE);
  document->SetTitle("");
}
