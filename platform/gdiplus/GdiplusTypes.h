/*
 * Defines the GDI+ vocabulary that callers compile against: status codes, enumerations, a packed
 * colour, small geometry structs and an affine matrix. Failures come back as a Status and results
 * travel through pointer arguments, so a caller has to test the return value before it uses a
 * result. The matrix takes and returns REAL but calculates in double. A program calls
 * GdiplusStartup, keeps the token it receives and gives it back through GdiplusShutdown.
 */
#pragma once
// GDI+ over Cairo: the value types, enumerations and start-up. Only what
// the program's gauge, picture files and 2D plot view call. No Cairo header
// is seen through these headers.
#include <cstdint>

#include "platform/win/Guid.h"
#include "platform/window/WinDefs.h"

typedef wchar_t WCHAR;
typedef GUID CLSID;
typedef std::uintptr_t ULONG_PTR;

namespace Gdiplus {

typedef float REAL;
typedef int INT;
typedef unsigned int UINT;
typedef std::uint32_t ARGB;
typedef int PixelFormat;
typedef unsigned int GraphicsContainer;
typedef unsigned int GraphicsState;

enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
};

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};
enum InterpolationMode {
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};
enum PixelOffsetMode { PixelOffsetModeDefault = 0, PixelOffsetModeHighSpeed = 1, PixelOffsetModeHighQuality = 2, PixelOffsetModeNone = 3, PixelOffsetModeHalf = 4 };
enum TextRenderingHint {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1 };
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4 };
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
// The styles are bits that can be combined: bold 1 and italic 2 make 3, and underline adds 4.
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3, FontStyleUnderline = 4, FontStyleStrikeout = 8 };
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Turns and flips give eight distinct results, so the later names are aliases of the first eight
// values. A half turn followed by a vertical flip equals a horizontal flip, hence Rotate180FlipY
// is 4. A switch cannot have separate cases for two names of one value.
enum RotateFlipType {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
  RotateNoneFlipY = Rotate180FlipX,
  Rotate90FlipY = Rotate270FlipX,
  Rotate180FlipY = RotateNoneFlipX,
  Rotate270FlipY = Rotate90FlipX,
  RotateNoneFlipXY = Rotate180FlipNone,
};
// Bit flags: reading and writing together is 1 | 2 = 3, which C++ gives the type int, not
// ImageLockMode.
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };
enum EncoderParameterValueType { EncoderParameterValueTypeByte = 1, EncoderParameterValueTypeLong = 4 };
enum ImageType { ImageTypeUnknown = 0, ImageTypeBitmap = 1, ImageTypeMetafile = 2 };

// The second lowest byte of each format is its bits per pixel: 0x18 is 24 here and 0x20 is 32 in
// the next three.
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// A colour packed as 0xAARRGGBB in one 32-bit value; a default one is opaque black.
class Color {
public:
  Color() = default;
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  // Alpha comes first here, while the three-argument form sets it to 255.
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  // Also lets the enumerators below serve as colours, since Color::Red converts to ARGB.
  Color(ARGB argb) : m_argb(argb) {}  // NOLINT: GDI+ converts implicitly
  ARGB GetValue() const { return m_argb; }
  void SetValue(ARGB argb) { m_argb = argb; }
  // The cast to BYTE keeps the low eight bits after the shift, so no mask is needed: for
  // 0xFF008000, GetG shifts to 0x00FF0080 and returns 0x80.
  BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(m_argb); }
  // COLORREF has red in its low byte and no alpha, so the channels are passed one by one. A colour
  // sent through ToCOLORREF and SetFromCOLORREF comes back opaque.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
  void SetFromCOLORREF(COLORREF c) { m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c)); }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    // Widened before the shift, because a BYTE is promoted to int and an alpha of 128 or more
    // would reach the sign bit.
    return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b;
  }
  // Green is the half-strength 0x80, unlike Color(0, 255, 0). Transparent is white with alpha 0.
  enum : ARGB { Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF008000, Blue = 0xFF0000FF, Transparent = 0x00FFFFFF };

private:
  ARGB m_argb = 0xFF000000;
};

struct PointF {
  PointF() = default;
  PointF(REAL x_, REAL y_) : X(x_), Y(y_) {}
  REAL X = 0, Y = 0;
};
struct Point {
  Point() = default;
  Point(INT x_, INT y_) : X(x_), Y(y_) {}
  INT X = 0, Y = 0;
};
struct SizeF {
  SizeF() = default;
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
  REAL Width = 0, Height = 0;
};
// Stores a corner and a size, not two corners: RectF(10, 10, 40, 30) has its right edge at 50 and
// its bottom at 40.
struct RectF {
  RectF() = default;
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  REAL X = 0, Y = 0, Width = 0, Height = 0;
};
struct Rect {
  Rect() = default;
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT X = 0, Y = 0, Width = 0, Height = 0;
};

// A 3 x 2 affine matrix (m11 m12 m21 m22 dx dy), row vectors as GDI+.
class Matrix {
public:
  Matrix() = default;
  Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m{m11, m12, m21, m22, dx, dy} {}
  Status GetElements(REAL* elements) const;
  Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
  Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
  // With the default order the new transform acts on points before those already held.
  Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend);
  Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status Rotate(REAL degrees, MatrixOrder order = MatrixOrderPrepend);
  Status Invert();
  Status TransformPoints(PointF* points, INT count = 1) const;
  // Compares exactly, with no tolerance, so a matrix turned away and back can give FALSE through
  // rounding.
  BOOL IsIdentity() const;
  REAL OffsetX() const { return m[4]; }
  REAL OffsetY() const { return m[5]; }

  // Held in double so that a chain of products gathers less rounding error than REAL would; values
  // are narrowed when they are handed out. Starts as the identity.
  double m[6] = {1, 0, 0, 1, 0, 0};
};

// Start-up: GDI+ stays usable while a token is out.
struct GdiplusStartupInput {
  // A default-made input therefore passes the version check.
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};
// Version 1 only: another gives UnsupportedGdiplusVersion.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Ignores a token of 0. A failed start leaves the caller's token as it was, so a holder that began
// with 0 can call this without checking.
void GdiplusShutdown(ULONG_PTR token);
// How many tokens are out (for tests of start and shut-down pairs).
int GdiplusStartedCount();

}  // namespace Gdiplus
