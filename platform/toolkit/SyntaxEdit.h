#pragma once
// The toolkit's syntax-colouring editor: a text buffer with undo, find
// and a modified flag, coloured by a small HTML tokenizer when the
// buffer's extension is ".htm"/".html" (the same style numbers the
// on-screen lexer gives, so tests read styles per character). The editor
// control tells its parent when the document's modified state changes
// (WM_NOTIFY, XTP_EDIT_NM_SETDOCMODIFIED); the view over it hands that to
// OnSetDocModified.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CDocument.h"

class CDC;

constexpr UINT XTP_EDIT_NM_SETDOCMODIFIED = 0u - 2700u;
constexpr UINT XTP_EDIT_NM_EDITCHANGED = 0u - 2701u;

struct XTP_EDIT_NMHDR_DOCMODIFIED {
  NMHDR nmhdr;
  BOOL bModified;
};

// Character styles of the HTML colouring.
enum XTPSyntaxEditHtmlStyle {
  xtpHtmlDefault = 0,
  xtpHtmlTag = 1,
  xtpHtmlTagUnknown = 2,
  xtpHtmlAttribute = 3,
  xtpHtmlNumber = 5,
  xtpHtmlDoubleString = 6,
  xtpHtmlSingleString = 7,
  xtpHtmlOther = 8,
  xtpHtmlComment = 9,
  xtpHtmlEntity = 10,
  xtpHtmlTagEnd = 11,
};

// One style number per byte of text.
std::vector<unsigned char> OvHtmlStyles(const std::string& text);

class CXTPSyntaxEditCtrl : public CWnd {
public:
  CXTPSyntaxEditCtrl();
  ~CXTPSyntaxEditCtrl() override;
  BOOL Create(CWnd* parent, const RECT& rect, UINT id);

  // Replaces the whole text: no undo step, not modified.
  void SetText(LPCTSTR text);
  CString GetText() const { return CString(m_text); }
  int GetTextLength() const { return static_cast<int>(m_text.size()); }
  // Edits, each one undo step; positions are clamped to the text.
  void InsertText(int pos, LPCTSTR text);
  void DeleteText(int pos, int count);
  void ReplaceText(int pos, int count, LPCTSTR text);
  BOOL CanUndo() const { return m_undo.empty() ? FALSE : TRUE; }
  BOOL CanRedo() const { return m_redo.empty() ? FALSE : TRUE; }
  BOOL Undo();
  BOOL Redo();
  // Position of the next match from start (backwards with !forward); -1
  // when there is none.
  int Find(LPCTSTR what, int start = 0, BOOL matchCase = TRUE, BOOL forward = TRUE) const;
  BOOL IsModified() const { return m_modified ? TRUE : FALSE; }
  void SetModified(BOOL modified);

  void SetFileExt(LPCTSTR ext);
  CString GetFileExt() const { return m_ext; }
  // The style of each character (all default without HTML colouring).
  std::vector<unsigned char> GetStyles() const;
  void SetSelMargin(BOOL show) { m_selMargin = show != FALSE; }
  BOOL GetSelMargin() const { return m_selMargin ? TRUE : FALSE; }
  // The colouring configuration file; false when it cannot be read.
  BOOL SetConfigFile(LPCTSTR path, BOOL load = TRUE);
  CString GetConfigFile() const { return m_config; }

protected:
  void DrawDefault(CDC& dc) override;

private:
  struct Step {
    int pos;
    std::string removed, inserted;
  };
  void Apply(int pos, int count, const std::string& text, bool record);
  void Notify(UINT code);
  // After an undo or redo step: the change notification and the modified flag.
  void AfterUndoStep();
  std::string m_text;
  std::vector<Step> m_undo, m_redo;
  // The undo depth at which the text matches the saved state (-1: none).
  long m_cleanDepth = 0;
  bool m_modified = false, m_selMargin = true;
  CString m_ext, m_config;
};

class CXTPSyntaxEditView : public CView {
public:
  CXTPSyntaxEditView();
  ~CXTPSyntaxEditView() override;
  CXTPSyntaxEditCtrl& GetEditCtrl() { return m_edit; }
  void SetText(LPCTSTR text) { m_edit.SetText(text); }
  CString GetText() const { return m_edit.GetText(); }
  void SetSelMargin(BOOL show) { m_edit.SetSelMargin(show); }
  BOOL SetConfigFile(LPCTSTR path, BOOL load = TRUE) { return m_edit.SetConfigFile(path, load); }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
  virtual void OnSetDocModified(BOOL modified);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDraw(CDC*) override {}

private:
  CXTPSyntaxEditCtrl m_edit;
};
