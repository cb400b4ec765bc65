#pragma once
// Document templates and the document manager: a template ties a document
// class to the frame and view classes that show it and to a string
// resource of "\n"-separated fields (window title, document name, new-file
// name, filter name, filter extension, file type id, file type name). The
// manager holds the application's templates and opens a file through the
// template whose type fits it best; a file that is open already is not
// opened twice.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CCmdTarget.h"

class CDocument;
class CFrameWnd;
class CView;
class CDocTemplate;

// What a frame is made with: the view class to put in it and the document
// the view shows.
struct CCreateContext {
  CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

public:
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative,
                    yesAlreadyOpen };

  CDocTemplate(UINT idResource, CRuntimeClass* documentClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
  ~CDocTemplate() override;

  // Field index of the template's string resource; false when it is empty.
  virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
  UINT GetResourceId() const { return m_nIDResource; }

  virtual void AddDocument(CDocument* document);
  virtual void RemoveDocument(CDocument* document);
  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& position) const = 0;

  // yesAlreadyOpen (with match set) for a file one of the template's
  // documents has open, yesAttemptNative when the extension is the
  // template's, else yesAttemptForeign.
  virtual Confidence MatchDocType(LPCTSTR path, CDocument*& match);
  virtual CDocument* CreateNewDocument();
  // A frame of the template's frame class holding a view of its view class
  // on document; null when it cannot be made.
  virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);
  // With a path the document opens the file; without one it is a new
  // document with the default title. Null on failure.
  virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* document) = 0;
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL endSession);

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
};

// Any number of documents, each in frames of its own (MDI child frames).
class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)

public:
  CMultiDocTemplate(UINT idResource, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                    CRuntimeClass* viewClass);
  ~CMultiDocTemplate() override;

  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;
  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& position) const override;
  CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
  // The document-name field followed by a number counting the untitled
  // documents ("Untitled1" when the field is empty).
  void SetDefaultTitle(CDocument* document) override;

  UINT m_nUntitledCount = 0;

protected:
  std::vector<CDocument*> m_docList;
};

// The application's templates. It owns them and deletes them with itself.
class CDocManager {
public:
  CDocManager();
  virtual ~CDocManager();
  CDocManager(const CDocManager&) = delete;
  CDocManager& operator=(const CDocManager&) = delete;

  virtual void AddDocTemplate(CDocTemplate* docTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& position) const;
  int GetDocumentCount() const;
  // Through the best-fitting template; a file already open gives its
  // document again (and activates its frame). Null when nothing can open it.
  virtual CDocument* OpenDocumentFile(LPCTSTR path);
  // A new document of the first template.
  virtual void OnFileNew();
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL endSession);

private:
  std::vector<CDocTemplate*> m_templates;
};

// The same file whether written with "/" or "\" and with "." or ".."
// components; paths are compared as the file system compares them.
BOOL AfxComparePath(LPCTSTR path1, LPCTSTR path2);
