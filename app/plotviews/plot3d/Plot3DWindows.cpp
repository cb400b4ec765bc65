// Opening 3D plot windows and drawing stored 3D plots.
#include "app/plotviews/plot3d/Plot3DWindows.h"

#include "app/core/ApplicationSignals.h"

#include <memory>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/MainWindow.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/document/ChildFrames.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// The 3D window is offered to the series road as soon as the program's
// code is loaded.
const bool kPlot3DHooksInstalled = [] {
  // Nothing here reads the constant's value: it exists so that its initializer runs during static
  // initialization and registers the view class and the opener.
  SeriesWindowHooks hooks;
  hooks.plot3DViewClass = RUNTIME_CLASS(OzmiraPlot3DView);
  hooks.open3DFrame = [](OzDataSeries* series, const char* title) { return Open3DPlotFrame(series, title); };
  InstallSeriesWindowHooks(hooks);
  return true;
}();

}  // namespace

CFrameWnd* Open3DPlotFrame(OzDataSeries* series, const char* title) {
  // The series is owned before any check, so each early return below frees it.
  std::shared_ptr<OzDataSeries> owned(series);
  OzmiraMainWindow* main = GetOzmiraMainWindow();
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (!owned || main == nullptr || document == nullptr) return nullptr;
  // The workspace is switched before the frame is opened, and only when another mode is active.
  if (main->GetWorkspaceMode() != 3) main->SetWorkspaceMode(3, 0);
  CFrameWnd* frame = OpenChildFrame(nullptr, RUNTIME_CLASS(OzmiraPlot3DView), document, title, nullptr, nullptr);
  auto* view = frame != nullptr ? dynamic_cast<OzmiraPlot3DView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)) : nullptr;
  // A frame whose first pane is not the expected view is useless, so it is destroyed rather than
  // left open empty.
  if (view == nullptr) {
    if (frame != nullptr) frame->DestroyWindow();
    return nullptr;
  }
  try {
    // The plot data shares ownership of the series, which therefore lives on after this function
    // returns.
    view->CreatePlot3D(boost::shared_ptr<DataSeriesPlot3DData>(new DataSeriesPlot3DData(owned)));
  } catch (const Exception& e) {
    // The half-made window goes before the message box is shown, so the user is left with the
    // reason only.
    frame->DestroyWindow();
    OvMessageBox(nullptr, e.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    return nullptr;
  }
  view->SetTitle(title);
  main->GetTabClient().UpdateContents();
  // The window came to the front before it had its series: announce it
  // again, so that the settings and find panes follow the new plot.
  ApplicationSignals::Instance().ViewActivated(view);
  return frame;
}

bool SaveStoredPlot3DPicture(ConfigurationSection& section, const char* path, int width, int height,
                             CString* error, bool* notWritten) {
  // Cleared before anything can fail, so a too small size or an unreadable description reports
  // false here; only SavePicture, the last step, is handed the pointer to change it.
  if (notWritten != nullptr) *notWritten = false;
  // Stores the reason when the caller asked for one and gives the false that each failing path
  // returns.
  const auto fail = [error](const CString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (width < 4 || height < 1) return fail("The picture size is too small.");
  try {
    // The view belongs to this function and is made without a parent window; it is destroyed on
    // return, whether or not the picture was written.
    auto view = std::make_unique<OzmiraPlot3DView>();
    if (!view->CreateEx(0, "", "", WS_CHILD, CRect(0, 0, width, height), nullptr, 1))
      return fail("The 3D plot window could not be made.");
    if (!view->ReadXML(section)) return fail("The 3D plot description could not be read.");
    // The order matters: the description is read first, then the view is updated, and only then is
    // the picture taken.
    view->Update();
    return view->SavePicture(path, error, notWritten);
  } catch (const Exception& e) {
    return fail(e.Why());
  }
}
