#pragma once
// The label styles of a 2D plot's point labels (see PointLabels): 2D label
// styles kept under "DefaultLabel2DStyles"; the default label font is
// written with them but never read back.

#include "glplot/plots/PointLabels.h"

namespace OvPlot {

class OvLabel2D;

class Plot2DLabels : public PointLabels<OvLabel2D> {
public:
  Plot2DLabels();
  Plot2DLabels(const Plot2DLabels& o) = default;
  Plot2DLabels& operator=(const Plot2DLabels& o) = default;
  ~Plot2DLabels() override;

protected:
  void SetDefaults(OvLabel2D& style) const override;
};

}  // namespace OvPlot
