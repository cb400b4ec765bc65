#pragma once
// Icons by command id, each in the sizes it was given (by width): sliced
// from image strips (left to right, one icon per id, 0 skipping a slot),
// taken from PNG pictures (CXTPGraphicBitmapPng), from image lists or
// copied from other icons. Pixels are kept as 0xAARRGGBB, not
// premultiplied; a strip's mask colour (default magenta) becomes
// transparent.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/win/Module.h"
#include "platform/window/WinDefs.h"

class CBitmap;
class CDC;
class CImageList;

enum XTPImageState { xtpImageNormal = 0, xtpImageDisabled = 1, xtpImageHot = 2, xtpImageChecked = 3, xtpImagePressed = 4 };

// A PNG picture from a resource or bytes, alpha kept.
class CXTPGraphicBitmapPng {
public:
  CXTPGraphicBitmapPng();
  ~CXTPGraphicBitmapPng();
  // The RT_BITMAP (else RT_RCDATA, else "PNG") resource of the first module
  // that has it; false when none has or it does not decode.
  BOOL LoadFromResource(HINSTANCE module, UINT id);
  BOOL LoadFromBytes(const void* data, std::size_t size);
  CSize GetSize() const { return CSize(m_width, m_height); }
  const std::vector<std::uint32_t>& GetPixels() const { return m_pixels; }
  BOOL IsEmpty() const { return m_pixels.empty(); }

private:
  int m_width = 0, m_height = 0;
  std::vector<std::uint32_t> m_pixels;
};

class CXTPImageManagerIcon {
public:
  CXTPImageManagerIcon(UINT id, int width, int height, std::vector<std::uint32_t> pixels);
  UINT GetID() const { return m_id; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  CSize GetExtent() const { return CSize(m_width, m_height); }
  // 0xAARRGGBB at (x, y); 0 outside.
  std::uint32_t GetPixel(int x, int y) const;
  const std::vector<std::uint32_t>& GetPixels() const { return m_pixels; }
  // Draws the icon at point, scaled to size (0: its own), through a
  // picture (alpha over what is there; disabled: grey).
  void Draw(CDC* dc, CPoint point, CSize size = CSize(0, 0), BOOL disabled = FALSE) const;

private:
  UINT m_id;
  int m_width, m_height;
  std::vector<std::uint32_t> m_pixels;
};

class CXTPImageManager {
public:
  CXTPImageManager();
  ~CXTPImageManager();
  CXTPImageManager(const CXTPImageManager&) = delete;
  CXTPImageManager& operator=(const CXTPImageManager&) = delete;

  void SetMaskColor(COLORREF mask) { m_mask = mask; }
  COLORREF GetMaskColor() const { return m_mask; }

  // Strip bitmapId (RT_BITMAP) sliced into icons of size for ids in slot
  // order; false when the strip is missing. Slots beyond the strip are
  // left out.
  BOOL SetIcons(UINT bitmapId, const UINT* ids, int count, CSize size, XTPImageState state = xtpImageNormal);
  BOOL SetIcons(const CBitmap& strip, const UINT* ids, int count, CSize size, XTPImageState state = xtpImageNormal);
  BOOL SetIcons(const CXTPGraphicBitmapPng& strip, const UINT* ids, int count, CSize size,
                XTPImageState state = xtpImageNormal);
  // The buttons of toolbar resource id: its bitmap, one slot per command,
  // separators taking none.
  BOOL SetIcons(UINT toolBarId, XTPImageState state = xtpImageNormal);
  // A copy of icon under id at width.
  BOOL SetIcon(const CXTPImageManagerIcon& icon, UINT id, int width = 0);
  // Image i of list under baseCommand + i, for every image of it.
  BOOL SetImageList(const CImageList& list, int baseCommand);

  // The icon of command id at width (0: the smallest there is); with
  // exact false the nearest width when that one is missing. Null: none.
  CXTPImageManagerIcon* GetImage(UINT id, int width = 16, bool exact = false) const;
  BOOL Lookup(UINT id) const { return m_icons.count(id) != 0; }
  std::vector<int> GetWidths(UINT id) const;
  int GetCount() const { return static_cast<int>(m_icons.size()); }
  void RemoveAll() { m_icons.clear(); }
  // Every icon of other, copied in (its icons win).
  void AddIcons(const CXTPImageManager& other);

private:
  BOOL Slice(int stripWidth, int stripHeight, const std::vector<std::uint32_t>& pixels, const UINT* ids, int count,
             CSize size, bool masked);
  COLORREF m_mask = RGB(255, 0, 255);
  std::map<UINT, std::map<int, CXTPImageManagerIcon>> m_icons;
};

// The process-wide image manager (command bars without their own use it).
CXTPImageManager* XTPImageManager();
