/*
 * Decodes a JPEG through libjpeg from a C++ stream into 32-bit pixels and a GDI bitmap. Both
 * loading constructors end in ReadJpeg, which plugs the stream callbacks and an error manager into
 * the library, has it produce RGB rows and hands them to CreateDIB. The unpacked pixels are kept
 * beside the bitmap handle so that a copy can build a handle of its own. Fatal library errors come
 * back by longjmp and become the message text; warnings are appended to that same text.
 */
#include "winframework/images/OvJpeg.h"

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <istream>
#include <sstream>
#include <string>

#include "platform/win/ModuleResources.h"
#include "platform/window/GdiObjects.h"

namespace {

constexpr std::size_t kBufferSize = 1024;
const JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

// The manager must stay the first member: libjpeg hands back only a pointer to it, and the
// callbacks cast that pointer to the whole struct. ErrorManager below depends on the same layout.
struct StreamSource {
  jpeg_source_mgr manager;
  std::istream* stream;
  JOCTET buffer[kBufferSize];
};

// Rewinds to the start, so the image must begin at position 0 of the stream. The state is cleared
// first because a seek on a failed stream does nothing. An empty buffer makes the library call
// FillInput for its first byte.
void InitSource(j_decompress_ptr info) {
  auto* src = reinterpret_cast<StreamSource*>(info->src);
  src->stream->clear();
  src->stream->seekg(0);
  src->manager.next_input_byte = src->buffer;
  src->manager.bytes_in_buffer = 0;
}

boolean FillInput(j_decompress_ptr info) {
  auto* src = reinterpret_cast<StreamSource*>(info->src);
  src->stream->read(reinterpret_cast<char*>(src->buffer), kBufferSize);
  const std::streamsize got = src->stream->gcount();
  if (got <= 0) {
    // A truncated file ends the image instead of waiting for more.
    WARNMS(info, JWRN_JPEG_EOF);
    src->manager.next_input_byte = kFakeEnd;
    src->manager.bytes_in_buffer = 2;
    return TRUE;
  }
  src->manager.next_input_byte = src->buffer;
  src->manager.bytes_in_buffer = static_cast<std::size_t>(got);
  return TRUE;
}

// Skips may reach past the buffer: with 1024 bytes buffered, a skip of 1500 uses up those, refills
// and drops 476 more. A count of zero or less does nothing.
void SkipInput(j_decompress_ptr info, long count) {
  auto* src = reinterpret_cast<StreamSource*>(info->src);
  while (count > 0) {
    if (src->manager.bytes_in_buffer == 0) FillInput(info);
    const long here = std::min<long>(count, static_cast<long>(src->manager.bytes_in_buffer));
    src->manager.next_input_byte += here;
    src->manager.bytes_in_buffer -= static_cast<std::size_t>(here);
    count -= here;
  }
}

void TermSource(j_decompress_ptr) {}

struct ErrorManager {
  jpeg_error_mgr manager;
  // Filled by setjmp in ReadJpeg and usable only while that call is still running.
  std::jmp_buf back;
  OvJpeg* owner;
  char last[JMSG_LENGTH_MAX];
};

// libjpeg requires that this handler does not return, so it jumps back into ReadJpeg after saving
// the text there.
void OnFatal(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, err->last);
  std::longjmp(err->back, 1);
}

void OnMessage(j_common_ptr info, int level) {
  // Warnings always, trace messages only when the library asks for them.
  if (level > info->err->trace_level) return;
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  err->owner->AddDecompressMessage(text);
}

}  // namespace

OvJpeg::OvJpeg(std::istream& stream) { ReadJpeg(&stream); }

OvJpeg::OvJpeg(UINT resourceId) {
  HMODULE module = AfxGetResourceHandle();
  HRSRC resource = FindResource(module, MAKEINTRESOURCE(resourceId), RT_RCDATA);
  if (!resource) {
    m_message = "OvJpeg: Resource could not be found!";
    return;
  }
  HGLOBAL loaded = LoadResource(module, resource);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) {
    m_message = "OvJpeg: Resource could not be loaded!";
    return;
  }
  // The string stream works on a copy of the resource bytes, with the length taken from the
  // resource since JPEG data may contain zero bytes.
  std::istringstream stream(std::string(static_cast<const char*>(data), SizeofResource(module, resource)));
  ReadJpeg(&stream);
}

OvJpeg::OvJpeg(const OvJpeg& other)
    : m_message(other.m_message), m_width(other.m_width), m_height(other.m_height), m_pixels(other.m_pixels) {
  if (other.m_bitmap) MakeBitmap();
}

// Without the self-assignment test the object would delete its own bitmap and then find no handle
// to rebuild from.
OvJpeg& OvJpeg::operator=(const OvJpeg& other) {
  if (this == &other) return *this;
  if (m_bitmap) ::DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  m_message = other.m_message;
  m_width = other.m_width;
  m_height = other.m_height;
  m_pixels = other.m_pixels;
  if (other.m_bitmap) MakeBitmap();
  return *this;
}

OvJpeg::~OvJpeg() {
  if (m_bitmap) ::DeleteObject(m_bitmap);
}

void OvJpeg::AddDecompressMessage(const char* text) {
  if (!m_message.IsEmpty()) m_message += "\n";
  m_message += text ? text : "";
}

void OvJpeg::ReadJpeg(std::istream* stream) {
  m_message.Empty();
  jpeg_decompress_struct info;
  ErrorManager err;
  info.err = jpeg_std_error(&err.manager);
  err.manager.error_exit = OnFatal;
  err.manager.emit_message = OnMessage;
  err.owner = this;
  StreamSource source;
  source.stream = stream;
  source.manager.init_source = InitSource;
  source.manager.fill_input_buffer = FillInput;
  source.manager.skip_input_data = SkipInput;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = TermSource;
  // Everything the jump may cross lives outside the guarded block.
  std::vector<unsigned char> bits;
  std::vector<JSAMPROW> rows;
  jpeg_create_decompress(&info);
  if (setjmp(err.back) == 0) {
    info.src = &source.manager;
    jpeg_read_header(&info, TRUE);
    // Set between reading the header, which chooses default output settings, and starting the
    // decoder, which fixes them.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width), height = static_cast<int>(info.output_height);
    // Rows are padded to 4 bytes: a width of 5 needs 15 bytes and gets 16.
    const int stride = RowStride(width);
    bits.assign(static_cast<std::size_t>(stride) * height, 0);
    rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = &bits[static_cast<std::size_t>(y) * stride];
    while (info.output_scanline < info.output_height)
      jpeg_read_scanlines(&info, &rows[info.output_scanline], info.output_height - info.output_scanline);
    // Turns RGB into BGR in place, the byte order CreateDIB expects.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) std::swap(rows[y][x * 3], rows[y][x * 3 + 2]);
    CreateDIB(bits.data(), width, height);
    jpeg_finish_decompress(&info);
  } else {
    // The fatal text replaces any warnings gathered before it.
    m_message = err.last;
  }
  jpeg_destroy_decompress(&info);
}

void OvJpeg::CreateDIB(unsigned char* bits, int width, int height) {
  const int stride = RowStride(width);
  m_width = width;
  m_height = height;
  // Blue lands in the low byte: the bytes 56 34 12 (hex) become 0x00123456. The row padding is
  // dropped here.
  m_pixels.assign(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bits + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width; ++x)
      m_pixels[static_cast<std::size_t>(y) * width + x] = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
  }
  if (m_bitmap) ::DeleteObject(m_bitmap);
  m_bitmap = nullptr;
  MakeBitmap();
}

// Callers make sure m_bitmap is null beforehand, since a handle still held would be overwritten
// and lost. Detach keeps the local CBitmap from deleting the handle when it goes out of scope.
void OvJpeg::MakeBitmap() {
  CBitmap bitmap;
  if (m_width > 0 && m_height > 0 && bitmap.CreateBitmap(m_width, m_height, 1, 32, m_pixels.data()))
    m_bitmap = bitmap.Detach();
}
