/*
 * Supplies the 3D side of PointLabels: SetDefaults gives a style the default label font and a
 * small offset, and Init renews the font of each existing style from that font's own FontInfo.
 */
#include "glplot/plots/Plot3DLabels.h"

#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/styles/OvLabel.h"

namespace OvPlot {

Plot3DLabels::Plot3DLabels() : PointLabels<OvLabel>("DefaultLabelStyles") {}

Plot3DLabels::~Plot3DLabels() = default;

void Plot3DLabels::SetDefaults(OvLabel& style) const {
  const FontInfo& font = GetDefaultLabelFont();
  style.SetFont(boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(font, nullptr, 0)));
  style.OvLabelStyle::SetFontInfo(font);
  style.SetAttachPoint(AttachEnum::Left);
  style.SetDistance(Vector3D(0.05f, 0, 0));
}

void Plot3DLabels::Init() {
  for (Entry& e : LabelEntries()) {
    auto font = e.first->GetFont();
    // A style without a font is left as it is.
    if (font)
      e.first->SetFont(boost::shared_ptr<OvFont>(FTHandler::Instance()->GetFont(font->GetFontInfo(), nullptr, 0)));
  }
}

}  // namespace OvPlot
