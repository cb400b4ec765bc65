#pragma once
// The signals of a key-frame interpolator (see KeyFrameInterpolator.h).

#include "glplot/camera/KeyFrameInterpolator.h"

#include <boost/signals2/signal.hpp>

namespace OvPlot {

struct KeyFrameSignals {
  boost::signals2::signal<void()> EndReached;
  boost::signals2::signal<void()> Interpolated;
  boost::signals2::scoped_connection frameConnection;
  boost::signals2::scoped_connection timerConnection;
};

}  // namespace OvPlot
