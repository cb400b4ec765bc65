/*
 * Draws the sign at the right end of each group caption, asking the pane for the kind of sign at
 * every call. The remove sign takes its place from FindTasks::RemoveSignBox, the same box the pane
 * tests clicks against; the opening sign is left to the base theme.
 */
#include "app/plottasks/FindPaneTheme.h"

#include "app/plottasks/FindTasks.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

XTPTaskPanelCaptionSign FindPaneTheme::GetCaptionSign(CXTPTaskPanelGroup* group) {
  return m_pane.CaptionSignOf(group);
}

CRect FindPaneTheme::GetCaptionSignRect(CXTPTaskPanelGroup* group, CRect caption) {
  if (GetCaptionSign(group) == xtpTaskCaptionSignRemove) return FindTasks::RemoveSignBox(caption);
  return CXTPTaskPanelShortcutBarOffice2007Theme::GetCaptionSignRect(group, caption);
}

CRect FindPaneTheme::DrawCaptionGripper(CDC* dc, CXTPTaskPanelGroup* group, CRect rect) {
  switch (GetCaptionSign(group)) {
    case xtpTaskCaptionSignNone: return rect;
    case xtpTaskCaptionSignExpand: return CXTPTaskPanelShortcutBarOffice2007Theme::DrawCaptionGripper(dc, group, rect);
    case xtpTaskCaptionSignRemove: break;
  }
  const CRect box = FindTasks::RemoveSignBox(rect);
  // The cross in an 8 by 8 square about the box's centre, each stroke two
  // pixels wide.
  const int x0 = box.CenterPoint().x - 4, y0 = box.CenterPoint().y - 4;
  CPen pen(PS_SOLID, 1, kCrossColour);
  CPen* old = dc->SelectObject(&pen);
  const POINT strokes[4][2] = {{{x0, y0}, {x0 + 8, y0 + 8}},
                               {{x0, y0 + 1}, {x0 + 7, y0 + 8}},
                               {{x0, y0 + 7}, {x0 + 7, y0}},
                               {{x0 + 1, y0 + 7}, {x0 + 7, y0 + 1}}};
  // LineTo leaves out its end pixel, so the first stroke covers x0 to x0 + 7.
  for (const auto& stroke : strokes) {
    dc->MoveTo(stroke[0].x, stroke[0].y);
    dc->LineTo(stroke[1].x, stroke[1].y);
  }
  dc->SelectObject(old);
  // The returned rectangle ends where the sign begins, leaving the sign's room out.
  rect.right = box.left;
  return rect;
}
