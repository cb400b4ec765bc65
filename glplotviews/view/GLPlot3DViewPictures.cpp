// The 3D view's picture files and clipboard copies: bitmaps from the
// view's off-screen rendering through the framework's image writers,
// vector pictures through the view's gl2ps export, and copies as a bitmap
// or as a picture file handed over in the clipboard's file list.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplotviews/pictures/CopyToClipboardDialog.h"
#include "glplotviews/pictures/PictureFormats.h"
#include "glplotviews/view/GLPlot3DView.h"
#include "platform/classlib/CFile.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "platform/win/MessageBox.h"
#include "winframework/images/DibImages.h"

namespace OvPlot {

namespace {

// One pointer serves the whole program, so SetCopyDialog changes the dialog for every 3D view.
GLPlot3DView::CopyDialogFunction g_glPlotCopyDialog = &CopyToClipboardDialog::Run;

// Takes everything from the last dot of the whole path, dot included, in lower case:
// "Plot.Final.PNG" gives ".png". A path without a dot gives an empty string, which SavePlot
// refuses.
std::string GlPlotExtension(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::string extension = path.substr(dot);
  // The parameter is unsigned because std::tolower is undefined for the negative values a signed
  // char can hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension;
}

// Frees a DIB block when it goes.
struct GlPlotDib {
  // Owned by this struct. Keep it a single local: a copy would free the same block again.
  HDIB dib = nullptr;
  ~GlPlotDib() {
    if (dib) GlobalFree(dib);
  }
};

}  // namespace

// The static is returned by reference, so what a caller changes is still there for the next copy
// from any 3D view.
CopyPictureOptions& GLPlot3DView::CopyOptions() {
  static CopyPictureOptions options;
  return options;
}

bool& GLPlot3DView::ShowCopyDialog() {
  static bool show = true;
  return show;
}

void GLPlot3DView::SetCopyDialog(CopyDialogFunction dialog) { g_glPlotCopyDialog = dialog; }

bool GLPlot3DView::SaveVectorPlot(const std::string& path, int kind, bool manyPoints) const {
  auto& view = const_cast<GLPlot3DView&>(*this);
  if (kind == 0) return view.SaveAsEPS(path, manyPoints);
  return view.SaveAsSVG(path, kind == 2, manyPoints);
}

// The extension picks the route. Bitmap formats render off screen, become a DIB and go to a
// writer; vector formats go through the virtual SaveVectorPlot.
bool GLPlot3DView::SavePlot(const std::string& path) const {
  const std::string extension = GlPlotExtension(path);
  if (extension.empty()) return false;
  auto& view = const_cast<GLPlot3DView&>(*this);
  if (extension == ".bmp" || extension == ".jpg" || extension == ".png") {
    std::unique_ptr<CBitmap> bitmap = view.CreateBitmap();
    if (!bitmap) return false;
    GlPlotDib dib{DDBToDIB(*bitmap, BI_RGB, nullptr)};
    // The DIB holds its own pixels, so the bitmap can go before the file is written.
    bitmap.reset();
    if (!dib.dib) return false;
    // Every writer's result counts: a picture that was not written is
    // reported as not saved.
    if (extension == ".jpg") return SaveDIBAsJPEG(dib.dib, path.c_str()) == 1;
    if (extension == ".png") return SaveDIBAsPNG(dib.dib, path.c_str()) == 1;
    try {
      CFile file;
      if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
      const int written = SaveDIB(dib.dib, file);
      // Closed explicitly so that an error thrown by the last flush reaches the catch below and
      // counts as not saved.
      file.Close();
      return written == 1;
    } catch (...) {
      return false;
    }
  }
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  // The limit itself still gets the full sort: 500 points are not many, 501 are. A view without a
  // plot or data counts as few.
  const bool many = plot && plot->GetData() && plot->GetData()->size() > kManyPoints;
  if (extension == ".eps") return SaveVectorPlot(path, 0, many);
  if (extension == ".svg") return SaveVectorPlot(path, 1, many);
  if (extension == ".svgz") return SaveVectorPlot(path, 2, many);
  return false;
}

void GLPlot3DView::OnSavePlotAs() {
  const std::string path = glguiutilities::GetSavePlotFileName(this, 31 | 32);
  // An empty name ends the command without a message.
  if (path.empty()) return;
  if (!SavePlot(path)) OvMessageBox(this, ("The plot could not be saved as " + path + ".").c_str(), "", MB_OK | MB_ICONWARNING);
}

void GLPlot3DView::OnEditCopy() {
  RunCopyCommand(*this, CopyOptions(), ShowCopyDialog(), g_glPlotCopyDialog, 29,
                 [this](OvPictureFormatEnum::PictureFormat format) { return CopyPlotToClipboard(format); });
}

bool GLPlot3DView::CopyPlotToClipboard(OvPictureFormatEnum::PictureFormat format) {
  if (format == OvPictureFormatEnum::BMP) {
    OnEditCopyBMP();
    return true;
  }
  // SavePlot chooses the format from this name's extension, so the name and the format have to
  // agree. A format not listed here returns false.
  const char* name = format == OvPictureFormatEnum::JPEG ? "copypicture.jpg"
                     : format == OvPictureFormatEnum::PNG ? "copypicture.png"
                     : format == OvPictureFormatEnum::EPS ? "copypicture.eps"
                                                          : nullptr;
  if (name == nullptr) return false;
  const std::string path = PrepareCopyPictureFile(name);
  if (path.empty()) return false;
  // Only a picture that was written goes on the clipboard.
  if (!SavePlot(path)) return false;
  // The clipboard's file list carries the path, not the contents, so the file has to stay on disk
  // after this returns.
  return PutFileOnClipboard(m_hWnd, path);
}

}  // namespace OvPlot
