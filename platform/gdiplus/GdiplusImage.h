#pragma once
// GDI+ images over Cairo image surfaces: bitmaps from files, memory,
// resources and GDI bitmaps; saved through the BMP, JPEG (libjpeg, with
// the quality parameter) and PNG encoders; pixel access, rotation and
// flips. Metafiles are recorded as SVG (a name ending in ".emf" is written
// with ".svg" in its place).
#include <memory>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/win/Module.h"

typedef struct _cairo_surface cairo_surface_t;
struct HPALETTE__;
typedef HPALETTE__* HPALETTE;
// An enhanced metafile's handle: here a global block of its SVG bytes,
// which the clipboard takes as CF_ENHMETAFILE.
struct HENHMETAFILE__;
typedef HENHMETAFILE__* HENHMETAFILE;
// Frees a handle GetHENHMETAFILE gave (not one the clipboard took).
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);

namespace ozemf {
class EmfWriter;
}

namespace Gdiplus {

struct ImageCodecInfo {
  CLSID Clsid;
  GUID FormatID;
  const WCHAR* CodecName;
  const WCHAR* DllName;
  const WCHAR* FormatDescription;
  const WCHAR* FilenameExtension;
  const WCHAR* MimeType;
  DWORD Flags;
  DWORD Version;
  DWORD SigCount;
  DWORD SigSize;
  const BYTE* SigPattern;
  const BYTE* SigMask;
};

struct EncoderParameter {
  GUID Guid;
  ULONG NumberOfValues;
  ULONG Type;
  void* Value;
};
struct EncoderParameters {
  UINT Count;
  EncoderParameter Parameter[1];
};
extern const GUID EncoderQuality;

// The encoders: BMP, JPEG, PNG, in that order.
Status GetImageEncodersSize(UINT* count, UINT* size);
Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  Gdiplus::PixelFormat PixelFormat;
  void* Scan0;
  UINT_PTR Reserved;
};

class Image {
public:
  explicit Image(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  static Image* FromFile(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);

  UINT GetWidth() const;
  UINT GetHeight() const;
  PixelFormat GetPixelFormat() const { return m_format; }
  ImageType GetType() const { return m_type; }
  Status GetLastStatus() const { return m_status; }
  // Writes the picture through encoder (from GetImageEncoders); the JPEG
  // encoder takes EncoderQuality (0..100, default 75). The file is written
  // beside and renamed into place: a failed save keeps an older file.
  Status Save(const WCHAR* fileName, const CLSID* encoder, const EncoderParameters* parameters = nullptr);
  Status RotateFlip(RotateFlipType type);
  Image* GetThumbnailImage(UINT width, UINT height);

  // The image surface (ARGB32, premultiplied) of a bitmap; null for a
  // metafile.
  cairo_surface_t* Surface() const { return m_surface; }

protected:
  Image() = default;
  void Adopt(cairo_surface_t* surface, PixelFormat format);
  cairo_surface_t* m_surface = nullptr;
  PixelFormat m_format = PixelFormat32bppARGB;
  ImageType m_type = ImageTypeBitmap;
  Status m_status = Ok;
  friend class Graphics;
};

class Graphics;
class Bitmap : public Image {
public:
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  // A bitmap for drawing that is shown on target: 32-bit ARGB.
  Bitmap(INT width, INT height, Graphics* target);
  explicit Bitmap(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);
  // A copy of a GDI bitmap's picture.
  Bitmap(HBITMAP bitmap, HPALETTE palette);
  static Bitmap* FromFile(const WCHAR* fileName, BOOL useEmbeddedColorManagement = FALSE);
  static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette);
  // A picture in memory (BMP, JPEG or PNG bytes, told by their signature):
  // what the platform reads through a memory stream.
  static Bitmap* FromMemory(const void* bytes, std::size_t size);
  // A picture resource (its bytes, from AfxFindResourceHandle's module).
  static Bitmap* FromResource(HINSTANCE module, const WCHAR* name);

  Status GetPixel(INT x, INT y, Color* color) const;
  Status SetPixel(INT x, INT y, const Color& color);
  // rect's pixels in format (24bppRGB: B, G, R; 32bppARGB: B, G, R, A not
  // premultiplied), written back at UnlockBits when locked for writing.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
  Status UnlockBits(BitmapData* data);
  // A new bitmap with a copy of rect.
  Bitmap* Clone(const Rect& rect, PixelFormat format) const;
  // A GDI bitmap of the picture over background (the caller deletes it).
  Status GetHBITMAP(const Color& background, HBITMAP* bitmap) const;

protected:
  Bitmap() = default;

private:
  struct Lock {
    Rect rect;
    UINT flags = 0;
    PixelFormat format = 0;
    std::vector<BYTE> buffer;
  };
  Lock m_lock;
  bool m_locked = false;
};

enum EmfType { EmfTypeEmfOnly = 3, EmfTypeEmfPlusOnly = 4, EmfTypeEmfPlusDual = 5 };
enum MetafileFrameUnit {
  MetafileFrameUnitPixel = 2,
  MetafileFrameUnitPoint = 3,
  MetafileFrameUnitInch = 4,
  MetafileFrameUnitDocument = 5,
  MetafileFrameUnitMillimeter = 6,
  MetafileFrameUnitGdi = 7,
};

// A picture recorded as drawing commands, of frame's size in pixels
// (MetafileFrameUnitPixel; other units are turned into pixels at 96 per
// inch; an empty frame takes the reference context's size). A file is a
// plain enhanced metafile (EMF records only, through libEMF: lines, fills,
// texts; clips and pictures are not recorded), whatever its name, except
// that a name ending in ".svg" (any case) is written as SVG. The file is complete
// at Finish or when the metafile goes. Without a file name the recording
// is SVG in memory, for GetHENHMETAFILE.
class Metafile : public Image {
public:
  Metafile(const WCHAR* fileName, HDC referenceDc, const RectF& frame, MetafileFrameUnit unit = MetafileFrameUnitGdi,
           EmfType type = EmfTypeEmfPlusDual, const WCHAR* description = nullptr);
  // A file, the frame the reference context's size.
  Metafile(const WCHAR* fileName, HDC referenceDc, EmfType type, const WCHAR* description = nullptr);
  // In memory, the frame the reference context's size.
  Metafile(HDC referenceDc, EmfType type = EmfTypeEmfPlusDual, const WCHAR* description = nullptr);
  Metafile(HDC referenceDc, const RectF& frame, MetafileFrameUnit unit = MetafileFrameUnitGdi,
           EmfType type = EmfTypeEmfPlusDual, const WCHAR* description = nullptr);
  ~Metafile() override;
  // Ends the recording of a file: Ok when the whole file was written
  // (Win32Error, and no file left, otherwise). Graphics on the metafile
  // must be gone. Later calls answer the same.
  Status Finish();
  // The EMF being written (null for SVG and in memory).
  ozemf::EmfWriter* Emf() const { return m_emf.get(); }
  // Ends the recording and hands out its handle (the caller frees it with
  // DeleteEnhMetaFile or gives it to the clipboard); the metafile is
  // spent then. Null when it holds nothing (a file metafile, or spent).
  HENHMETAFILE GetHENHMETAFILE();
  const std::string& Bytes() const { return m_bytes; }
  const std::string& FilePath() const { return m_path; }
  double FrameWidth() const { return m_width; }
  double FrameHeight() const { return m_height; }

private:
  void Start(const std::string& path, double width, double height);
  std::unique_ptr<ozemf::EmfWriter> m_emf;
  bool m_finished = false;
  Status m_finishStatus = Ok;
  std::string m_path;
  std::string m_bytes;
  double m_width = 0, m_height = 0;
};

// A bitmap prepared for drawing on one graphics: here a copy.
class Graphics;
class CachedBitmap {
public:
  CachedBitmap(Bitmap* bitmap, Graphics* graphics);
  ~CachedBitmap();
  CachedBitmap(const CachedBitmap&) = delete;
  CachedBitmap& operator=(const CachedBitmap&) = delete;
  Status GetLastStatus() const { return m_status; }
  cairo_surface_t* Surface() const { return m_surface; }

private:
  cairo_surface_t* m_surface = nullptr;
  Status m_status = Ok;
};

// The path of a wide file name, "\" as "/".
std::string WidePath(const WCHAR* name);

}  // namespace Gdiplus
