#include "platform/window/Clipboard.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/classlib/Utf8Append.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/UiContext.h"

namespace {

// ---- global memory ----

struct GlobalBlock {
  BYTE* data = nullptr;
  std::size_t size = 0;
  UINT flags = 0;
  int locks = 0;
};

struct GlobalTable {
  std::mutex mutex;
  // Keyed by handle: the address of a fixed block, the token of a movable one.
  std::map<HGLOBAL, std::unique_ptr<GlobalBlock>> blocks;
};

GlobalTable& Globals() {
  static GlobalTable table;
  return table;
}

BYTE* AllocateBytes(std::size_t bytes, bool zero) {
  // One byte at least, so that every block has its own address.
  void* p = zero ? std::calloc(std::max<std::size_t>(bytes, 1), 1) : std::malloc(std::max<std::size_t>(bytes, 1));
  return static_cast<BYTE*>(p);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  BYTE* data = AllocateBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
  if (data == nullptr) return nullptr;
  auto block = std::make_unique<GlobalBlock>();
  block->data = data;
  block->size = bytes;
  block->flags = flags;
  HGLOBAL handle = (flags & GMEM_MOVEABLE) ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(data);
  GlobalTable& t = Globals();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.blocks[handle] = std::move(block);
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, std::size_t bytes, UINT flags) {
  GlobalTable& t = Globals();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end()) return nullptr;
  GlobalBlock& b = *it->second;
  BYTE* data = AllocateBytes(bytes, false);
  if (data == nullptr) return nullptr;
  std::memcpy(data, b.data, std::min(bytes, b.size));
  if (bytes > b.size) std::memset(data + b.size, 0, (flags & GMEM_ZEROINIT) ? bytes - b.size : 0);
  std::free(b.data);
  b.data = data;
  b.size = bytes;
  if (b.flags & GMEM_MOVEABLE) return handle;
  // A fixed block's handle is its address, which has changed.
  std::unique_ptr<GlobalBlock> moved = std::move(it->second);
  t.blocks.erase(it);
  t.blocks[data] = std::move(moved);
  return data;
}

void* GlobalLock(HGLOBAL handle) {
  GlobalTable& t = Globals();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end()) return nullptr;
  ++it->second->locks;
  return it->second->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  GlobalTable& t = Globals();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end() || it->second->locks == 0) return FALSE;
  return --it->second->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  if (handle == nullptr) return nullptr;
  GlobalTable& t = Globals();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end()) return handle;
  std::free(it->second->data);
  t.blocks.erase(it);
  return nullptr;
}

std::size_t GlobalSize(HGLOBAL handle) {
  GlobalTable& t = Globals();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.blocks.find(handle);
  return it == t.blocks.end() ? 0 : it->second->size;
}

namespace {

// ---- the clipboard ----

constexpr UINT kFirstRegistered = 0xC000;

struct ClipboardState {
  bool open = false;
  HWND opener = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HGLOBAL> given;                // blocks handed over by SetClipboardData
  std::vector<HGLOBAL> handedOut;               // blocks made for GetClipboardData
  std::vector<std::string> registered;          // names of 0xC000, 0xC001, ...
};

ClipboardState& State() {
  static ClipboardState state;
  return state;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The name a format goes by on ui::Clipboard; empty when it has none.
std::string FormatName(UINT format) {
  switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return "Text";
    case CF_DIB:
    case CF_BITMAP: return "DIB";
    case CF_ENHMETAFILE: return "EnhMetaFile";
    case CF_HDROP: return "FileList";
    default: break;
  }
  const ClipboardState& s = State();
  if (format >= kFirstRegistered && format - kFirstRegistered < s.registered.size())
    return s.registered[format - kFirstRegistered];
  return std::string();
}

// Text formats end at their first NUL; "HTML Format" is text too.
bool IsTextFormat(UINT format) {
  return format == CF_TEXT || SameNameNoCase(FormatName(format), "HTML Format");
}

std::string Utf16ToUtf8(const BYTE* data, std::size_t bytes) {
  std::string out;
  const std::size_t units = bytes / 2;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t c = data[2 * i] | (data[2 * i + 1] << 8);
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
      const std::uint32_t low = data[2 * i + 2] | (data[2 * i + 3] << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    utf8::AppendCodePoint(out, c);
  }
  return out;
}

std::vector<std::uint16_t> Utf8ToUtf16(const std::string& text) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    std::uint32_t c = 0xFFFD;
    std::size_t n = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < text.size()) {
      c = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F), n = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < text.size()) {
      c = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F), n = 3;
    } else if ((b & 0xF8) == 0xF0 && i + 3 < text.size()) {
      c = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) | (text[i + 3] & 0x3F);
      n = 4;
    }
    i += n;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<std::uint16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<std::uint16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<std::uint16_t>(c));
    }
  }
  return out;
}

// The picture of a bitmap as a packed DIB: 24 bits, bottom up.
std::string BitmapAsDib(HBITMAP handle) {
  CBitmap* bitmap = CBitmap::FromHandle(handle);
  if (bitmap == nullptr || bitmap->GetSurface() == nullptr) return std::string();
  const CSize size = bitmap->GetBitmapDimension();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = DibRowBytes(size.cx, 24) * static_cast<DWORD>(size.cy);
  std::string dib(sizeof(BITMAPINFOHEADER) + info.bmiHeader.biSizeImage, '\0');
  std::memcpy(dib.data(), &info.bmiHeader, sizeof(BITMAPINFOHEADER));
  if (GetDIBits(nullptr, handle, 0, static_cast<UINT>(size.cy), dib.data() + sizeof(BITMAPINFOHEADER), &info,
                DIB_RGB_COLORS) != size.cy)
    return std::string();
  return dib;
}

// A packed DIB is at least a header this layer knows and the bits it names.
bool LooksLikeDib(const BYTE* data, std::size_t size) {
  if (size < sizeof(BITMAPCOREHEADER)) return false;
  DWORD headerSize = 0;
  std::memcpy(&headerSize, data, 4);
  if (headerSize == sizeof(BITMAPCOREHEADER)) return true;
  if (headerSize < sizeof(BITMAPINFOHEADER) || size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER h;
  std::memcpy(&h, data, sizeof h);
  const DWORD offset = DibBitsOffset(h);
  if (offset == 0 || offset > size) return false;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return true;  // sized by biSizeImage
  const long long rows = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  return static_cast<long long>(size - offset) >= rows * DibRowBytes(h.biWidth, h.biBitCount);
}

// A packed DIB as a BMP file: the 14-byte file header before it.
std::string DibAsBmpFile(const std::string& dib) {
  BITMAPINFOHEADER h{};
  std::memcpy(&h, dib.data(), std::min(dib.size(), sizeof h));
  DWORD bits = sizeof(BITMAPCOREHEADER);
  if (h.biSize != sizeof(BITMAPCOREHEADER)) bits = DibBitsOffset(h);
  const auto put32 = [](std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  std::string file(14, '\0');
  file[0] = 'B';
  file[1] = 'M';
  put32(file, 2, static_cast<std::uint32_t>(14 + dib.size()));
  put32(file, 10, 14 + bits);
  return file + dib;
}

cairo_status_t AppendPngBytes(void* into, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(into)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A packed DIB of 24 or 32 bits without compression as a PNG file; empty
// for any other (the program's pictures are all of these).
std::string DibAsPng(const std::string& dib) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return std::string();
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || (h.biBitCount != 24 && h.biBitCount != 32) ||
      h.biWidth <= 0 || h.biHeight == 0)
    return std::string();
  const int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const std::size_t offset = DibBitsOffset(h), row = DibRowBytes(h.biWidth, h.biBitCount);
  if (offset == 0 || dib.size() < offset + row * std::size_t(height)) return std::string();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::string();
  }
  cairo_surface_flush(surface);
  unsigned char* out = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int step = h.biBitCount / 8;
  for (int y = 0; y < height; ++y) {
    // Bottom-up rows unless the height is negative.
    const auto* in = reinterpret_cast<const unsigned char*>(dib.data()) + offset +
                     row * std::size_t(h.biHeight < 0 ? y : height - 1 - y);
    auto* pixel = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * std::size_t(stride));
    for (int x = 0; x < width; ++x, in += step)
      pixel[x] = (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | std::uint32_t(in[0]);
  }
  cairo_surface_mark_dirty(surface);
  std::string png;
  if (cairo_surface_write_to_png_stream(surface, &AppendPngBytes, &png) != CAIRO_STATUS_SUCCESS) png.clear();
  cairo_surface_destroy(surface);
  return png;
}

// A picture goes on as the DIB and, for the desktop's programs, which take
// no DIB, as a BMP and a PNG file too.
void SetPictureOnClipboard(const std::string& dib) {
  ui::Clipboard& clipboard = ui::Context::Get().GetClipboard();
  clipboard.SetData("DIB", dib);
  clipboard.SetData("image/bmp", DibAsBmpFile(dib));
  const std::string png = DibAsPng(dib);
  if (!png.empty()) clipboard.SetData("image/png", png);
}

HGLOBAL BlockOf(const void* data, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return nullptr;
  void* p = GlobalLock(block);
  if (size > 0) std::memcpy(p, data, size);
  GlobalUnlock(block);
  return block;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ui::Context::Get().AssertUiThread();
  ClipboardState& s = State();
  if (s.open) return s.opener == owner ? TRUE : FALSE;
  s.open = true;
  s.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& s = State();
  if (!s.open) return FALSE;
  s.open = false;
  s.opener = nullptr;
  // Blocks read while open are valid only until the clipboard is closed.
  for (HGLOBAL block : s.handedOut) GlobalFree(block);
  s.handedOut.clear();
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& s = State();
  if (!s.open) return FALSE;
  ui::Context::Get().GetClipboard().Clear();
  for (auto& entry : s.given) GlobalFree(entry.second);
  s.given.clear();
  s.owner = s.opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& s = State();
  const std::string name = FormatName(format);
  if (!s.open || data == nullptr || name.empty()) return nullptr;
  std::string bytes;
  if (format == CF_BITMAP) {
    bytes = BitmapAsDib(static_cast<HBITMAP>(data));
    if (bytes.empty()) return nullptr;
    SetPictureOnClipboard(bytes);
    // A detached bitmap is the clipboard's now; its picture is kept as the
    // DIB, so the bitmap itself goes. One its object still owns stays the
    // owner's.
    CBitmap* bitmap = CBitmap::FromHandle(static_cast<HBITMAP>(data));
    if (bitmap != nullptr && bitmap->IsDetached()) ::DeleteObject(data);
    return data;
  }
  const std::size_t size = GlobalSize(data);
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(data));
  if (p == nullptr) return nullptr;
  if (format == CF_UNICODETEXT) {
    bytes = Utf16ToUtf8(p, size);
  } else if (IsTextFormat(format)) {
    bytes.assign(reinterpret_cast<const char*>(p), std::find(p, p + size, BYTE{0}) - p);
  } else if (format == CF_DIB && !LooksLikeDib(p, size)) {
    GlobalUnlock(data);
    return nullptr;
  } else {
    bytes.assign(reinterpret_cast<const char*>(p), size);
  }
  GlobalUnlock(data);
  if (format == CF_DIB)
    SetPictureOnClipboard(bytes);
  else
    ui::Context::Get().GetClipboard().SetData(name, bytes);
  auto it = s.given.find(format);
  if (it != s.given.end() && it->second != data) GlobalFree(it->second);
  s.given[format] = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& s = State();
  const std::string name = FormatName(format);
  if (!s.open || name.empty() || format == CF_BITMAP) return nullptr;
  std::string bytes;
  if (!ui::Context::Get().GetClipboard().GetData(name, bytes)) return nullptr;
  HGLOBAL block = nullptr;
  if (format == CF_UNICODETEXT) {
    std::vector<std::uint16_t> units = Utf8ToUtf16(bytes);
    units.push_back(0);
    std::vector<BYTE> le;
    for (std::uint16_t u : units) le.push_back(static_cast<BYTE>(u & 0xFF)), le.push_back(static_cast<BYTE>(u >> 8));
    block = BlockOf(le.data(), le.size());
  } else if (IsTextFormat(format)) {
    block = BlockOf(bytes.c_str(), bytes.size() + 1);
  } else {
    block = BlockOf(bytes.data(), bytes.size());
  }
  if (block != nullptr) s.handedOut.push_back(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  const std::string name = FormatName(format);
  if (name.empty() || format == CF_BITMAP) return FALSE;
  std::string bytes;
  return ui::Context::Get().GetClipboard().GetData(name, bytes) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(LPCTSTR name) {
  if (name == nullptr || *name == '\0') return 0;
  ClipboardState& s = State();
  for (std::size_t i = 0; i < s.registered.size(); ++i)
    if (SameNameNoCase(s.registered[i], name)) return kFirstRegistered + static_cast<UINT>(i);
  if (s.registered.size() >= 0x3FFF) return 0;
  s.registered.emplace_back(name);
  return kFirstRegistered + static_cast<UINT>(s.registered.size() - 1);
}

int GetClipboardFormatName(UINT format, LPTSTR name, int size) {
  ClipboardState& s = State();
  if (name == nullptr || size <= 0 || format < kFirstRegistered || format - kFirstRegistered >= s.registered.size())
    return 0;
  const std::string& n = s.registered[format - kFirstRegistered];
  const int copied = std::min(static_cast<int>(n.size()), size - 1);
  std::memcpy(name, n.data(), static_cast<std::size_t>(copied));
  name[copied] = '\0';
  return copied;
}

HWND GetClipboardOwner() { return State().owner; }
