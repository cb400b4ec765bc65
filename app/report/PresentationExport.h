#pragma once
// Sending plots to the presentation program: each picture on a new
// title-only slide of the presentation it has open (a new one when it has
// none), under the slide's title, which can carry the plot's header. The
// program is driven through its automation object ("Powerpoint.Application")
// by dispatch ids. Where no such class is registered (as on Linux) the
// commands stay hidden.
#include <functional>

#include "platform/classlib/CString.h"

class IDispatch;

struct PowerPointOptions {
  bool plotHeaderAsTitle = false;
  // Profile "PowerPoint", "PlotHeaderAsTitle" (default 0).
  static PowerPointOptions Read();
  // Command 33101: writes the opposite of the stored flag.
  static void ToggleHeaderAsTitle();
};

namespace PowerPointCommand {
constexpr unsigned SendActive = 33093, SendActivePlot = 33099, SendAll = 33100, HeaderAsTitle = 33101;
}

// Whether the class "PowerPoint.Application" is registered; asked once.
bool IsPowerPointInstalled();
// Forgets the answer, so that the next call asks again (after the
// registration changed).
void ResetPowerPointAvailability();

// Makes the application object; the default looks for nothing and gives
// null (no presentation program here). The object comes with a reference
// the caller releases. Returns the factory it replaces.
using PowerPointFactory = std::function<IDispatch*()>;
PowerPointFactory SetPowerPointFactory(PowerPointFactory factory);

// A new title-only slide after the last one; false, after telling the
// user, when the application cannot be had. slide comes referenced.
bool AddPowerPointSlide(IDispatch** slide);

// One picture on a new slide. header is the plot's header (taken off the
// picture while it is saved when it becomes the title); savePicture writes
// the picture to the path it is given, whose extension ("emf" for 2D plots,
// "png" for 3D plots) chooses the format. setHeader puts a header on the
// plot (may be empty).
struct PowerPointPicture {
  CString header;
  CString extension = "png";
  // Where the picture goes; empty: a new file in the report's files folder.
  CString path;
  std::function<bool(const CString& path)> savePicture;
  std::function<void(const CString& header)> setHeader;
};
bool SendPictureToPowerPoint(const PowerPointOptions& options, const PowerPointPicture& picture);
