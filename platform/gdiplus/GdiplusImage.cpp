/*
 * Holds pictures as Cairo surfaces and moves them between files, memory, resources, bitmap handles
 * and callers' buffers. Loading goes through Decode, which picks a decoder by the first bytes and
 * returns an ARGB32 surface that Adopt then owns; Save encodes into memory and only then writes a
 * file. Cairo's pixels are premultiplied, so code that takes or returns straight colours converts
 * them. Cairo has to be flushed before rows are read directly and told after they are written.
 * Metafiles record instead: through an EMF writer, to an SVG file, or as SVG in memory. Failed
 * constructors leave the reason in m_status.
 */
#include "platform/gdiplus/GdiplusImage.h"
#include "platform/emf/EmfWriter.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/gdiplus/GdiplusFont.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"

namespace Gdiplus {

const GUID EncoderQuality = {0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};

namespace {

const CLSID kBmpEncoder = {0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const CLSID kJpegEncoder = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID kFormatBmp = {0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID kFormatJpeg = {0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
const GUID kFormatPng = {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// This is what GetImageEncoders hands out. The first id of an entry is the one Image::Save
// compares with, so a new format needs an entry here and a branch there.
const ImageCodecInfo kEncoders[] = {
    {kBmpEncoder, kFormatBmp, L"Built-in BMP Codec", nullptr, L"BMP", L"*.BMP;*.DIB;*.RLE", L"image/bmp", 0, 1, 0, 0,
     nullptr, nullptr},
    {kJpegEncoder, kFormatJpeg, L"Built-in JPEG Codec", nullptr, L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg", 0,
     1, 0, 0, nullptr, nullptr},
    {kPngEncoder, kFormatPng, L"Built-in PNG Codec", nullptr, L"PNG", L"*.PNG", L"image/png", 0, 1, 0, 0, nullptr,
     nullptr},
};

// Also bounds what the sizes in a decoded file's header can make NewSurface allocate.
constexpr int kMaxSide = 32767;

bool SameId(const GUID& a, const GUID& b) { return OvUuidCompare(&a, &b) == 0; }

std::uint32_t* ImageRow(cairo_surface_t* s, int y) {
  // Rows are stride bytes apart, which can be more than the pixels need. Cairo does not see writes
  // made through this pointer, so callers mark the surface dirty afterwards.
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                          static_cast<std::size_t>(y) * cairo_image_surface_get_stride(s));
}

// Premultiplied ARGB32 <-> straight A, R, G, B.
std::uint32_t Premultiply(std::uint32_t argb) {
  // Cairo stores channels multiplied by alpha / 255, and adding 127 rounds to the nearest value:
  // 200 at alpha 128 becomes 100. Opaque pixels stay the same.
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}
std::uint32_t Unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  // At alpha 0 the colour is lost already, and the division below would be by zero.
  if (a == 0) return 0;
  // Undoes Premultiply up to rounding: 100 at alpha 128 comes back as 199, not 200. The cap keeps
  // a channel larger than its alpha within a byte.
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

cairo_surface_t* NewSurface(int w, int h) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo reports failure through an error surface, not a null pointer; turning it into null gives
  // callers a single test. A good surface starts fully transparent and belongs to the caller.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// The top byte is cast before its shift, because as an int it would reach the sign bit.
std::uint32_t Le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint16_t Le16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Uncompressed 8-, 24- and 32-bit BMP files; anything else (or sizes that
// do not fit the bytes) is refused.
cairo_surface_t* DecodeBmp(const BYTE* data, std::size_t size) {
  // 54 bytes are the 14-byte file header and the 40-byte info header, so the fixed fields read
  // below lie inside the data.
  if (size < 54 || data[0] != 'B' || data[1] != 'M') return nullptr;
  const std::uint32_t offset = Le32(data + 10);
  const std::uint32_t header = Le32(data + 14);
  if (header < 40 || 14 + static_cast<std::size_t>(header) > size) return nullptr;
  const std::int32_t width = static_cast<std::int32_t>(Le32(data + 18));
  const std::int32_t rawHeight = static_cast<std::int32_t>(Le32(data + 22));
  const int bits = Le16(data + 28);
  const std::uint32_t compression = Le32(data + 30);
  if (compression != 0 && !(compression == 3 && bits == 32)) return nullptr;
  // INT32_MIN has no positive counterpart, so negating it for height would overflow.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return nullptr;
  // A negative height marks rows stored from the top down. Otherwise the bottom row comes first,
  // and in a picture of 3 rows y = 0 reads stored row 2.
  const bool topDown = rawHeight < 0;
  const std::int32_t height = topDown ? -rawHeight : rawHeight;
  if (bits != 8 && bits != 24 && bits != 32) return nullptr;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits and take 16 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  // offset is compared first, so size - offset cannot wrap. After this check the rows read below
  // lie within the data.
  if (offset > size || stride * height > size - offset) return nullptr;
  std::uint32_t palette[256] = {};
  if (bits == 8) {
    std::uint32_t colours = Le32(data + 46);
    // A count of 0 stands for the full 256. Entries the file does not give stay 0, and the array
    // covers every value a byte can take, so the pixel loop needs no check on the index.
    if (colours == 0 || colours > 256) colours = 256;
    const std::size_t at = 14 + header;
    if (at + colours * 4 > offset) return nullptr;
    for (std::uint32_t i = 0; i < colours; ++i) palette[i] = 0xFF000000u | (Le32(data + at + 4 * i) & 0xFFFFFF);
  }
  cairo_surface_t* s = NewSurface(width, height);
  if (s == nullptr) return nullptr;
  cairo_surface_flush(s);
  for (std::int32_t y = 0; y < height; ++y) {
    const BYTE* src = data + offset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    std::uint32_t* row = ImageRow(s, y);
    for (std::int32_t x = 0; x < width; ++x) {
      // Pixels are stored blue first. The fourth byte of a 32-bit pixel is dropped, and the
      // picture is opaque whatever it holds.
      if (bits == 8) row[x] = palette[src[x]];
      else if (bits == 24) row[x] = 0xFF000000u | (src[3 * x + 2] << 16) | (src[3 * x + 1] << 8) | src[3 * x];
      else row[x] = 0xFF000000u | (Le32(src + 4 * x) & 0xFFFFFF);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// mgr has to stay the first member: libjpeg knows only that part, and JpegFail casts its address
// back to the whole struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
// libjpeg requires that error_exit does not return, and its default ends the process. The jump
// goes back to the setjmp of the running decoder or encoder, which then cleans up and reports
// failure.
void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Keeps libjpeg's warnings and trace messages from being printed; decoding goes on after them.
void JpegQuiet(j_common_ptr, int) {}

cairo_surface_t* DecodeJpeg(const BYTE* data, std::size_t size) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegFail;
  error.mgr.emit_message = JpegQuiet;
  // It is volatile because it changes after setjmp and is read after a longjmp, when an ordinary
  // local may hold a stale value.
  cairo_surface_t* volatile s = nullptr;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    if (s) cairo_surface_destroy(s);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, const_cast<BYTE*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  // Has to come after the header is read, which fills in defaults, and before decompression
  // starts. Grey pictures are then expanded to three components as well.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  s = NewSurface(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  if (s == nullptr || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    if (s) cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  std::vector<BYTE> line(info.output_width * 3);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines moves output_scanline on.
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {line.data()};
    jpeg_read_scanlines(&info, rows, 1);
    std::uint32_t* row = ImageRow(s, y);
    for (JDIMENSION x = 0; x < info.output_width; ++x)
      row[x] = 0xFF000000u | (line[3 * x] << 16) | (line[3 * x + 1] << 8) | line[3 * x + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(s);
  return s;
}

struct PngReader {
  const BYTE* data;
  std::size_t size;
  std::size_t at;
};
cairo_status_t PngRead(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  // at never passes size, so the subtraction cannot wrap. Cairo needs exactly length bytes, so a
  // shorter rest is an error.
  if (length > r->size - r->at) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Any picture the decoders know, as ARGB32; null when none knows it.
cairo_surface_t* Decode(const BYTE* data, std::size_t size) {
  // The PNG signature is the longest one compared and needs 8 bytes.
  if (data == nullptr || size < 8) return nullptr;
  if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size);
  if (data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg(data, size);
  if (std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) {
    PngReader reader{data, size, 0};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(PngRead, &reader);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(png);
      return nullptr;
    }
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    // Cairo can return a PNG without alpha in a format other than ARGB32. Painting it onto a new
    // surface gives the one format the row code reads, and SOURCE copies alpha as it is.
    // NewSurface also applies the size limit.
    cairo_surface_t* s = NewSurface(w, h);
    if (s != nullptr) {
      cairo_t* cr = cairo_create(s);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, png, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    cairo_surface_destroy(png);
    return s;
  }
  return nullptr;
}

bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Straight-alpha pixels over white (for the formats without alpha).
std::uint32_t OverWhite(std::uint32_t premultiplied) {
  // The channels are already multiplied by alpha, so white adds just 255 - a: 64 at alpha 128
  // gives 191. The result has no alpha byte.
  const std::uint32_t a = premultiplied >> 24;
  auto over = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, c + (255 - a)); };
  return (over((premultiplied >> 16) & 0xFF) << 16) | (over((premultiplied >> 8) & 0xFF) << 8) |
         over(premultiplied & 0xFF);
}

bool EncodeBmp(cairo_surface_t* s, std::vector<BYTE>& out) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const std::size_t stride = ((static_cast<std::size_t>(w) * 24 + 31) / 32) * 4;
  const std::size_t image = stride * h;
  // The buffer is zeroed as a whole, so header fields not set below and the padding at row ends
  // are 0.
  out.assign(54 + image, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  out[0] = 'B', out[1] = 'M';
  put32(2, static_cast<std::uint32_t>(out.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  out[26] = 1;
  out[28] = 24;
  put32(34, static_cast<std::uint32_t>(image));
  put32(38, 3780);  // 96 dpi in pixels per metre
  put32(42, 3780);
  cairo_surface_flush(s);
  for (int y = 0; y < h; ++y) {
    // The height in the header is positive, which means bottom row first, so the surface is read
    // from its last row up.
    const std::uint32_t* row = ImageRow(s, h - 1 - y);
    BYTE* dst = out.data() + 54 + stride * y;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = OverWhite(row[x]);
      dst[3 * x] = static_cast<BYTE>(c), dst[3 * x + 1] = static_cast<BYTE>(c >> 8), dst[3 * x + 2] = static_cast<BYTE>(c >> 16);
    }
  }
  return true;
}

bool EncodeJpeg(cairo_surface_t* s, int quality, std::vector<BYTE>& out) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegFail;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  // libjpeg allocates the buffer and enlarges it as needed. buffer and size are final only after
  // jpeg_finish_compress, and the memory is freed here with std::free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(s));
  info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(s));
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the colour space set above and would overwrite a quality or density set
  // earlier, so the order matters.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 0, 100), TRUE);
  // 96 dpi, as the platform's encoder writes.
  info.density_unit = 1;
  info.X_density = info.Y_density = 96;
  jpeg_start_compress(&info, TRUE);
  cairo_surface_flush(s);
  std::vector<BYTE> line(info.image_width * 3);
  while (info.next_scanline < info.image_height) {
    const std::uint32_t* row = ImageRow(s, static_cast<int>(info.next_scanline));
    for (JDIMENSION x = 0; x < info.image_width; ++x) {
      const std::uint32_t c = OverWhite(row[x]);
      line[3 * x] = static_cast<BYTE>(c >> 16), line[3 * x + 1] = static_cast<BYTE>(c >> 8), line[3 * x + 2] = static_cast<BYTE>(c);
    }
    JSAMPROW rows[1] = {line.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  out.assign(buffer, buffer + size);
  std::free(buffer);
  return true;
}

cairo_status_t PngWrite(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<BYTE>*>(closure);
  // Cairo delivers the file in pieces, so each one is appended.
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

bool WriteFileReplacing(const std::string& path, const std::vector<BYTE>& bytes) {
  // The bytes go to a file beside the target first, so a failed write, on a full disk for example,
  // leaves an existing picture untouched.
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors that buffered data would hide until the close.
    // The inner block then closes the stream before the rename.
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

int BytesPerPixel(PixelFormat format) { return format == PixelFormat24bppRGB ? 3 : 4; }

}  // namespace

std::string WidePath(const WCHAR* name) {
  std::string path = WideToUtf8(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

Status GetImageEncodersSize(UINT* count, UINT* size) {
  if (count == nullptr || size == nullptr) return InvalidParameter;
  *count = static_cast<UINT>(std::size(kEncoders));
  *size = static_cast<UINT>(sizeof kEncoders);
  return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  // Expects the numbers from GetImageEncodersSize: the exact count and at least that many bytes.
  // The copied entries point to string constants, so the caller frees only the array.
  if (encoders == nullptr || count != std::size(kEncoders) || size < sizeof kEncoders) return InvalidParameter;
  std::copy(std::begin(kEncoders), std::end(kEncoders), encoders);
  return Ok;
}

Image::Image(const WCHAR* fileName, BOOL) {
  std::vector<BYTE> bytes;
  if (fileName == nullptr || !ReadWholeFile(WidePath(fileName), bytes)) {
    m_status = fileName == nullptr ? InvalidParameter : FileNotFound;
    return;
  }
  cairo_surface_t* s = Decode(bytes.data(), bytes.size());
  if (s == nullptr) m_status = UnknownImageFormat;
  else Adopt(s, PixelFormat32bppARGB);
}

Image::~Image() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

Image* Image::FromFile(const WCHAR* fileName, BOOL icm) { return new Image(fileName, icm); }

// Takes over the caller's reference and drops the one held before, so the caller must not destroy
// the surface afterwards. A null surface becomes the OutOfMemory state.
void Image::Adopt(cairo_surface_t* surface, PixelFormat format) {
  if (m_surface) cairo_surface_destroy(m_surface);
  m_surface = surface;
  m_format = format;
  m_status = surface ? Ok : OutOfMemory;
}

// A metafile's surface is not an image surface and has no pixel size to ask for, so it reports 0.
// Graphics::DrawImage relies on that to refuse metafiles.
UINT Image::GetWidth() const {
  return m_surface && m_type == ImageTypeBitmap ? static_cast<UINT>(cairo_image_surface_get_width(m_surface)) : 0;
}
UINT Image::GetHeight() const {
  return m_surface && m_type == ImageTypeBitmap ? static_cast<UINT>(cairo_image_surface_get_height(m_surface)) : 0;
}

// Encodes into memory first, so an unknown encoder or a failed encode returns before the file is
// touched.
Status Image::Save(const WCHAR* fileName, const CLSID* encoder, const EncoderParameters* parameters) {
  if (fileName == nullptr || encoder == nullptr) return InvalidParameter;
  if (m_surface == nullptr || m_type != ImageTypeBitmap) return WrongState;
  std::vector<BYTE> bytes;
  if (SameId(*encoder, kBmpEncoder)) {
    EncodeBmp(m_surface, bytes);
  } else if (SameId(*encoder, kJpegEncoder)) {
    int quality = 75;
    if (parameters != nullptr)
      for (UINT i = 0; i < parameters->Count; ++i) {
        const EncoderParameter& p = parameters->Parameter[i];
        // Parameters other than the quality are passed over. A quality of the wrong type or above
        // 100 fails the save and is not clamped.
        if (!SameId(p.Guid, EncoderQuality)) continue;
        if (p.NumberOfValues != 1 || p.Type != EncoderParameterValueTypeLong || p.Value == nullptr)
          return InvalidParameter;
        const ULONG q = *static_cast<const ULONG*>(p.Value);
        if (q > 100) return InvalidParameter;
        quality = static_cast<int>(q);
      }
    if (!EncodeJpeg(m_surface, quality, bytes)) return GenericError;
  } else if (SameId(*encoder, kPngEncoder)) {
    if (cairo_surface_write_to_png_stream(m_surface, PngWrite, &bytes) != CAIRO_STATUS_SUCCESS) return GenericError;
  } else {
    return FileNotFound;  // no such encoder
  }
  return WriteFileReplacing(WidePath(fileName), bytes) ? Ok : Win32Error;
}

Status Image::RotateFlip(RotateFlipType type) {
  if (m_surface == nullptr || m_type != ImageTypeBitmap) return WrongState;
  // The low two bits count the turns, and bit 2 asks for a horizontal flip after them: type 5 is
  // one turn and then a flip. An odd number of turns swaps width and height.
  const int rotate = static_cast<int>(type) & 3;  // quarter turns clockwise
  const bool flipX = (static_cast<int>(type) & 4) != 0;
  const int w = cairo_image_surface_get_width(m_surface), h = cairo_image_surface_get_height(m_surface);
  const int nw = rotate % 2 ? h : w, nh = rotate % 2 ? w : h;
  cairo_surface_t* out = NewSurface(nw, nh);
  if (out == nullptr) return OutOfMemory;
  cairo_surface_flush(m_surface);
  cairo_surface_flush(out);
  for (int y = 0; y < nh; ++y) {
    std::uint32_t* row = ImageRow(out, y);
    for (int x = 0; x < nw; ++x) {
      // The source pixel of (x, y): undo the flip, then the rotation.
      const int fx = flipX ? nw - 1 - x : x;
      int sx = fx, sy = y;
      switch (rotate) {
        // For one turn of a picture 4 wide and 3 high the result is 3 by 4, and its top right
        // pixel (2, 0) comes from source (0, 0), the old top left.
        case 1: sx = y, sy = h - 1 - fx; break;
        case 2: sx = w - 1 - fx, sy = h - 1 - y; break;
        case 3: sx = w - 1 - y, sy = fx; break;
        default: break;
      }
      row[x] = ImageRow(m_surface, sy)[sx];
    }
  }
  cairo_surface_mark_dirty(out);
  // Releases the old surface, so it has to come after the last read from it.
  Adopt(out, m_format);
  return Ok;
}

Image* Image::GetThumbnailImage(UINT width, UINT height) {
  if (m_surface == nullptr || width == 0 || height == 0) return nullptr;
  auto* thumb = new Bitmap(static_cast<INT>(width), static_cast<INT>(height));
  // A size that NewSurface refuses leaves the new bitmap without a surface, and the caller gets
  // null. A thumbnail that is returned belongs to the caller.
  if (thumb->m_surface == nullptr) {
    delete thumb;
    return nullptr;
  }
  cairo_t* cr = cairo_create(thumb->m_surface);
  cairo_scale(cr, static_cast<double>(width) / GetWidth(), static_cast<double>(height) / GetHeight());
  cairo_set_source_surface(cr, m_surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_destroy(cr);
  return thumb;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  cairo_surface_t* s = NewSurface(width, height);
  if (s == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  // Formats without alpha start opaque black, as GDI+ makes them.
  if (format == PixelFormat24bppRGB || format == PixelFormat32bppRGB) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  Adopt(s, format);
}

Bitmap::Bitmap(const WCHAR* fileName, BOOL) {
  std::vector<BYTE> bytes;
  if (fileName == nullptr || !ReadWholeFile(WidePath(fileName), bytes)) {
    m_status = fileName == nullptr ? InvalidParameter : FileNotFound;
    return;
  }
  cairo_surface_t* s = Decode(bytes.data(), bytes.size());
  if (s == nullptr) m_status = UnknownImageFormat;
  else Adopt(s, PixelFormat32bppARGB);
}

Bitmap::Bitmap(HBITMAP handle, HPALETTE) {
  CBitmap* source = CBitmap::FromHandle(handle);
  cairo_surface_t* from = source ? source->GetSurface() : nullptr;
  if (from == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  cairo_surface_t* s =
      NewSurface(cairo_image_surface_get_width(from), cairo_image_surface_get_height(from));
  if (s == nullptr) {
    m_status = OutOfMemory;
    return;
  }
  cairo_t* cr = cairo_create(s);
  // Black goes underneath first, so a source with transparent pixels still ends up opaque, as the
  // format given to Adopt says.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  Adopt(s, PixelFormat32bppRGB);
}

Bitmap* Bitmap::FromFile(const WCHAR* fileName, BOOL icm) { return new Bitmap(fileName, icm); }
Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, HPALETTE palette) { return new Bitmap(bitmap, palette); }

Bitmap* Bitmap::FromMemory(const void* bytes, std::size_t size) {
  // An object comes back in any case and belongs to the caller; a failed decode shows only in its
  // status.
  auto* b = new Bitmap();
  cairo_surface_t* s = Decode(static_cast<const BYTE*>(bytes), size);
  if (s == nullptr) b->m_status = UnknownImageFormat;
  else b->Adopt(s, PixelFormat32bppARGB);
  return b;
}

Bitmap* Bitmap::FromResource(HINSTANCE module, const WCHAR* name) {
  const std::string narrow = WideToUtf8(name);
  // Without a module, AfxFindResourceHandle looks for one that has the resource.
  HINSTANCE from = module != nullptr ? module : AfxFindResourceHandle(narrow.c_str(), RT_BITMAP);
  HRSRC resource = from != nullptr ? FindResource(from, narrow.c_str(), RT_BITMAP) : nullptr;
  if (resource == nullptr) {
    auto* b = new Bitmap();
    b->m_status = InvalidParameter;
    return b;
  }
  const void* bytes = LockResource(LoadResource(from, resource));
  return FromMemory(bytes, SizeofResource(from, resource));
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
  if (color == nullptr || m_surface == nullptr) return InvalidParameter;
  if (x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight())) return InvalidParameter;
  cairo_surface_flush(m_surface);
  // The colour is returned with straight alpha, so a half-transparent pixel can differ by a step
  // from what SetPixel was given: 200 at alpha 128 reads back as 199.
  color->SetValue(Unpremultiply(ImageRow(m_surface, y)[x]));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (m_surface == nullptr) return InvalidParameter;
  if (x < 0 || y < 0 || x >= static_cast<INT>(GetWidth()) || y >= static_cast<INT>(GetHeight())) return InvalidParameter;
  cairo_surface_flush(m_surface);
  ARGB v = color.GetValue();
  // Formats without alpha stay opaque, whatever alpha the caller's colour has.
  if (m_format == PixelFormat24bppRGB || m_format == PixelFormat32bppRGB) v |= 0xFF000000u;
  ImageRow(m_surface, y)[x] = Premultiply(v);
  cairo_surface_mark_dirty(m_surface);
  return Ok;
}

// Gives the caller a copy of the rectangle with straight alpha, not the surface's own memory.
// Changes reach the picture only through UnlockBits, and drawing done in between does not show in
// the copy. There can be one lock at a time.
Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
  if (data == nullptr || m_surface == nullptr) return InvalidParameter;
  if (m_locked) return WrongState;
  if (format != PixelFormat24bppRGB && format != PixelFormat32bppARGB && format != PixelFormat32bppRGB)
    return InvalidParameter;
  const Rect r = rect ? *rect : Rect(0, 0, static_cast<INT>(GetWidth()), static_cast<INT>(GetHeight()));
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X + r.Width > static_cast<INT>(GetWidth()) ||
      r.Y + r.Height > static_cast<INT>(GetHeight()))
    return InvalidParameter;
  const int bpp = BytesPerPixel(format);
  // Rows are padded to 4 bytes: 5 pixels of 3 bytes take 16.
  const int stride = ((r.Width * bpp + 3) / 4) * 4;
  m_lock.rect = r;
  m_lock.flags = flags;
  m_lock.format = format;
  m_lock.buffer.assign(static_cast<std::size_t>(stride) * r.Height, 0);
  cairo_surface_flush(m_surface);
  for (int y = 0; y < r.Height; ++y) {
    const std::uint32_t* row = ImageRow(m_surface, r.Y + y);
    BYTE* dst = m_lock.buffer.data() + static_cast<std::size_t>(stride) * y;
    for (int x = 0; x < r.Width; ++x) {
      const std::uint32_t v = Unpremultiply(row[r.X + x]);
      dst[bpp * x] = static_cast<BYTE>(v), dst[bpp * x + 1] = static_cast<BYTE>(v >> 8), dst[bpp * x + 2] = static_cast<BYTE>(v >> 16);
      if (bpp == 4) dst[4 * x + 3] = format == PixelFormat32bppRGB ? 0xFF : static_cast<BYTE>(v >> 24);
    }
  }
  data->Width = static_cast<UINT>(r.Width);
  data->Height = static_cast<UINT>(r.Height);
  data->Stride = stride;
  data->PixelFormat = format;
  data->Scan0 = m_lock.buffer.data();
  data->Reserved = 0;
  m_locked = true;
  return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data) {
  // Scan0 ties the data to this bitmap's buffer, so a BitmapData from another bitmap is refused.
  if (!m_locked || data == nullptr || data->Scan0 != m_lock.buffer.data()) return WrongState;
  // Without the write flag the buffer is just dropped, and changes made in it are lost.
  if (m_lock.flags & ImageLockModeWrite) {
    const Rect& r = m_lock.rect;
    const int bpp = BytesPerPixel(m_lock.format);
    const int stride = data->Stride;
    for (int y = 0; y < r.Height; ++y) {
      std::uint32_t* row = ImageRow(m_surface, r.Y + y);
      const BYTE* src = m_lock.buffer.data() + static_cast<std::size_t>(stride) * y;
      for (int x = 0; x < r.Width; ++x) {
        // Only 32bppARGB brings alpha back; the fourth byte of 32bppRGB is ignored and the pixel
        // becomes opaque.
        const std::uint32_t a = bpp == 4 && m_lock.format == PixelFormat32bppARGB ? src[4 * x + 3] : 0xFF;
        row[r.X + x] = Premultiply((a << 24) | (src[bpp * x + 2] << 16) | (src[bpp * x + 1] << 8) | src[bpp * x]);
      }
    }
    cairo_surface_mark_dirty(m_surface);
  }
  m_lock.buffer.clear();
  m_locked = false;
  return Ok;
}

Bitmap* Bitmap::Clone(const Rect& r, PixelFormat format) const {
  auto* copy = new Bitmap(r.Width, r.Height, format);
  if (copy->m_surface == nullptr || m_surface == nullptr || r.X < 0 || r.Y < 0 ||
      r.X + r.Width > static_cast<INT>(GetWidth()) || r.Y + r.Height > static_cast<INT>(GetHeight())) {
    copy->m_status = InvalidParameter;
    return copy;
  }
  cairo_t* cr = cairo_create(copy->m_surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The bitmap is shifted so that its pixel (r.X, r.Y) lands at (0, 0) of the copy.
  cairo_set_source_surface(cr, m_surface, -r.X, -r.Y);
  cairo_paint(cr);
  cairo_destroy(cr);
  return copy;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap) const {
  if (bitmap == nullptr || m_surface == nullptr) return InvalidParameter;
  const int w = static_cast<int>(GetWidth()), h = static_cast<int>(GetHeight());
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  cairo_surface_flush(m_surface);
  const std::uint32_t bg = background.GetValue();
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = ImageRow(m_surface, y);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x], a = p >> 24;
      auto over = [&](int shift) {
        // The pixel is already multiplied by its alpha, so only the background is scaled, by 255 -
        // a: 64 at alpha 128 over a background of 255 gives 64 + 127 = 191.
        return std::min<std::uint32_t>(255, ((p >> shift) & 0xFF) + (((bg >> shift) & 0xFF) * (255 - a) + 127) / 255);
      };
      pixels[static_cast<std::size_t>(y) * w + x] = (over(16) << 16) | (over(8) << 8) | over(0);
    }
  }
  // Detach passes the handle on to the caller; otherwise made would delete the bitmap at the end
  // of this method.
  CBitmap made;
  if (!made.CreateBitmap(w, h, 1, 32, pixels.data())) return GenericError;
  *bitmap = made.Detach();
  return Ok;
}

Bitmap::Bitmap(INT width, INT height, Graphics*) : Bitmap(width, height, PixelFormat32bppARGB) {}

namespace {

// Pixels per unit at 96 dpi: 50.8 millimetres are 2 inches and give 192 pixels. Units not listed
// count as pixels.
double MetafileUnitScale(MetafileFrameUnit unit) {
  switch (unit) {
    case MetafileFrameUnitPoint: return 96.0 / 72;
    case MetafileFrameUnitInch: return 96.0;
    case MetafileFrameUnitDocument: return 96.0 / 300;
    case MetafileFrameUnitMillimeter: return 96.0 / 25.4;
    case MetafileFrameUnitGdi: return 96.0 / 2540;  // hundredths of a millimetre
    default: return 1;
  }
}

// The reference context's size in pixels; 100 x 100 without one.
void MetafileReferenceSize(HDC dc, double& width, double& height) {
  width = height = 100;
  if (CDC* target = CDC::FromHandle(dc)) {
    width = std::max(1, target->GetDeviceCaps(HORZRES));
    height = std::max(1, target->GetDeviceCaps(VERTRES));
  }
}

cairo_status_t MetafileWrite(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Metafile::Metafile(const WCHAR* fileName, HDC dc, const RectF& frame, MetafileFrameUnit unit, EmfType, const WCHAR*) {
  double w = frame.Width * MetafileUnitScale(unit), h = frame.Height * MetafileUnitScale(unit);
  // Written as a negation, the test also catches NaN. One bad side drops the whole frame in favour
  // of the reference size.
  if (!(w > 0) || !(h > 0)) MetafileReferenceSize(dc, w, h);
  Start(WidePath(fileName), w, h);
}

Metafile::Metafile(const WCHAR* fileName, HDC dc, EmfType, const WCHAR*) {
  double w, h;
  MetafileReferenceSize(dc, w, h);
  Start(WidePath(fileName), w, h);
}

Metafile::Metafile(HDC dc, EmfType, const WCHAR*) {
  double w, h;
  MetafileReferenceSize(dc, w, h);
  Start(std::string(), w, h);
}

Metafile::Metafile(HDC dc, const RectF& frame, MetafileFrameUnit unit, EmfType, const WCHAR*) {
  double w = frame.Width * MetafileUnitScale(unit), h = frame.Height * MetafileUnitScale(unit);
  if (!(w > 0) || !(h > 0)) MetafileReferenceSize(dc, w, h);
  Start(std::string(), w, h);
}

// The path decides where the drawing goes: an empty one collects SVG in m_bytes, a name ending in
// .svg, in capitals or not, makes an SVG file, and other names make an EMF.
void Metafile::Start(const std::string& path, double width, double height) {
  m_type = ImageTypeMetafile;
  m_width = std::max(1.0, width);
  m_height = std::max(1.0, height);
  m_path = path;
  std::string tail = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!path.empty() && tail != ".svg") {
    // The drawing goes to the EMF; the recording surface only keeps the
    // graphics' state.
    m_emf = std::make_unique<ozemf::EmfWriter>();
    if (!m_emf->Open(path, static_cast<int>(std::lround(m_width)), static_cast<int>(std::lround(m_height))))
      m_status = Win32Error;
    cairo_rectangle_t extents = {0, 0, m_width, m_height};
    m_surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    return;
  }
  // The stream keeps the address of m_bytes, which must stay in place until the surface is
  // finished.
  m_surface = path.empty() ? cairo_svg_surface_create_for_stream(MetafileWrite, &m_bytes, m_width, m_height)
                           : cairo_svg_surface_create(path.c_str(), m_width, m_height);
  // Pixels, so the picture keeps its size in every viewer.
  cairo_svg_surface_set_document_unit(m_surface, CAIRO_SVG_UNIT_PX);
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) m_status = Win32Error;
}

Status Metafile::Finish() {
  // The file is closed once, and later calls, the destructor's included, return the first result.
  if (m_finished) return m_finishStatus;
  m_finished = true;
  m_finishStatus = m_status;
  if (m_emf) {
    if (!m_emf->Close()) m_finishStatus = Win32Error;
  } else if (m_surface != nullptr && !m_path.empty()) {
    // An SVG surface writes out its remaining data when it is finished, so some errors show only
    // in the status after this call.
    cairo_surface_finish(m_surface);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) m_finishStatus = Win32Error;
  }
  return m_finishStatus;
}

Metafile::~Metafile() {
  // Finishing a surface in memory sends its last data through MetafileWrite, so it has to happen
  // while m_bytes still exists and cannot wait until ~Image drops the surface.
  if (!m_path.empty()) Finish();
  else if (m_surface) cairo_surface_finish(m_surface);
}

// Ends the recording and hands the SVG text over in a movable global block, which
// DeleteEnhMetaFile frees. It works once, and only for metafiles in memory: the surface is gone
// afterwards, so a second call returns null.
HENHMETAFILE Metafile::GetHENHMETAFILE() {
  if (!m_path.empty() || m_surface == nullptr) return nullptr;
  // m_bytes is complete only once the surface is finished, so this has to come before the copy.
  cairo_surface_finish(m_surface);
  cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  m_status = WrongState;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, m_bytes.size());
  if (block == nullptr) return nullptr;
  std::memcpy(GlobalLock(block), m_bytes.data(), m_bytes.size());
  GlobalUnlock(block);
  return reinterpret_cast<HENHMETAFILE>(block);
}

}  // namespace Gdiplus

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (metafile == nullptr) return FALSE;
  // The handle is the global block from GetHENHMETAFILE, and GlobalFree returns null on success.
  return GlobalFree(reinterpret_cast<HGLOBAL>(metafile)) == nullptr ? TRUE : FALSE;
}

namespace Gdiplus {

CachedBitmap::CachedBitmap(Bitmap* bitmap, Graphics*) {
  if (bitmap == nullptr || bitmap->Surface() == nullptr) {
    m_status = InvalidParameter;
    return;
  }
  cairo_surface_t* from = bitmap->Surface();
  // Makes its own copy of the pixels, so later changes to the bitmap do not show in it.
  m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(from),
                                         cairo_image_surface_get_height(from));
  cairo_t* cr = cairo_create(m_surface);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
}

CachedBitmap::~CachedBitmap() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

}  // namespace Gdiplus
