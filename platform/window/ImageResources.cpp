#include "platform/window/ImageResources.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace {

struct Picture {
  cairo_surface_t* surface = nullptr;
  bool shared = false;
  bool cursor = false;
  POINT hotSpot{0, 0};
};

std::mutex g_picturesMutex;
std::set<Picture*> g_pictures;
std::map<std::pair<HINSTANCE, std::string>, Picture*> g_shared;
std::set<CBitmap*> g_loadedBitmaps;

std::string KeyText(LPCTSTR name) {
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
  std::string text(name);
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

Picture* Live(const void* handle) {
  auto* picture = static_cast<Picture*>(const_cast<void*>(handle));
  return g_pictures.count(picture) != 0 ? picture : nullptr;
}

Picture* MakePicture(const void* data, std::size_t size, bool cursor) {
  POINT hot{0, 0};
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (cursor) {
    if (data == nullptr || size < 4) return nullptr;
    hot.x = bytes[0] | (bytes[1] << 8);
    hot.y = bytes[2] | (bytes[3] << 8);
    bytes += 4;
    size -= 4;
  }
  cairo_surface_t* surface = OvDecodePng(bytes, size);
  if (surface == nullptr) return nullptr;
  auto* picture = new Picture{surface, false, cursor, hot};
  g_pictures.insert(picture);
  return picture;
}

// The first of types that module (or, for a null module, the modules in
// search order) holds under name, as a shared picture.
Picture* LoadShared(HINSTANCE module, LPCTSTR name, std::initializer_list<LPCTSTR> types, bool cursor) {
  if (name == nullptr) return nullptr;
  for (LPCTSTR type : types) {
    HINSTANCE from = module != nullptr ? module : AfxFindResourceHandle(name, type);
    HRSRC resource = from != nullptr ? FindResource(from, name, type) : nullptr;
    if (resource == nullptr) continue;
    std::lock_guard<std::mutex> guard(g_picturesMutex);
    auto key = std::make_pair(from, KeyText(name) + (cursor ? "/cursor" : "/icon"));
    auto it = g_shared.find(key);
    if (it != g_shared.end()) return it->second;
    Picture* picture = MakePicture(LockResource(LoadResource(from, resource)), SizeofResource(from, resource), cursor);
    if (picture == nullptr) return nullptr;
    picture->shared = true;
    g_shared[key] = picture;
    return picture;
  }
  return nullptr;
}

}  // namespace

HICON LoadIcon(HINSTANCE module, LPCTSTR name) {
  return reinterpret_cast<HICON>(LoadShared(module, name, {RT_GROUP_ICON, RT_ICON}, false));
}

namespace {

// The system icons as the desktop's message boxes draw theirs: a round
// sign (a triangle for the warning) with its mark in white, drawn in
// strokes so that no font is needed.
cairo_surface_t* DrawSystemIcon(std::uintptr_t id) {
  constexpr int kSize = 32;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t* cr = cairo_create(surface);
  auto fill = [&](double r, double g, double b) { cairo_set_source_rgb(cr, r / 255, g / 255, b / 255); };
  auto stroke = [&](double width) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  };
  auto dot = [&](double x, double y) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, x, y, 2.2, 0, 6.2832);
    cairo_fill(cr);
  };
  auto stem = [&](double top, double bottom, double width) {
    cairo_move_to(cr, 16, top);
    cairo_line_to(cr, 16, bottom);
    stroke(width);
  };
  auto disc = [&](double r, double g, double b) {
    fill(r, g, b);
    cairo_arc(cr, 16, 16, 15, 0, 6.2832);
    cairo_fill(cr);
  };
  switch (id) {
    case 32513:  // error: a cross
      disc(204, 0, 0);
      cairo_move_to(cr, 10, 10);
      cairo_line_to(cr, 22, 22);
      cairo_move_to(cr, 22, 10);
      cairo_line_to(cr, 10, 22);
      stroke(3.5);
      break;
    case 32514:  // question: a hook over a dot
      disc(0, 102, 204);
      cairo_arc(cr, 16, 12, 5, 3.6, 7.5);
      cairo_line_to(cr, 16, 19);
      stroke(3.2);
      dot(16, 24.5);
      break;
    case 32515:  // warning: a mark in a triangle
      fill(230, 170, 0);
      cairo_move_to(cr, 16, 1);
      cairo_line_to(cr, 31, 30);
      cairo_line_to(cr, 1, 30);
      cairo_close_path(cr);
      cairo_fill(cr);
      stem(10, 20, 3.2);
      dot(16, 25);
      break;
    case 32516:  // information: a dot over a stem
      disc(0, 102, 204);
      dot(16, 9);
      stem(14, 24, 3.5);
      break;
    default:  // the application: a window with its title bar
      fill(255, 255, 255);
      cairo_rectangle(cr, 2, 5, 28, 22);
      cairo_fill(cr);
      fill(0, 84, 166);
      cairo_rectangle(cr, 2, 5, 28, 6);
      cairo_fill(cr);
      cairo_set_line_width(cr, 1);
      cairo_rectangle(cr, 2.5, 5.5, 27, 21);
      cairo_stroke(cr);
      break;
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace

HICON OvLoadSystemIcon(LPCTSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  if (id < 32512 || id > 32517) return nullptr;
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  auto key = std::make_pair(static_cast<HINSTANCE>(nullptr), "#system" + std::to_string(id));
  if (auto it = g_shared.find(key); it != g_shared.end()) return reinterpret_cast<HICON>(it->second);
  auto* picture = new Picture{DrawSystemIcon(id), true, false, POINT{0, 0}};
  g_pictures.insert(picture);
  g_shared[key] = picture;
  return reinterpret_cast<HICON>(picture);
}

HICON CreateIconFromPng(const void* data, std::size_t size) {
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  return reinterpret_cast<HICON>(MakePicture(data, size, false));
}

HICON OvCreateIconFromPixels(const std::uint32_t* argb, int width, int height) {
  if (argb == nullptr || width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    std::memcpy(data + static_cast<std::size_t>(y) * stride, argb + static_cast<std::size_t>(y) * width,
                static_cast<std::size_t>(width) * 4);
  cairo_surface_mark_dirty(surface);
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  auto* picture = new Picture{surface, false, false, POINT{0, 0}};
  g_pictures.insert(picture);
  return reinterpret_cast<HICON>(picture);
}

BOOL DestroyIcon(HICON icon) {
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  Picture* picture = Live(icon);
  if (picture == nullptr) return FALSE;
  if (picture->shared) return TRUE;  // lives as long as the process
  g_pictures.erase(picture);
  cairo_surface_destroy(picture->surface);
  delete picture;
  return TRUE;
}

BOOL OvGetIconSize(HICON icon, SIZE* size) {
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  Picture* picture = Live(icon);
  if (picture == nullptr || size == nullptr) return FALSE;
  size->cx = cairo_image_surface_get_width(picture->surface);
  size->cy = cairo_image_surface_get_height(picture->surface);
  return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
  cairo_surface_t* surface = nullptr;
  {
    std::lock_guard<std::mutex> guard(g_picturesMutex);
    Picture* picture = Live(icon);
    if (picture == nullptr) return FALSE;
    surface = picture->surface;
  }
  CDC* target = CDC::FromHandle(dc);
  cairo_t* cr = target != nullptr ? target->GetCairo() : nullptr;
  if (cr == nullptr) return FALSE;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0) return FALSE;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (cx > 0 && cy > 0) cairo_scale(cr, static_cast<double>(cx) / width, static_cast<double>(cy) / height);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

HCURSOR LoadCursor(HINSTANCE module, LPCTSTR name) {
  if (module == nullptr && IS_INTRESOURCE(name)) {
    const int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    if (id >= IDC_ARROW) return LoadStandardCursor(id);
  }
  return reinterpret_cast<HCURSOR>(LoadShared(module, name, {RT_GROUP_CURSOR, RT_CURSOR}, true));
}

BOOL OvGetCursorImage(HCURSOR cursor, POINT* hotSpot, SIZE* size) {
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  Picture* picture = Live(cursor);
  if (picture == nullptr || !picture->cursor) return FALSE;
  if (hotSpot != nullptr) *hotSpot = picture->hotSpot;
  if (size != nullptr) {
    size->cx = cairo_image_surface_get_width(picture->surface);
    size->cy = cairo_image_surface_get_height(picture->surface);
  }
  return TRUE;
}

BOOL OvGetCursorPixels(HCURSOR cursor, std::uint32_t* argb) {
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  Picture* picture = Live(cursor);
  if (picture == nullptr || !picture->cursor || argb == nullptr) return FALSE;
  cairo_surface_flush(picture->surface);
  const int width = cairo_image_surface_get_width(picture->surface);
  const int height = cairo_image_surface_get_height(picture->surface);
  const int stride = cairo_image_surface_get_stride(picture->surface);
  const unsigned char* data = cairo_image_surface_get_data(picture->surface);
  if (data == nullptr) return FALSE;
  for (int y = 0; y < height; ++y)
    std::memcpy(argb + static_cast<std::size_t>(y) * width, data + static_cast<std::size_t>(y) * stride,
                static_cast<std::size_t>(width) * 4);
  return TRUE;
}

HANDLE LoadImage(HINSTANCE module, LPCTSTR name, UINT type, int, int, UINT) {
  switch (type) {
    case IMAGE_ICON:
      return LoadIcon(module, name);
    case IMAGE_CURSOR:
      return LoadCursor(module, name);
    case IMAGE_BITMAP: {
      if (name == nullptr) return nullptr;
      HINSTANCE from = module != nullptr ? module : AfxFindResourceHandle(name, RT_BITMAP);
      HRSRC resource = from != nullptr ? FindResource(from, name, RT_BITMAP) : nullptr;
      if (resource == nullptr) return nullptr;
      auto* bitmap = new CBitmap;
      if (!bitmap->LoadPng(LockResource(LoadResource(from, resource)), SizeofResource(from, resource))) {
        delete bitmap;
        return nullptr;
      }
      std::lock_guard<std::mutex> guard(g_picturesMutex);
      g_loadedBitmaps.insert(bitmap);
      return bitmap->GetSafeHandle();
    }
    default:
      return nullptr;
  }
}

bool OvDeleteLoadedPicture(HGDIOBJ object) {
  CGdiObject* gdi = CGdiObject::FromHandle(object);
  if (gdi == nullptr) return false;
  std::lock_guard<std::mutex> guard(g_picturesMutex);
  auto* bitmap = dynamic_cast<CBitmap*>(gdi);
  if (bitmap == nullptr || g_loadedBitmaps.erase(bitmap) == 0) return false;
  delete bitmap;
  return true;
}
