/*
 * Routes command results to installed callbacks, or to the program's own windows and report where
 * a callback is empty. All functions share one static set of outlets, which installing replaces as
 * a whole.
 */
#include "app/plotviews/CommandOutlets.h"

#include <memory>
#include <utility>

#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "platform/win/MessageBox.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

MainFrameCommandOutlets& CommandOutletsInUse() {
  static MainFrameCommandOutlets outlets;
  return outlets;
}

}  // namespace

MainFrameCommandOutlets InstallMainFrameCommandOutlets(MainFrameCommandOutlets outlets) {
  // After the swap the parameter holds the previous set, so a caller can install it again later.
  std::swap(outlets, CommandOutletsInUse());
  return outlets;
}

void ShowCommandDataSeries(OzDataSeries* series, const char* title) {
  if (CommandOutletsInUse().showDataSeries) {
    CommandOutletsInUse().showDataSeries(series, title);
    return;
  }
  ShowDataSeries(series, title, false);
}

void ShowCommandDataSeries3D(OzDataSeries* series, const char* title) {
  // Holds the series until a window takes it over; if none is available, it is deleted after the
  // message.
  std::unique_ptr<OzDataSeries> owned(series);
  if (CommandOutletsInUse().show3DSeries) {
    CommandOutletsInUse().show3DSeries(owned.release(), title);
    return;
  }
  // The 3D window is the one the series road knows; it is read back from
  // the installed hooks and left in place.
  SeriesWindowHooks hooks = InstallSeriesWindowHooks(SeriesWindowHooks());
  InstallSeriesWindowHooks(hooks);
  if (hooks.open3DFrame) {
    hooks.open3DFrame(owned.release(), title);
    return;
  }
  OvMessageBox(nullptr, "The 3D plot window is not available.", OvSystemInfo::GetApplicationName(),
               MB_OK | MB_ICONERROR);
}

void UpdateCommandReport(const char* text) {
  if (CommandOutletsInUse().updateReport) {
    CommandOutletsInUse().updateReport(text);
    return;
  }
  UpdateReport(false, text);
}
