#pragma once
// The document template of the program's one document: it never holds
// more than one, opens files into that one and makes no frame or view of
// its own (the pages and plots open their child frames themselves).
#include "platform/window/CDocTemplate.h"

class OzmiraDoc;

class OzmiraDocTemplate : public CMultiDocTemplate {
  DECLARE_DYNAMIC(OzmiraDocTemplate)

public:
  OzmiraDocTemplate(UINT idResource, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                    CRuntimeClass* viewClass);
  ~OzmiraDocTemplate() override;

  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;
  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& position) const override;
  // A document only when there is none yet; it stays for the whole run.
  CDocument* CreateNewDocument() override;
  // Reuses the one document: asks to save its changes, then opens path in
  // it (or, without a path, starts a new project). Null on failure.
  CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
  // The document-name field, or the class library's "Untitled".
  void SetDefaultTitle(CDocument* document) override;
  // Closes what the one document holds, unasked, and keeps the document
  // for the next project, as File Close does.
  void CloseAllDocuments(BOOL endSession) override;

  OzmiraDoc* GetDocument() const { return m_document; }

private:
  OzmiraDoc* m_document = nullptr;
};

// Resource 128: the document strings of the template.
constexpr unsigned kOzmiraDocResource = 128;
