#pragma once
// Documents and their views: a document knows its views, its title and
// path and whether it was modified; UpdateAllViews calls each view's
// OnUpdate. Commands routed to a view go on to its document.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CDC;
class CDocTemplate;
class CObject;
class CView;
class CPrintInfo;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

public:
  CDocument();
  ~CDocument() override;

  virtual BOOL OnNewDocument();
  virtual void DeleteContents();
  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR title);
  const CString& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCTSTR path, BOOL addToRecent = TRUE);
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  // Opening and saving through the document template: the base clears the
  // contents (open) or the modified flag (save) and succeeds.
  virtual BOOL OnOpenDocument(LPCTSTR path);
  virtual BOOL OnSaveDocument(LPCTSTR path);
  // Closes the document's frames, clears its contents and, for a document
  // its template made, deletes it.
  virtual void OnCloseDocument();
  // Asks whether to save a modified document ("Save changes to …?"): Yes
  // saves it under its path, No goes on without saving, Cancel stops.
  virtual BOOL SaveModified();
  // Called when a view was added or removed; the last view of a document
  // that deletes itself closes it.
  virtual void OnChangedViewList();
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;

public:
  // Set by the template that made the document: the document goes when its
  // last view goes.
  BOOL m_bAutoDelete = FALSE;
  BOOL m_bEmbedded = FALSE;
  CDocTemplate* m_pDocTemplate = nullptr;

private:
  std::vector<CView*> m_views;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnInitialUpdate();
  // The MDI frame tells the view of the child it brings to the front that
  // it is active, and the view that was active before that it is not.
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
  // Views draw through OnDraw; WM_PAINT calls it with the painting context.
  virtual void OnDraw(CDC* dc);

  // The printing cycle (platform/window/PrintView.cpp): OnFilePrint and
  // OnFilePrintPreview (ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW in a view's
  // message map) ask OnPreparePrinting (which calls DoPreparePrinting for
  // the print dialog), then OnBeginPrinting, per page OnPrepareDC and
  // OnPrint (the base draws with OnDraw), and OnEndPrinting.
  virtual BOOL OnPreparePrinting(CPrintInfo* info);
  BOOL DoPreparePrinting(CPrintInfo* info);
  virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
  virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
  virtual void OnPrint(CDC* dc, CPrintInfo* info);
  virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
  void OnFilePrint();
  void OnFilePrintPreview();

protected:
  void DrawDefault(CDC& dc) override;
  CDocument* m_pDocument = nullptr;

private:
  friend class CDocument;
};
