// The view rendered off screen: bitmaps for image export and the clipboard,
// the printed page, and the vector export (EPS, SVG, compressed SVG) through
// gl2ps.
#include "glplot/camera/Camera.h"
#include "glplot/context/GL2PSContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/view/GLView.h"

#include "platform/gl/GLContext.h"
#include "platform/gl/GLSurface.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/PrinterDC.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WaitCursor.h"

#include <GL/gl.h>
#include <gl2ps.h>

#include <zlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace OvPlot {

namespace {

constexpr int kBitmapPixelsPerMetre = 2834;  // 72 dots per inch
// Feedback buffer passes of the vector export: the first two sorted with the
// BSP tree, the last with the simple sort; a scene that overflows the last
// is too detailed for a vector file.
constexpr GLint kExportBufferSizes[] = {8388608, 12582912, 16777216};
// Raster capabilities of a device context.
constexpr int kRasterCaps = 38;
constexpr int kRcStretchBlt = 0x0800;
constexpr int kRcStretchDib = 0x2000;

BITMAPINFO MakeHeader(int width, int height, int pixelsPerMetre) {
  BITMAPINFO info{};
  BITMAPINFOHEADER& h = info.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  h.biSizeImage = DWORD(width) * DWORD(height) * 3;
  h.biXPelsPerMeter = pixelsPerMetre;
  h.biYPelsPerMeter = pixelsPerMetre;
  return info;
}

// Puts the numeric locale back however the export ends: gl2ps writes
// numbers with printf, and a decimal comma would break the files.
class NumericLocaleGuard {
public:
  NumericLocaleGuard() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = current ? current : "C";
    std::setlocale(LC_NUMERIC, "C");
  }
  ~NumericLocaleGuard() { std::setlocale(LC_NUMERIC, saved_.c_str()); }

private:
  std::string saved_;
};

std::string Joined(std::initializer_list<const char*> parts) {
  std::string text;
  for (const char* p : parts) text.append(p);
  return text;
}

// Copies the scratch page into out, gzipped unless it already is.
bool GzipInto(FILE* page, FILE* out) {
  std::fflush(page);
  std::rewind(page);
  unsigned char head[2] = {0, 0};
  const std::size_t got = std::fread(head, 1, 2, page);
  std::rewind(page);
  char buffer[65536];
  if (got == 2 && head[0] == 0x1F && head[1] == 0x8B) {
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, page)) > 0)
      if (std::fwrite(buffer, 1, n, out) != n) return false;
    return std::fflush(out) == 0;
  }
  std::fflush(out);
  const int fd = ::dup(::fileno(out));
  if (fd < 0) return false;
  gzFile gz = ::gzdopen(fd, "wb");
  if (!gz) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  std::size_t n;
  while (ok && (n = std::fread(buffer, 1, sizeof buffer, page)) > 0)
    ok = ::gzwrite(gz, buffer, unsigned(n)) == int(n);
  return ::gzclose(gz) == Z_OK && ok;
}

}  // namespace

void GLView::ShowMessage(const std::string& text) {
  if (IsWindow())
    MessageBox(text.c_str());
  else
    CWnd().MessageBox(text.c_str());
}

std::unique_ptr<CBitmap> GLView::RenderOffScreen(int width, int height, unsigned printDpi, bool pushEnableBits,
                                                 int pixelsPerMetre) {
  if (!IsUpdateGLOK() || width <= 0 || height <= 0) return nullptr;
  const BITMAPINFO info = MakeHeader(width, height, pixelsPerMetre);
  auto bitmap = std::make_unique<CBitmap>();
  void* bits = nullptr;
  if (!bitmap->CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits) || !bits) return nullptr;

  // The view's own context draws the picture into a frame of the size
  // asked for: it holds the scene's display lists and glyphs, and it is the
  // only one that can be current while the toolkit's on-screen context is
  // (a second, off-screen context would draw nothing of the scene, or
  // nothing at all). A temporary context of a memory bitmap is the road
  // for a context without frame buffers.
  // The scene at the picture's size, in whichever context is current.
  const auto drawPicture = [&] {
    if (printDpi) PreparePrinting(unsigned(width), unsigned(height), printDpi);
    InitGL();
    // InitGL marks the view ready; the window must not redraw meanwhile.
    SetUpdateGL(false);
    glViewport(0, 0, width, height);
    if (pushEnableBits) glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_RESCALE_NORMAL);
    glEnable(GL_NORMALIZE);
    DrawWGL();
    if (pushEnableBits) glPopAttrib();
  };
  bool inOwnFrame = false;
  if (IsContextInitialized()) {
    MakeCurrent();
    inOwnFrame = OvGL::GetCurrentContext() == GetRC() && OvGL::BeginFrame(width, height);
    if (!inOwnFrame) DoneCurrent();
  }
  if (inOwnFrame) {
    SetUpdateGL(false);
    drawPicture();
    const OvGLDib picture = OvGL::EndFrame();
    if (printDpi) EndPrinting();
    // The window's own size again for what it draws next.
    ResizeGL(GetWidth(), GetHeight());
    InitGL();
    DoneCurrent();
    SetUpdateGL(true);
    if (picture.width != width || picture.height != height) return nullptr;
    std::memcpy(bits, picture.bits.data(), std::min<std::size_t>(picture.bits.size(), info.bmiHeader.biSizeImage));
    bitmap->PushDibBits();
    return bitmap;
  }

  WGLContext offScreen;
  offScreen.ConnectWithDC(new OvGLBitmapSurface(width, height));
  if (!offScreen.SetMemDcPixelFormat(false) && !offScreen.SetMemDcPixelFormat(true)) return nullptr;
  if (!offScreen.CreateContext()) return nullptr;

  SetUpdateGL(false);
  offScreen.MakeCurrent();
  drawPicture();
  glFinish();
  offScreen.DoneCurrent();
  const OvGLDib& picture = offScreen.GetGLDC()->Shown();
  bool ok = picture.width == width && picture.height == height;
  if (ok) {
    std::memcpy(bits, picture.bits.data(), std::min<std::size_t>(picture.bits.size(), info.bmiHeader.biSizeImage));
    bitmap->PushDibBits();
  }
  offScreen.DeleteRC();
  if (printDpi) EndPrinting();

  if (IsContextInitialized()) {
    MakeCurrent();
    InitGL();
    DoneCurrent();
  }
  SetUpdateGL(IsContextInitialized());
  if (!ok) return nullptr;
  return bitmap;
}

std::unique_ptr<CBitmap> GLView::CreateBitmap() {
  return RenderOffScreen(GetWidth() & ~3, GetHeight(), 0, false, kBitmapPixelsPerMetre);
}

void GLView::OnEditCopy() { OnEditCopyBMP(); }

void GLView::OnEditCopyBMP() {
  std::unique_ptr<CBitmap> bitmap = RenderOffScreen(GetWidth() & ~3, GetHeight(), 0, true, kBitmapPixelsPerMetre);
  if (!bitmap || !IsWindow()) return;
  if (!OpenClipboard()) return;
  const BITMAPINFOHEADER& h = bitmap->GetDibInfo()->bmiHeader;
  const std::size_t bytes = sizeof(BITMAPINFOHEADER) + h.biSizeImage;
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  if (block) {
    auto* p = static_cast<unsigned char*>(GlobalLock(block));
    std::memcpy(p, &h, sizeof(BITMAPINFOHEADER));
    std::memcpy(p + sizeof(BITMAPINFOHEADER), bitmap->GetDibBits(), h.biSizeImage);
    GlobalUnlock(block);
    EmptyClipboard();
    if (!SetClipboardData(CF_DIB, block)) GlobalFree(block);
  }
  CloseClipboard();
}

BOOL GLView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

void GLView::PreparePrinting(unsigned width, unsigned height, unsigned dpi) {
  camera_->SetScreenWidthAndHeight(int(width), int(height));
  FTHandler::Instance()->SetDefaultResolution(dpi);
}

void GLView::EndPrinting() {
  camera_->SetScreenWidthAndHeight(GetWidth(), GetHeight());
  FTHandler::Instance()->SetDefaultResolution(96);
}

void GLView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (!IsUpdateGLOK() || !dc) return;
  dc->SetMapMode(MM_TEXT);
  int pageWidth = 0, pageHeight = 0, dpiY = 0;
  if (info && info->m_bPreview) {
    // The preview shows the page of the default printer.
    if (!ui::Printers().empty()) {
      CPrinterDC printer(ui::Printers().front());
      pageWidth = printer.GetDeviceCaps(HORZRES);
      pageHeight = printer.GetDeviceCaps(VERTRES);
      dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    }
  } else {
    pageWidth = dc->GetDeviceCaps(HORZRES);
    pageHeight = dc->GetDeviceCaps(VERTRES);
    dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  }
  const int cw = GetWidth(), ch = GetHeight();
  if (pageWidth <= 0 || pageHeight <= 0 || cw <= 0 || ch <= 0 || dpiY <= 0) return;
  long long w, h;
  if (1LL * pageWidth * ch < 1LL * pageHeight * cw) {
    w = pageWidth;
    h = 1LL * pageWidth * ch / cw;
  } else {
    h = pageHeight;
    w = 1LL * pageHeight * cw / ch;
  }
  w &= ~3LL;
  std::unique_ptr<CBitmap> bitmap =
      RenderOffScreen(int(w), int(h), unsigned(dpiY), true, int(double(dpiY) / 0.0254));
  if (!bitmap) return;
  dc->FillSolidRect(0, 0, pageWidth, pageHeight, RGB(255, 255, 255));
  long long dw = pageWidth, dh = 1LL * pageWidth * h / w;
  if (dh > pageHeight) {
    dh = pageHeight;
    dw = 1LL * pageHeight * w / h;
  }
  const int x = int((pageWidth - dw) / 2), y = int((pageHeight - dh) / 2);
  // The window layer's contexts report no raster capabilities; all of them
  // stretch device-independent bitmaps.
  const int caps = dc->GetDeviceCaps(kRasterCaps);
  if (caps == 0 || (caps & kRcStretchDib) || (caps & kRcStretchBlt))
    StretchDIBits(dc->GetSafeHdc(), x, y, int(dw), int(dh), 0, 0, int(w), int(h), bitmap->GetDibBits(),
                  bitmap->GetDibInfo(), DIB_RGB_COLORS, SRCCOPY);
}

// ---- vector export -------------------------------------------------------------

bool GLView::SaveAsEPS(const std::string& file, bool simplify) { return SaveAsGL2PS(file, GL2PSTypeEPS, simplify); }

bool GLView::SaveAsSVG(const std::string& file, bool compressed, bool simplify) {
  return SaveAsGL2PS(file, compressed ? GL2PSTypeCompressedSVG : GL2PSTypeSVG, simplify);
}

bool GLView::SaveAsGL2PS(const std::string& file, GL2PSType type, bool simplify) {
  CWaitCursor wait;
  lastExportBufferSizes_.clear();
  const char* kind = type == GL2PSTypeEPS ? "EPS" : "SVG";
  if (!IsContextInitialized()) CreateWGLContext();
  if (!IsContextInitialized()) {
    ShowMessage(Joined({"Failed to create the ", kind, " picture"}));
    return false;
  }
  MakeCurrent();
  // The export draws with the view's own context and sets its state its own
  // way (blending, light, materials); the screen and the bitmaps drawn
  // after it must find the state they set up.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  GL2PSContext context;
  NumericLocaleGuard locale;
  bool result = false;
  bool overflowed = false;
  const int passes = int(sizeof kExportBufferSizes / sizeof kExportBufferSizes[0]);
  for (int pass = 0; pass < passes; ++pass) {
    FILE* out = std::fopen(file.c_str(), type == GL2PSTypeCompressedSVG ? "wb" : "w");
    if (!out) {
      ShowMessage("Failed to open file");
      overflowed = false;
      break;
    }
    // gl2ps compresses only when built with zlib (Debian's is not): the
    // page goes to a scratch file and is gzipped into the target here.
    FILE* page = out;
    if (type == GL2PSTypeCompressedSVG) {
      page = std::tmpfile();
      if (!page) {
        std::fclose(out);
        ShowMessage("Failed to open file");
        break;
      }
    }
    const GLint bufferSize = kExportBufferSizes[pass];
    lastExportBufferSizes_.push_back(bufferSize);
    // The plots write their texts, symbols and walls as elements of the
    // file, one each, at their depths: gl2ps's BSP tree would cut every
    // line and triangle of the scene along the depth plane of each of them
    // (a wall into thousands of slivers), so the page is ordered by depth
    // alone, whether simplified or not. The walls come first, at the far
    // end of the depth range, and their grid lines after them.
    (void)simplify;
    const GLint sort = GL2PS_SIMPLE_SORT;
    GLint options = GL2PS_DRAW_BACKGROUND | GL2PS_USE_CURRENT_VIEWPORT;
    if (type == GL2PSTypeCompressedSVG) options |= GL2PS_COMPRESS;
    GLint state = gl2psBeginPage(file.c_str(), "Nordveil GLView", nullptr, type == GL2PSTypeEPS ? GL2PS_EPS : GL2PS_SVG,
                                 sort, options, GL_RGBA, 0, nullptr, 0, 0, 0, bufferSize, page, file.c_str());
    context.SetFileFormat(type == GL2PSTypeEPS ? GL2PS_EPS : GL2PS_SVG);
    if (state == GL2PS_SUCCESS) {
      InitGLContext(context);
      PreDrawGLContext(context);
      DrawToGLContext(context);
      PostDrawGLContext(context);
      state = gl2psEndPage();
    }
    if (page != out) {
      if (state == GL2PS_SUCCESS && !GzipInto(page, out)) state = GL2PS_ERROR;
      std::fclose(page);
    }
    std::fclose(out);
    if (state == GL2PS_OVERFLOW) {
      overflowed = true;
      continue;
    }
    overflowed = false;
    if (state == GL2PS_SUCCESS) {
      result = true;
    } else {
      std::string text = Joined({"Failed to create the ", kind, " picture"});
      if (state == GL2PS_NO_FEEDBACK) text += "\nNo feedback information";
      ShowMessage(text);
    }
    break;
  }
  if (overflowed) {
    // Even the largest buffer overflowed: what was written is a broken page.
    std::remove(file.c_str());
    ShowMessage(Joined({"Too many details to display plot in ", kind, ". Please use a bitmap, jpg or png format instead."}));
  }
  glPopClientAttrib();
  glPopAttrib();
  InitGL();
  DoneCurrent();
  return result;
}

}  // namespace OvPlot
