#pragma once
// A scaling listener that counts the updates it is told of.
#include "plot/plots/ScalingSubject.h"

namespace plottest {

class CountingListener : public ScalingListener {
public:
  void ScaleUpdated(ScalingSubject*) override { ++calls; }
  int calls = 0;
};

}  // namespace plottest
