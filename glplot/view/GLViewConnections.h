#pragma once
// The connections the view keeps to the signals of its camera, frames and
// interpolators, one per source, so that each of them redraws the view;
// and its ear for the user's actions elsewhere, which stop its spinning.

#include "platform/window/UserActions.h"

#include <boost/signals2/connection.hpp>

#include <memory>
#include <vector>

namespace OvPlot {

struct GLViewConnections {
  boost::signals2::scoped_connection cameraManipulated;
  boost::signals2::scoped_connection cameraSpun;
  boost::signals2::scoped_connection frameManipulated;
  boost::signals2::scoped_connection frameSpun;
  boost::signals2::scoped_connection cameraKfi;
  std::vector<boost::signals2::scoped_connection> paths;
  std::unique_ptr<ui::UserActionListener> userActions;
};

}  // namespace OvPlot
