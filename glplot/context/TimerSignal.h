#pragma once
// The tick signal of the plot engine's timers (see OvTimer.h).

#include "glplot/context/OvTimer.h"

#include <boost/signals2/signal.hpp>

namespace OvPlot {

struct TimerSignal : boost::signals2::signal<void()> {};

}  // namespace OvPlot
