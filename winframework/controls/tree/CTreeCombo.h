#pragma once
// A combo box whose drop-down list is a tree: a read-only looking edit
// shows the label of the chosen item, a bitmap button opens a pop-up tree,
// and items are addressed by path (labels from the root joined by a
// one-character delimiter, "/" by default). Towards its parent it behaves
// like a standard combo box (WM_COMMAND with CBN_ codes).
#include <string>

#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/ResizableLayout.h"

class CTreeCombo;

class CTreeDropList : public CTreeCtrl {
public:
  enum CloseState { Cancelled = 0, Accepted = 1, Open = 2 };
  CTreeDropList() = default;
  CTreeCombo* GetOwnerCombo() const { return m_combo; }
  void SetOwnerCombo(CTreeCombo* combo) { m_combo = combo; }
  char GetPathDelimiter() const { return m_delimiter; }
  void SetPathDelimiter(char delimiter) { m_delimiter = delimiter; }
  int GetCloseState() const { return m_closeState; }
  void SetCloseState(int state) { m_closeState = state; }
  void ResetCloseState() { m_closeState = Open; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  void OnLostFocus();
  CTreeCombo* m_combo = nullptr;
  char m_delimiter = '/';
  int m_closeState = Open;
};

class CComboEdit : public CEdit {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  void Paint();
};

class CTreeCombo : public CWnd {
public:
  static constexpr UINT kButtonId = 4317;
  static constexpr UINT kEditId = 4318;

  CTreeCombo();
  ~CTreeCombo() override;

  // Takes the place of the dialog's combo box id (its rectangle, id and
  // tab position); FALSE when there is none or creation fails.
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // The same for a control made in code.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);

  // ---- items by path ----
  HTREEITEM AddString(const char* path);
  HTREEITEM FindString(const char* path, HTREEITEM start = nullptr);
  HTREEITEM SelectString(const char* path, HTREEITEM start = nullptr);
  int DeleteString(HTREEITEM item);
  void ResetContent();
  HTREEITEM GetCurSel() const { return m_tree.GetSelectedItem(); }
  int GetLBText(HTREEITEM item, CString& text) const;
  DWORD GetItemData(HTREEITEM item) const { return static_cast<DWORD>(m_tree.GetItemData(item)); }
  int SetItemData(HTREEITEM item, DWORD data) { return m_tree.SetItemData(item, data) ? 0 : -1; }
  CString GetTreePath(HTREEITEM item) const;
  CString GetCurrentTreePath() const { return GetTreePath(GetCurSel()); }
  char GetPathDelimiter() const { return m_tree.GetPathDelimiter(); }
  void SetPathDelimiter(char delimiter) { m_tree.SetPathDelimiter(delimiter); }

  // ---- text and drop-down ----
  CString GetWindowText() const;
  void SetWindowText(const char* text);
  void ShowDropDown(BOOL show);
  BOOL GetDroppedState() const { return m_dropped; }
  int GetDroppedWidth() const { return m_droppedWidth; }
  int GetDroppedHeight() const { return m_droppedHeight; }
  int SetDroppedWidth(UINT width);
  int SetDroppedHeight(UINT height);
  void GetDroppedControlRect(RECT* rect) const;
  void SelectCurrent() { Accept(); }
  void OnCancel();
  CTreeDropList& GetTree() { return m_tree; }
  CComboEdit& GetEdit() { return m_edit; }
  CBitmapButton& GetDropDownButton() { return m_button; }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
  int OnCreate(void* createStruct);
  void OnSetFocus(CWnd* oldWnd);
  void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

private:
  friend class CTreeDropList;
  friend class CComboEdit;
  struct Resolution {
    HTREEITEM found = nullptr;
    HTREEITEM deepest = nullptr;
    std::string rest;
  };
  Resolution Resolve(const std::string& path, HTREEITEM firstOfLevel) const;
  void Notify(UINT code);
  void OpenList();
  void Accept();
  void CancelList();
  void OnDropDownButton();
  void RepaintEdit();
  bool EditHighlighted() const;

  CTreeDropList m_tree;
  CComboEdit m_edit;
  CBitmapButton m_button;
  CString m_pathAtDropDown;
  int m_droppedWidth = 200;
  int m_droppedHeight = 200;
  BOOL m_dropped = FALSE;
};
