#pragma once
// Documents and their views: a document knows its views, its title and
// path and whether it was modified; UpdateAllViews calls each view's
// OnUpdate. Commands routed to a view go on to its document.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CDC;
class CObject;
class CView;

class CDocument : public CCmdTarget {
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

  void AddView(CView* view);
  void RemoveView(CView* view);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& position) const;
  void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

protected:
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;

private:
  std::vector<CView*> m_views;
};

class CView : public CWnd {
public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnInitialUpdate();
  // Views draw through OnDraw; WM_PAINT calls it with the painting context.
  virtual void OnDraw(CDC* dc);

protected:
  void DrawDefault(CDC& dc) override;
  CDocument* m_pDocument = nullptr;

private:
  friend class CDocument;
};
