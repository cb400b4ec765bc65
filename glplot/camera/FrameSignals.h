#pragma once
// The signals of a frame. Kept out of Frame.h so that only code that connects
// to them pays for the Signals2 headers.

#include "glplot/camera/Frame.h"

#include <boost/signals2/signal.hpp>

namespace OvPlot {

struct FrameSignals {
  boost::signals2::signal<void()> Modified;
  boost::signals2::signal<void()> Interpolated;
};

}  // namespace OvPlot
