#include "platform/window/LabelFit.h"

#include <algorithm>

#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

bool LabelShowsText(const CStatic& label) { return (label.GetStyle() & 0x1F) != SS_OWNERDRAW; }

CSize LabelTextExtent(const CStatic& label, int width) {
  CString text;
  label.GetWindowText(text);
  if (!(label.GetStyle() & SS_NOPREFIX)) text = RemoveMnemonicMarks(text);
  // A context of its own, as each window's picture is painted on one.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CRect r(0, 0, std::max(width, 1), 0);
  dc.DrawText(text, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  // A word wider than the box is broken inside it where the box is
  // narrower: its whole width is what the box would need.
  CString word;
  int widest = r.Width();
  for (int i = 0; i <= text.GetLength(); ++i) {
    const char c = i < text.GetLength() ? text[i] : ' ';
    if (c != ' ' && c != '\n' && c != '\t') {
      word += c;
      continue;
    }
    if (!word.IsEmpty()) widest = std::max<int>(widest, dc.GetTextExtent(word).cx);
    word.Empty();
  }
  dc.DeleteDC();
  return CSize(widest, r.Height());
}

namespace {

bool SpansOverlap(LONG a0, LONG a1, LONG b0, LONG b1) { return a0 < b1 && b0 < a1; }

// The room a label at box may take among its siblings inside the area
// bounds: left, top, right, bottom edges it must stay inside.
CRect RoomAround(CWnd& parent, const CWnd& label, const CRect& box) {
  CRect client;
  parent.GetClientRect(&client);
  constexpr int kEdge = 4, kGap = 2;
  CRect room(client.left + kEdge, client.top + 1, client.right - kEdge, client.bottom - 1);
  for (CWnd* other : parent.GetChildren()) {
    if (other == nullptr || other == &label) continue;
    const CRect r = other->GetRectInParent();
    if (r.IsRectEmpty()) continue;
    // A frame that holds the label bounds it (inside its border); one that
    // only touches it is passed over.
    if (r.left <= box.left && r.top <= box.top && r.right >= box.right && r.bottom >= box.bottom) {
      room.left = std::max<LONG>(room.left, r.left + kEdge);
      room.right = std::min<LONG>(room.right, r.right - kEdge);
      room.bottom = std::min<LONG>(room.bottom, r.bottom - kEdge);
      continue;
    }
    CRect overlap;
    if (overlap.IntersectRect(&r, &box)) continue;
    if (SpansOverlap(r.top, r.bottom, box.top, box.bottom)) {
      if (r.left >= box.right) room.right = std::min<LONG>(room.right, r.left - kGap);
      if (r.right <= box.left) room.left = std::max<LONG>(room.left, r.right + kGap);
    }
  }
  return room;
}

// The room above and below a label of the given columns.
void RoomOverAndUnder(CWnd& parent, const CWnd& label, const CRect& box, const CRect& room, LONG& top, LONG& bottom) {
  top = room.top;
  bottom = room.bottom;
  for (CWnd* other : parent.GetChildren()) {
    if (other == nullptr || other == &label) continue;
    const CRect r = other->GetRectInParent();
    CRect overlap;
    if (r.IsRectEmpty() || !SpansOverlap(r.left, r.right, box.left, box.right) || overlap.IntersectRect(&r, &box)) continue;
    if (r.top >= box.top + 1 && r.top >= box.bottom - 1) bottom = std::min<LONG>(bottom, r.top - 1);
    else if (r.bottom <= box.top + 1) top = std::max<LONG>(top, r.bottom + 1);
  }
}

void FitLabel(CWnd& parent, CStatic& label) {
  CString text;
  label.GetWindowText(text);
  if (text.IsEmpty() || !LabelShowsText(label)) return;
  const CRect box = label.GetRectInParent();
  if (box.IsRectEmpty()) return;
  CSize need = LabelTextExtent(label, box.Width());
  if (need.cx <= box.Width() && need.cy <= box.Height()) return;
  const CRect room = RoomAround(parent, label, box);
  // Along the line first, on the side the text is aligned from.
  const DWORD align = label.GetStyle() & 0x1F;
  const int oneLine = LabelTextExtent(label, 1 << 20).cx + 1;
  CRect grown(box);
  if (oneLine > box.Width()) {
    const int extra = oneLine - box.Width();
    if (align == SS_RIGHT) {
      grown.left = std::max<LONG>(std::min<LONG>(room.left, box.left), box.right - oneLine);
    } else if (align == SS_CENTER) {
      const int side = std::min<int>({(extra + 1) / 2, static_cast<int>(box.left - std::min<LONG>(room.left, box.left)),
                                      static_cast<int>(std::max<LONG>(room.right, box.right) - box.right)});
      grown.left = box.left - side;
      grown.right = box.right + side;
    } else {
      grown.right = std::min<LONG>(std::max<LONG>(room.right, box.right), box.left + oneLine);
    }
  }
  need = LabelTextExtent(label, grown.Width());
  if (need.cy > grown.Height()) {
    // Then over more lines, where the controls above and below leave room.
    LONG top = 0, bottom = 0;
    RoomOverAndUnder(parent, label, grown, room, top, bottom);
    if (bottom - top >= need.cy) {
      const LONG newTop = std::max<LONG>(top, std::min<LONG>(grown.top, bottom - need.cy));
      grown.top = newTop;
      grown.bottom = newTop + need.cy;
    }
  }
  if (grown != box) label.MoveWindow(&grown, FALSE);
}

}  // namespace

void FitLabelsToTheirTexts(CWnd& parent) {
  for (CWnd* child : parent.GetChildren())
    if (auto* label = dynamic_cast<CStatic*>(child)) FitLabel(parent, *label);
}
