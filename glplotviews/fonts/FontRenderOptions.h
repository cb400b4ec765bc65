#pragma once
// The font page shows a font's FTGL rendering type and billboard flag as
// four three-state boxes (Scalable, Rotatable, Anti aliased, Filled). These
// are the two directions of that mapping, kept apart from the page's
// window so that they hold for any number of selected fonts.
#include "glplot/fonts/FontInfo.h"

namespace OvPlot {

enum class BoxState { Off = 0, On = 1, Indeterminate = 2 };

struct RenderOptions {
  BoxState scalable = BoxState::Off;
  BoxState rotatable = BoxState::Off;
  BoxState antiAliased = BoxState::Off;
  BoxState filled = BoxState::On;
  bool operator==(const RenderOptions&) const = default;
};

// The box states of one font.
RenderOptions GetRenderOptions(const FontInfo& font);
// Writes the boxes into font; indeterminate boxes leave what they decide.
// ExtrudePolygon is shown like Polygonal and never produced.
void ApplyRenderOptions(const RenderOptions& options, FontInfo& font);

// The box clicks of the page, each turning the states as the page does.
void ClickScalable(RenderOptions& options);
void ClickRotatable(RenderOptions& options);
void ClickAntiAliased(RenderOptions& options);
void ClickFilled(RenderOptions& options);

}  // namespace OvPlot
