#pragma once
// An image list: equally sized images kept in one bitmap strip, drawn by
// index. Lists and trees hold one per role (normal, small, state).
#include "platform/window/WinDefs.h"

class CBitmap;
class CDC;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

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
