#pragma once
// The project object's own signals, kept out of its header so that the
// signal templates are compiled only where they are emitted.
#include <vector>

#include <boost/signals2/signal.hpp>

#include "app/project/OzmiraProject.h"

struct OzmiraProject::Signals {
  boost::signals2::signal<void()> closing;
  boost::signals2::signal<void(const std::vector<int>&)> predictionSetsRemoved;
  boost::signals2::signal<void(int)> modelDeleted;
};
