// The GDI+ 2D view's pictures: image files and enhanced metafiles, the
// clipboard copies as a bitmap, a metafile or a picture file, and printer
// pages. Each output draws the view through a fresh GDI+ drawing context
// over a graphics of its target, so the picture is the one on the screen.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/base/OvGeometry.h"
#include "glplot/context/WGLContext.h"
#include "glplotviews/GLGuiUtilities.h"
#include "glplotviews/gdi2d/GDI2DView.h"
#include "glplotviews/gdi2d/GDIGLContext.h"
#include "glplotviews/pictures/CopyToClipboardDialog.h"
#include "glplotviews/pictures/PictureFormats.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/Clipboard.h"
#include "platform/window/DropFiles.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/PrintDialog.h"

namespace OvPlot {

namespace {

// The dialog that OnEditCopy passes to RunCopyCommand. All 2D views read this one pointer, so
// SetCopyDialog changes the dialog for each of them from the next copy on.
GDI2DView::CopyDialogFunction g_gdi2dCopyDialog = &CopyToClipboardDialog::Run;

// Goes through unsigned char because tolower is undefined for negative values, which UTF-8 bytes
// above 0x7F would be where char is signed. The result is only for matching extensions; files are
// written under the path as it was given.
std::string GdiPictureLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::wstring GdiPictureWide(const std::string& path) {
  // Paths are UTF-8; GDI+ takes them as wide characters of the same code
  // points. A byte that starts no valid sequence stands for itself.
  std::wstring out;
  // The lead byte gives the sequence length n and the first bits of the code, and each following
  // byte adds six more. For C3 A9, n is 2 and the code starts as 3, then becomes (3 << 6) | 0x29 =
  // 0xE9. i moves on by n, so the loop ends for any input.
  for (std::size_t i = 0; i < path.size();) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    unsigned code = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    // Checked before the following bytes are read, so a sequence cut off by the end of the path
    // never reads past it.
    bool ok = n > 0 && i + n <= path.size();
    for (std::size_t k = 1; ok && k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(path[i + k]);
      ok = (d >> 6) == 2;
      code = (code << 6) | (d & 0x3F);
    }
    // n goes back to 1 so that only the lead byte is consumed. The byte that broke the sequence is
    // then decoded afresh and not lost.
    if (!ok) {
      code = c;
      n = 1;
    }
    out += static_cast<wchar_t>(code);
    i += n;
  }
  return out;
}

// The modes belong to the Graphics object, not to the bitmap or the device context, so each new
// graphics needs this call before anything is drawn with it.
void GdiPictureQuality(Gdiplus::Graphics& g) {
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
}

}  // namespace

// The view's picture functions, with access to its parts.
struct GDI2DPictures {
  // The index of the encoder of mime, or -1.
  static int GetEncoderClsid(const wchar_t* mime, CLSID& out) {
    UINT count = 0, size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return -1;
    // size is in bytes and larger than count records, because GDI+ puts the strings that the
    // records point to, such as MimeType, in the same block. The block must therefore outlive the
    // loop; the CLSID is copied out by value.
    std::vector<unsigned char> block(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return -1;
    for (UINT i = 0; i < count; ++i)
      if (std::wcscmp(encoders[i].MimeType, mime) == 0) {
        out = encoders[i].Clsid;
        return int(i);
      }
    return -1;
  }

  // Renders the view into a new bitmap of the size of rect and encodes it to path. The extensions
  // are tried in the order .png, .jpg, .bmp, so "run.png.bmp" becomes a PNG. An unknown extension,
  // a missing encoder or an empty rect returns false before anything is drawn.
  static bool SavePlotPicture(GDI2DView& item, const OvRectF& rect, const std::string& path) {
    const std::string lower = GdiPictureLower(path);
    const wchar_t* mime = lower.find(".png") != std::string::npos   ? L"image/png"
                          : lower.find(".jpg") != std::string::npos ? L"image/jpeg"
                          : lower.find(".bmp") != std::string::npos ? L"image/bmp"
                                                                     : nullptr;
    if (mime == nullptr) return false;
    CLSID encoder;
    if (GetEncoderClsid(mime, encoder) < 0) return false;
    const int w = static_cast<int>(rect.Width()), h = static_cast<int>(rect.Height());
    if (w <= 0 || h <= 0) return false;
    Gdiplus::Bitmap bitmap(w, h, Gdiplus::PixelFormat32bppARGB);
    {
      // The inner scope drops the graphics before Save, so that drawing has ended and nothing
      // still works on the bitmap when it is encoded.
      boost::shared_ptr<Gdiplus::Graphics> graphics(new Gdiplus::Graphics(&bitmap));
      GdiPictureQuality(*graphics);
      GDIGLContext& context = item.MakeOutputContext(graphics);
      item.DrawGL(context, rect);
      item.EndOutputContext(context);
    }
    return bitmap.Save(GdiPictureWide(path).c_str(), &encoder) == Gdiplus::Ok;
  }

  // Records the view into a metafile: a file for a path, else in memory.
  static std::unique_ptr<Gdiplus::Metafile> RecordPlotMetafile(HDC reference, GDI2DView& item, const OvRectF& rect,
                                                                const std::string& path) {
    const Gdiplus::RectF frame(0, 0, rect.Width(), rect.Height());
    std::unique_ptr<Gdiplus::Metafile> metafile =
        path.empty() ? std::make_unique<Gdiplus::Metafile>(reference, frame, Gdiplus::MetafileFrameUnitPixel)
                     : std::make_unique<Gdiplus::Metafile>(GdiPictureWide(path).c_str(), reference, frame,
                                                           Gdiplus::MetafileFrameUnitPixel);
    {
      // GDI+ records for as long as a Graphics on the metafile exists. The scope ends that
      // graphics here, so callers get a completed recording that they can finish or turn into a
      // handle.
      boost::shared_ptr<Gdiplus::Graphics> graphics(new Gdiplus::Graphics(metafile.get()));
      GdiPictureQuality(*graphics);
      GDIGLContext& context = item.MakeOutputContext(graphics);
      item.DrawGL(context, rect);
      item.EndOutputContext(context);
    }
    return metafile;
  }
};

bool GDI2DView::SavePlot(const std::string& path) {
  OvRectF rect;
  GetClientOvRect(rect);
  // Tested before the bitmap formats, so a path holding both ".emf" and ".png" is written as a
  // metafile.
  if (GdiPictureLower(path).find(".emf") != std::string::npos) {
    CClientDC reference(this);
    std::unique_ptr<Gdiplus::Metafile> metafile =
        GDI2DPictures::RecordPlotMetafile(reference.GetSafeHdc(), *this, rect, path);
    // The recording is written out now, and a file that could not be
    // written completely is reported.
    return metafile->Finish() == Gdiplus::Ok;
  }
  return GDI2DPictures::SavePlotPicture(*this, rect, path);
}

void GDI2DView::OnSavePlotAs() {
  const std::string path = glguiutilities::GetSavePlotFileName(this, kSaveFormats);
  // An empty path means that no file was chosen, so the command ends without the warning.
  if (path.empty()) return;
  if (!SavePlot(path)) OvMessageBox(this, ("The plot could not be saved as " + path + ".").c_str(), "", MB_OK | MB_ICONWARNING);
}

CopyPictureOptions& GDI2DView::CopyOptions() {
  static CopyPictureOptions options;
  return options;
}

bool& GDI2DView::ShowCopyDialog() {
  static bool show = true;
  return show;
}

void GDI2DView::SetCopyDialog(CopyDialogFunction dialog) { g_gdi2dCopyDialog = dialog; }

void GDI2DView::OnEditCopy() {
  RunCopyCommand(*this, CopyOptions(), ShowCopyDialog(), g_gdi2dCopyDialog, kCopyFormats,
                 [this](OvPictureFormatEnum::PictureFormat format) { return CopyPlotToClipboard(format); });
}

// BMP and EMF are put on the clipboard as picture data. The other formats are first written to a
// file by SavePlot, and that file is then put on the clipboard.
bool GDI2DView::CopyPlotToClipboard(OvPictureFormatEnum::PictureFormat format) {
  if (format == OvPictureFormatEnum::BMP) return OnEditCopyBMP();
  if (format == OvPictureFormatEnum::EMF) return OnEditCopyEMF();
  const char* name = format == OvPictureFormatEnum::JPEG ? "copypicture.jpg"
                     : format == OvPictureFormatEnum::PNG ? "copypicture.png"
                                                         : "copypicture.eps";
  const std::string path = PrepareCopyPictureFile(name);
  if (path.empty()) return false;
  // Only a picture that was written goes on the clipboard.
  if (!SavePlot(path)) return false;
  return PutFileOnClipboard(m_hWnd, path);
}

bool GDI2DView::OnEditCopyBMP() {
  CRect client;
  GetClientRect(&client);
  // Rows of a DIB must fill whole groups of four bytes. Rounding the width down to a multiple of 4
  // makes width * 3 such a size without padding: a client 1023 pixels wide gives 1020, with rows
  // of 3060 bytes.
  const int width = client.Width() / 4 * 4, height = client.Height();
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = DWORD(width) * DWORD(std::max(0, height)) * 3;
  header.biXPelsPerMeter = header.biYPelsPerMeter = 3779;
  std::vector<unsigned char> rows;
  if (width > 0 && height > 0) {
    Gdiplus::Bitmap bitmap(width, height, Gdiplus::PixelFormat24bppRGB);
    {
      boost::shared_ptr<Gdiplus::Graphics> graphics(new Gdiplus::Graphics(&bitmap));
      GdiPictureQuality(*graphics);
      GDIGLContext& context = MakeOutputContext(graphics);
      // Draws at the full client size, not the rounded width, so the picture keeps its scale and
      // loses at most three pixel columns at the right edge.
      DrawGL(context, OvRectF(0, 0, float(client.Width()), float(client.Height())));
      EndOutputContext(context);
    }
    Gdiplus::BitmapData data{};
    const Gdiplus::Rect all(0, 0, width, height);
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat24bppRGB, &data) == Gdiplus::Ok) {
      rows.resize(std::size_t(width) * height * 3);
      // A positive biHeight means that the bottom row comes first, while the locked bitmap starts
      // at the top. With a height of 100, row 0 is copied to row 99. The source advances by
      // Stride, the target by width * 3.
      for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + std::size_t(height - 1 - y) * width * 3,
                    static_cast<const unsigned char*>(data.Scan0) + std::ptrdiff_t(y) * data.Stride, std::size_t(width) * 3);
      bitmap.UnlockBits(&data);
    }
  }
  // Opened only after the picture is rendered, so other programs are not kept from the clipboard
  // while the plot draws. From here on, each path must reach CloseClipboard.
  if (!::OpenClipboard(m_hWnd)) return false;
  bool ok = false;
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof header + rows.size())) {
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    std::memcpy(bytes, &header, sizeof header);
    if (!rows.empty()) std::memcpy(bytes + sizeof header, rows.data(), rows.size());
    GlobalUnlock(block);
    EmptyClipboard();
    // Once this succeeds the system owns the block, so it must not be freed or written to
    // afterwards. That is why it is filled and unlocked first.
    ok = SetClipboardData(CF_DIB, block) != nullptr;
  }
  CloseClipboard();
  return ok;
}

bool GDI2DView::OnEditCopyEMF() {
  OvRectF rect;
  GetClientOvRect(rect);
  CClientDC reference(this);
  std::unique_ptr<Gdiplus::Metafile> metafile =
      GDI2DPictures::RecordPlotMetafile(reference.GetSafeHdc(), *this, rect, std::string());
  if (!::OpenClipboard(nullptr)) return false;
  bool ok = false;
  if (EmptyClipboard()) {
    // GetHENHMETAFILE hands the handle over to the caller, and the Metafile object can no longer
    // be used for drawing. The clipboard takes the handle if SetClipboardData succeeds; otherwise
    // it is deleted below.
    HENHMETAFILE handle = metafile->GetHENHMETAFILE();
    ok = handle != nullptr && SetClipboardData(CF_ENHMETAFILE, handle) != nullptr;
    if (handle != nullptr && !ok) DeleteEnhMetaFile(handle);
  }
  CloseClipboard();
  return ok;
}

BOOL GDI2DView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

// Draws the plot into the page's draw rectangle, for the printer as well as for the print preview.
// The two differ in the resolution used and in the page unit.
void GDI2DView::OnPrint(CDC* dc, CPrintInfo* info) {
  if (dc == nullptr || info == nullptr) return;
  boost::shared_ptr<Gdiplus::Graphics> graphics(new Gdiplus::Graphics(dc->GetSafeHdc()));
  // Stays -1 when printing, and also in a preview when there is no default printer or its device
  // context can't be created. The resolution of dc is used then.
  int printerResolution = -1;
  if (info->m_bPreview) {
    CPrintDialog printer(FALSE, 0x14000C);
    if (printer.GetDefaults()) {
      if (HDC printerDc = printer.CreatePrinterDC()) {
        if (CDC* p = CDC::FromHandle(printerDc)) printerResolution = p->GetDeviceCaps(LOGPIXELSY);
        // The caller owns the context made by CreatePrinterDC; CDC::FromHandle only wraps it and
        // does not delete it.
        DeleteDC(printerDc);
      }
    }
  }
  GdiPictureQuality(*graphics);
  // On a printer the default GDI+ page unit is 1/100 inch, not a pixel. At 600 dpi, a rectangle
  // given in pixels would come out six times too large.
  if (!info->m_bPreview) graphics->SetPageUnit(Gdiplus::UnitPixel);
  OvRectF rect;
  glguiutilities::ToRectF(&rect, info->m_rectDraw);
  CRect client;
  GetClientRect(&client);
  CClientDC screen(this);
  const int screenResolution = screen.GetDeviceCaps(LOGPIXELSY);
  const int deviceResolution = printerResolution != -1 ? printerResolution : dc->GetDeviceCaps(LOGPIXELSY);
  const OvPaintDevice device(client.Width(), client.Height(), static_cast<int>(rect.Width()),
                             static_cast<int>(rect.Height()), deviceResolution, screenResolution);
  // The paint device and the font resolution must be set before DrawGL, since the drawing runs
  // with whatever the context holds at that moment.
  GDIGLContext& context = MakeOutputContext(graphics);
  context.SetPaintDevice(device);
  if (printerResolution != -1) context.SetFontResolution(printerResolution);
  DrawGL(context, rect);
  EndOutputContext(context);
}

// The vector holds pointers, so the returned reference stays valid when later outputs make it
// grow. Each call needs a matching EndOutputContext once the drawing is done.
GDIGLContext& GDI2DView::MakeOutputContext(const boost::shared_ptr<Gdiplus::Graphics>& graphics) {
  m_outputContexts.emplace_back(new GDIGLContext(graphics));
  return *m_outputContexts.back();
}

// Drops only the context's hold on the graphics. The caller's own pointer must go as well before
// the target bitmap or metafile is complete.
void GDI2DView::EndOutputContext(GDIGLContext& context) { context.SetGraphics(nullptr); }

}  // namespace OvPlot
