#pragma once
// The signals of a frame. Kept out of Frame.h so that only code that connects
// to them pays for the Signals2 headers.

#include "glplot/camera/Frame.h"

#include <boost/signals2/signal.hpp>

namespace OvPlot {

struct FrameSignals {
  boost::signals2::signal<void()> Modified;
  boost::signals2::signal<void()> Interpolated;
  // Manipulated frames: after a mouse move or wheel step that moved the
  // frame, and after each spinning step.
  boost::signals2::signal<void()> Manipulated;
  boost::signals2::signal<void()> Spun;
};

}  // namespace OvPlot
