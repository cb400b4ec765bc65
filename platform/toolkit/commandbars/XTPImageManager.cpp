/*
 * Turns pictures into arrays of straight 0xAARRGGBB pixels and keeps them as icons in m_icons, a
 * map from command id to a second map from width to icon. Strips reach it through the SetIcons
 * overloads, which read the pixels and hand them to Slice to be cut up, while SetIcon and
 * SetImageList store single pictures directly. GetImage hands out pointers into the inner map, so
 * such a pointer dies when the same id and width is stored again or the manager is emptied.
 * Drawing blends an icon over the pixels already in the target.
 */
#include "platform/toolkit/commandbars/XTPImageManager.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/GdiObjects.h"

namespace {

// The surface's pixels as straight 0xAARRGGBB (Cairo keeps them
// premultiplied; an RGB24 surface is opaque).
std::vector<std::uint32_t> PixelsOf(cairo_surface_t* surface, int& width, int& height) {
  std::vector<std::uint32_t> out;
  width = height = 0;
  // Only image surfaces have memory to read here. An empty result is what callers take as failure.
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return out;
  // Cairo may still hold pending drawing; without the flush the memory read below could be stale.
  cairo_surface_flush(surface);
  width = cairo_image_surface_get_width(surface);
  height = cairo_image_surface_get_height(surface);
  // The stride counts bytes and may exceed width * 4, so each row is found from the byte pointer
  // and only then read as 32-bit pixels.
  const int stride = cairo_image_surface_get_stride(surface);
  const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (data == nullptr) return out;
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x];
      std::uint32_t a = alpha ? (p >> 24) : 255u;
      std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (a != 0 && a != 255) {
        // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128 gives (16320
        // + 64) / 128 = 128. The cap keeps a channel larger than its alpha from spilling into the
        // neighbouring one.
        r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
      }
      if (a == 0) r = g = b = 0;
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return out;
}

// Tries the resource types in order and returns the first hit. With a null module the module is
// looked up anew for each type. size is written only on success.
const void* FindResourceBytes(HINSTANCE module, UINT id, std::size_t& size) {
  static const char* const kPngType = "PNG";
  for (LPCTSTR type : {RT_BITMAP, RT_RCDATA, static_cast<LPCTSTR>(kPngType)}) {
    HINSTANCE m = module != nullptr ? module : AfxFindResourceHandle(MAKEINTRESOURCE(id), type);
    if (m == nullptr) continue;
    HRSRC r = FindResource(m, MAKEINTRESOURCE(id), type);
    if (r == nullptr) continue;
    size = SizeofResource(m, r);
    return LockResource(LoadResource(m, r));
  }
  return nullptr;
}

}  // namespace

// ---- PNG pictures ----

CXTPGraphicBitmapPng::CXTPGraphicBitmapPng() = default;
CXTPGraphicBitmapPng::~CXTPGraphicBitmapPng() = default;

BOOL CXTPGraphicBitmapPng::LoadFromBytes(const void* data, std::size_t size) {
  cairo_surface_t* picture = data != nullptr ? OvDecodePng(data, size) : nullptr;
  if (picture == nullptr) return FALSE;
  // The pixels are copied out, so the surface can be destroyed right after. A picture that fails
  // to decode returns earlier and leaves the previous content in place.
  m_pixels = PixelsOf(picture, m_width, m_height);
  cairo_surface_destroy(picture);
  return !m_pixels.empty();
}

BOOL CXTPGraphicBitmapPng::LoadFromResource(HINSTANCE module, UINT id) {
  std::size_t size = 0;
  const void* bytes = FindResourceBytes(module, id, size);
  return bytes != nullptr && LoadFromBytes(bytes, size);
}

// ---- icons ----

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT id, int width, int height, std::vector<std::uint32_t> pixels)
    : m_id(id), m_width(width), m_height(height), m_pixels(std::move(pixels)) {}

std::uint32_t CXTPImageManagerIcon::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void CXTPImageManagerIcon::Draw(CDC* dc, CPoint point, CSize size, BOOL disabled) const {
  if (dc == nullptr || m_width <= 0 || m_height <= 0) return;
  const int cx = size.cx > 0 ? size.cx : m_width, cy = size.cy > 0 ? size.cy : m_height;
  // Pixel by pixel over what is there: icons are small.
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      // Nearest-pixel scaling: a 16-wide icon drawn 32 wide reads column 31 * 16 / 32 = 15 for its
      // last pixel, so the index stays inside the icon.
      const std::uint32_t p = GetPixel(x * m_width / cx, y * m_height / cy);
      const std::uint32_t a = p >> 24;
      if (a == 0) continue;
      int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
      // Weighted grey, halved and lifted into the upper half of the range: black becomes 128,
      // white 127 + 128 = 255.
      if (disabled) r = g = b = (r * 30 + g * 59 + b * 11) / 100 / 2 + 128;
      if (a < 255) {
        const COLORREF under = dc->GetPixel(point.x + x, point.y + y);
        r = (r * static_cast<int>(a) + GetRValue(under) * (255 - static_cast<int>(a))) / 255;
        g = (g * static_cast<int>(a) + GetGValue(under) * (255 - static_cast<int>(a))) / 255;
        b = (b * static_cast<int>(a) + GetBValue(under) * (255 - static_cast<int>(a))) / 255;
      }
      dc->SetPixel(point.x + x, point.y + y, RGB(r, g, b));
    }
}

// ---- the manager ----

CXTPImageManager::CXTPImageManager() = default;
CXTPImageManager::~CXTPImageManager() = default;

// Cuts the strip into cells of size.cx, one per entry of ids, and replaces any icon already stored
// for that id and width. TRUE means the arguments were usable, not that every id got an icon.
BOOL CXTPImageManager::Slice(int stripWidth, int stripHeight, const std::vector<std::uint32_t>& pixels, const UINT* ids,
                             int count, CSize size, bool masked) {
  if (size.cx <= 0 || size.cy <= 0 || count < 0 || (ids == nullptr && count > 0)) return FALSE;
  // A COLORREF keeps red in its low byte, the pixels keep blue there, so the mask is reordered
  // before comparing.
  const std::uint32_t mask = (static_cast<std::uint32_t>(GetRValue(m_mask)) << 16) |
                             (static_cast<std::uint32_t>(GetGValue(m_mask)) << 8) | GetBValue(m_mask);
  for (int slot = 0; slot < count; ++slot) {
    // The skipped slot still uses up its cell, because left is computed from slot.
    if (ids[slot] == 0) continue;  // a slot without a command
    const int left = slot * size.cx;
    // A cell must fit whole: at width 16, slot 2 starts at 32 and needs a strip at least 48 wide.
    if (left + size.cx > stripWidth) break;  // the strip ends here
    // Starts fully transparent, so rows below a strip shorter than size.cy stay that way.
    std::vector<std::uint32_t> icon(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy), 0);
    for (int y = 0; y < size.cy && y < stripHeight; ++y)
      for (int x = 0; x < size.cx; ++x) {
        std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stripWidth) +
                                 static_cast<std::size_t>(left + x)];
        // The comparison ignores alpha; a match becomes fully transparent.
        if (masked && (p & 0xFFFFFF) == mask) p = 0;
        icon[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.cx) + static_cast<std::size_t>(x)] = p;
      }
    auto& sizes = m_icons[ids[slot]];
    // emplace leaves an existing entry untouched, so the old icon of this width has to go first.
    sizes.erase(size.cx);
    sizes.emplace(size.cx, CXTPImageManagerIcon(ids[slot], size.cx, size.cy, std::move(icon)));
  }
  return TRUE;
}

BOOL CXTPImageManager::SetIcons(const CXTPGraphicBitmapPng& strip, const UINT* ids, int count, CSize size,
                                XTPImageState) {
  if (strip.IsEmpty()) return FALSE;
  return Slice(strip.GetSize().cx, strip.GetSize().cy, strip.GetPixels(), ids, count, size, true);
}

BOOL CXTPImageManager::SetIcons(const CBitmap& strip, const UINT* ids, int count, CSize size, XTPImageState) {
  int w = 0, h = 0;
  std::vector<std::uint32_t> pixels = PixelsOf(strip.GetSurface(), w, h);
  if (pixels.empty()) return FALSE;
  return Slice(w, h, pixels, ids, count, size, true);
}

BOOL CXTPImageManager::SetIcons(UINT bitmapId, const UINT* ids, int count, CSize size, XTPImageState state) {
  CXTPGraphicBitmapPng strip;
  if (!strip.LoadFromResource(nullptr, bitmapId)) return FALSE;
  return SetIcons(strip, ids, count, size, state);
}

BOOL CXTPImageManager::SetIcons(UINT toolBarId, XTPImageState state) {
  OvToolBarLayout layout;
  if (!OvLoadToolBarResource(MAKEINTRESOURCE(toolBarId), layout)) return FALSE;
  // Separators are dropped because Slice would count a 0 as a cell: commands 101, 0, 102 must map
  // to cells 0 and 1.
  std::vector<UINT> ids;
  for (UINT command : layout.commands)
    if (command != 0) ids.push_back(command);
  return SetIcons(toolBarId, ids.data(), static_cast<int>(ids.size()), CSize(layout.buttonWidth, layout.buttonHeight),
                  state);
}

BOOL CXTPImageManager::SetIcon(const CXTPImageManagerIcon& icon, UINT id, int width) {
  if (id == 0) return FALSE;
  const int w = width > 0 ? width : icon.GetWidth();
  // Copied before the map changes: icon may be the very entry that the erase below destroys, so
  // nothing reads it after that.
  std::vector<std::uint32_t> pixels = icon.GetPixels();
  int h = icon.GetHeight();
  if (w != icon.GetWidth()) {
    // Scaled to the width asked for, keeping the icon's proportions.
    h = std::max(1, icon.GetHeight() * w / std::max(1, icon.GetWidth()));
    // A 32x16 icon asked for at width 24 becomes 24x12, each pixel taken from the nearest one in
    // the source.
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
            icon.GetPixel(x * icon.GetWidth() / w, y * icon.GetHeight() / h);
  }
  auto& sizes = m_icons[id];
  sizes.erase(w);
  sizes.emplace(w, CXTPImageManagerIcon(id, w, h, std::move(pixels)));
  return TRUE;
}

BOOL CXTPImageManager::SetImageList(const CImageList& list, int baseCommand) {
  const int cx = list.GetImageSize().cx, cy = list.GetImageSize().cy;
  if (cx <= 0 || cy <= 0) return FALSE;
  for (int i = 0; i < list.GetImageCount(); ++i) {
    std::vector<std::uint32_t> pixels = list.GetImagePixels(i);
    // An image without pixels is passed over, and its id keeps whatever it had; later images keep
    // their own numbers.
    if (pixels.empty()) continue;
    const UINT id = static_cast<UINT>(baseCommand + i);
    auto& sizes = m_icons[id];
    sizes.erase(cx);
    sizes.emplace(cx, CXTPImageManagerIcon(id, cx, cy, std::move(pixels)));
  }
  return TRUE;
}

CXTPImageManagerIcon* CXTPImageManager::GetImage(UINT id, int width, bool exact) const {
  auto it = m_icons.find(id);
  if (it == m_icons.end() || it->second.empty()) return nullptr;
  auto& sizes = const_cast<std::map<int, CXTPImageManagerIcon>&>(it->second);
  // The inner map is ordered by width, so its first entry is the smallest.
  if (width <= 0) return &sizes.begin()->second;
  auto found = sizes.find(width);
  if (found != sizes.end()) return &found->second;
  if (exact) return nullptr;
  CXTPImageManagerIcon* best = nullptr;
  int distance = 0;
  // Widths come in ascending order and only a strictly smaller distance wins, so a tie goes to the
  // narrower icon: with 16 and 32 stored, a request for 24 gets 16.
  for (auto& [w, icon] : sizes)
    if (best == nullptr || std::abs(w - width) < distance) {
      best = &icon;
      distance = std::abs(w - width);
    }
  return best;
}

// Ascending; empty for an unknown id.
std::vector<int> CXTPImageManager::GetWidths(UINT id) const {
  std::vector<int> widths;
  auto it = m_icons.find(id);
  if (it != m_icons.end())
    for (const auto& entry : it->second) widths.push_back(entry.first);
  return widths;
}

// Passing each icon's own width makes SetIcon copy it unscaled. Widths found only in this manager
// stay.
void CXTPImageManager::AddIcons(const CXTPImageManager& other) {
  for (const auto& [id, sizes] : other.m_icons)
    for (const auto& [w, icon] : sizes) SetIcon(icon, id, w);
}

// Built on the first call and owned by this function; callers must not delete it.
CXTPImageManager* XTPImageManager() {
  static CXTPImageManager manager;
  return &manager;
}
