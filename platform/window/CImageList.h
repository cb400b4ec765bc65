#pragma once
// An image list: equally sized images kept in one bitmap strip, drawn by
// index. Lists and trees hold one per role (normal, small, state).
#include <cstdint>
#include <vector>

#include "platform/window/WinDefs.h"

class CBitmap;
class CDC;
class CWnd;
struct HICON__;
typedef HICON__* HICON;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

namespace ui {
// Where a backend shows the drag image of CImageList on screen, above
// every window: Show after each move or show, Hide when it is hidden,
// has left or the drag ended. Headless, nothing is installed and tests read
// CImageList::GetDragState.
class DragImageView {
public:
  virtual ~DragImageView();
  // argb: the image's pixels (CImageList::GetImagePixels) of size.
  virtual void Show(const std::vector<std::uint32_t>& argb, CSize size, CPoint screenTopLeft) = 0;
  virtual void Hide() = 0;
};
// The view the drag image goes to (null: none); the caller keeps it.
void SetDragImageView(DragImageView* view);
}  // namespace ui

class CImageList {
public:
  CImageList();
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  bool IsCreated() const { return m_strip != nullptr; }
  int GetImageCount() const { return m_count; }
  CSize GetImageSize() const { return CSize(m_cx, m_cy); }
  // Adds the bitmap's images (its width in steps of the image width);
  // pixels of maskColour become transparent. Returns the first new index
  // or -1.
  int Add(CBitmap* bitmap, COLORREF maskColour);
  int Add(CBitmap* bitmap, CBitmap* mask);
  BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask);
  BOOL Remove(int index);
  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return m_bkColour; }
  BOOL Draw(CDC* dc, int index, POINT at, UINT style);
  // A new icon of one image (its masked pixels transparent); null for an
  // index without image. The caller destroys it.
  HICON ExtractIcon(int index) const;

  // The drag image: one image of one list follows the mouse while a drag
  // runs, its hot spot at the point (client points of the lock window, or
  // screen points when the lock window is null). The backend draws it
  // over the windows; headless tests read the state. One drag at a time;
  // deleting the list ends its drag.
  BOOL BeginDrag(int image, CPoint hotSpot);
  static BOOL DragEnter(CWnd* lockWindow, CPoint point);
  static BOOL DragMove(CPoint point);
  static BOOL DragShowNolock(BOOL show);
  static BOOL DragLeave(CWnd* lockWindow);
  static void EndDrag();
  struct DragState {
    const CImageList* list = nullptr;  // null: no drag
    int image = -1;
    CPoint hotSpot;
    CPoint point;
    HWND lock = nullptr;
    bool entered = false;
    bool visible = false;
    // The image's top-left corner.
    CPoint ImageAt() const { return point - hotSpot; }
  };
  static DragState GetDragState();
  // The image as 0xAARRGGBB pixels, rows from the top, its mask as alpha
  // (0 or 255); empty for a bad index.
  std::vector<std::uint32_t> GetImagePixels(int index) const;

private:
  bool CopyInto(int index, CBitmap* bitmap, int sourceX, COLORREF maskColour);
  bool Grow(int count);

  CBitmap* m_strip = nullptr;
  CBitmap* m_mask = nullptr;
  int m_cx = 0;
  int m_cy = 0;
  int m_count = 0;
  int m_capacity = 0;
  COLORREF m_bkColour = CLR_NONE;
};
