#pragma once
// The program's task panel: a click on an item posts the item's command to
// the main window, and on every idle update the items take the enabled
// state and caption the update handlers of the panel or of its owner give
// their commands. The panes of plot settings and of finding points build
// on it with the item helpers below.
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/TaskPanel.h"

class OvXtpTaskPanel : public CXTPTaskPanel {
public:
  // The update object of one item.
  class CTaskPanelCmdUI : public CCmdUI {
  public:
    explicit CTaskPanelCmdUI(CXTPTaskPanelGroupItem& item);
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(LPCTSTR text) override;
    CXTPTaskPanelGroupItem* m_pItem;
  };

  OvXtpTaskPanel();
  // Every item of every group: the panel's own handlers first, then the
  // normal routing through target.
  virtual void UpdateItems(CWnd* target, BOOL disableIfNoHandler);

protected:
  void OnClick(CXTPTaskPanelGroupItem* item) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A link of group: the text before the first line break is its caption,
// the rest its tooltip.
CXTPTaskPanelGroupItem* AddTaskPanelLinkItem(CXTPTaskPanelGroup* group, const char* text, UINT id, int image);
// A line of plain text (a disabled link without command or image).
CXTPTaskPanelGroupItem* AddTaskPanelTextItem(CXTPTaskPanelGroup* group, const char* text);
