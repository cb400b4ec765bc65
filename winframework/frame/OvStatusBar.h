#pragma once
// The status bar of the main frame. Beyond the class library's bar it hosts
// child windows in panes of their own (the progress gauge, a spinner):
// InsertWindow adds a pane at an index, RemoveWindow takes it out again,
// and the hosted windows are kept 1 pixel inside their panes.
#include <utility>
#include <vector>

#include "platform/window/BarControls.h"

// What code that must not know the frame's bar class needs of it.
// Window styles the bar and its hosted windows use (WS_CLIPCHILDREN,
// WS_CLIPSIBLINGS).
constexpr DWORD kOvClipChildren = 0x02000000;
constexpr DWORD kOvClipSiblings = 0x04000000;

class OvStatusAccess {
public:
  virtual int CommandToIndex(unsigned int id) const = 0;
  virtual int SetPaneText(int index, const char* text, int update) = 0;

protected:
  ~OvStatusAccess() = default;
};

class OvStatusBar : public CStatusBar, public OvStatusAccess {
public:
  OvStatusBar() = default;
  ~OvStatusBar() override = default;

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE801);

  // A new pane of width pixels at index (0 = first) hosting window; the
  // panes from index on move one place to the right.
  bool InsertWindow(CWnd* window, int width, int index);
  // Takes out the pane hosting window; nothing changes for a window the
  // bar does not host.
  void RemoveWindow(CWnd* window);
  // The pane hosting window, -1 when there is none.
  int GetWindowPane(const CWnd* window) const;
  // The pane's rectangle in the bar's client area: fixed panes at their
  // widths from the left, stretching panes sharing what is left.
  CRect GetItemRect(int index) const;

  int CommandToIndex(unsigned int id) const override { return CStatusBar::CommandToIndex(id); }
  int SetPaneText(int index, const char* text, int update) override {
    return CStatusBar::SetPaneText(index, text, update);
  }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void Rebuild(const std::vector<UINT>& ids, const std::vector<UINT>& styles, const std::vector<int>& widths,
               int newPane, int newWidth);
  void LayoutWindows();

  std::vector<std::pair<CWnd*, int>> m_windows;
};
