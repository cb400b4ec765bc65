/*
 * Sets up default styles for 2D point labels: the default label font, attached at the left.
 */
#include "glplot/plots/Plot2DLabels.h"

#include "glplot/styles/OvLabel2D.h"

namespace OvPlot {

Plot2DLabels::Plot2DLabels() : PointLabels<OvLabel2D>("DefaultLabel2DStyles") {}

Plot2DLabels::~Plot2DLabels() = default;

void Plot2DLabels::SetDefaults(OvLabel2D& style) const {
  style.SetFontInfo(GetDefaultLabelFont());
  style.SetAttachPoint(AttachEnum::Left);
}

}  // namespace OvPlot
