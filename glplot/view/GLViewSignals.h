/*
 * Groups the view's notifications as plain Boost.Signals2 members with no logic of their own.
 * Slots run synchronously, inside the emitting call, and the event and grabber pointers reach them
 * raw, with no ownership attached. Signals cannot be copied, so neither can this struct.
 */
#pragma once
// The signals of the OpenGL view (see GLView.h).

#include "glplot/view/GLView.h"

#include <boost/signals2/signal.hpp>

namespace OvPlot {

struct GLViewSignals {
  boost::signals2::signal<void()> Initialized;
  boost::signals2::signal<void()> DrawNeeded;
  boost::signals2::signal<void(bool)> DrawFinished;
  boost::signals2::signal<void()> AnimateNeeded;
  boost::signals2::signal<void(bool)> AxisIsDrawnChanged;
  boost::signals2::signal<void(bool)> GridIsDrawnChanged;
  boost::signals2::signal<void(bool)> CameraIsEditedChanged;
  boost::signals2::signal<void(bool)> ZBufferIsDisplayedChanged;
  boost::signals2::signal<void(const OvMouseEvent*)> PointSelected;
  boost::signals2::signal<void(MouseGrabber*)> MouseGrabberChanged;
};

}  // namespace OvPlot
