#pragma once
// The find pane's look of its group captions: a find group followed by
// another find group carries a remove sign (a red cross) where the last
// one, and every group in two-group mode, carries the usual opening sign.
#include "platform/toolkit/TaskPanel.h"

class FindTasks;

class FindPaneTheme : public CXTPTaskPanelShortcutBarOffice2007Theme {
public:
  explicit FindPaneTheme(const FindTasks& pane) : m_pane(pane) {}

  XTPTaskPanelCaptionSign GetCaptionSign(CXTPTaskPanelGroup* group) override;
  CRect GetCaptionSignRect(CXTPTaskPanelGroup* group, CRect caption) override;
  CRect DrawCaptionGripper(CDC* dc, CXTPTaskPanelGroup* group, CRect rect) override;

  static constexpr COLORREF kCrossColour = RGB(192, 47, 23);

private:
  const FindTasks& m_pane;
};
