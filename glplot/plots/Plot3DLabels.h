#pragma once
// The label styles of a 3D plot's point labels (see PointLabels): 3D label
// styles whose fonts come from the font manager, kept under
// "DefaultLabelStyles" with the default label font read back.

#include "glplot/plots/PointLabels.h"

namespace OvPlot {

class OvLabel;

class Plot3DLabels : public PointLabels<OvLabel> {
public:
  Plot3DLabels();
  Plot3DLabels(const Plot3DLabels& o) = default;
  Plot3DLabels& operator=(const Plot3DLabels& o) = default;
  ~Plot3DLabels() override;

  // Fetches every style's font again, for a new drawing context.
  void Init() override;

protected:
  void SetDefaults(OvLabel& style) const override;
  bool ReadsDefaultFont() const override { return true; }
};

}  // namespace OvPlot
