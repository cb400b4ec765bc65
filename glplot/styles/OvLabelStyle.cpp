/*
 * Loads and saves the settings labels have in common, places a text within a rectangle and makes a
 * font with a fallback. Font changes go through the virtual SetFontInfo, both on loading and on
 * falling back, so a derived label can drop the font it has cached.
 */
#include "glplot/styles/OvLabelStyle.h"

#include "glplot/fonts/FTHandler.h"

#include "glplot/base/OvGeometry.h"
#include "glplot/settings/ConfigObj.h"

#include <cmath>

namespace OvPlot {

void OvLabelStyle::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("Visible")) visible_ = node.GetBoolAttribute("Visible");
  int value = 0;
  // The attach point picks among nine placements; a damaged file keeps ours.
  if (node.TryGetInt("AttachPoint", value) && value >= 0 && value < AttachEnum::kCount)
    attach_ = AttachEnum::AttachPoint(value);
  if (node.HasAttribute("Color")) color_ = GetAttributeColor(node, "Color");
  if (node.HasChild("Distance")) InitVector3DFromConfig(node.GetChild("Distance"), distance_);
  if (node.HasAttribute("Connected")) connected_ = node.GetBoolAttribute("Connected");
  if (node.TryGetInt("Adjust", value) && value >= 0 && value <= AdjustCenter) adjust_ = TextAdjust(value);
  if (node.HasChild("Font")) {
    // Reading goes into a copy, so a font node that fails to load leaves the present font
    // untouched.
    FontInfo info = font_;
    if (InitFontInfoFromConfig(node.GetChild("Font"), info)) SetFontInfo(info);
  }
}

void OvLabelStyle::SaveToConfig(ConfigNode& node) const {
  node.SetBoolAttribute("Visible", visible_);
  node.SetIntAttribute("AttachPoint", int(attach_));
  SetAttributeColor(node, "Color", color_);
  ConfigNode distance = GetOrAddChild(node, "Distance");
  SaveVector3DToConfig(distance, distance_);
  node.SetBoolAttribute("Connected", connected_);
  node.SetIntAttribute("Adjust", int(adjust_));
  ConfigNode font = GetOrAddChild(node, "Font");
  SaveFontInfoToConfig(font, font_);
}

// The offset is measured inwards from the attached edge: South with top = 10, height = 100 and an
// offset of 8 gives y = 102. A centred axis ignores the offset and rounds to a whole number, so
// top = 0 and height = 101 give 51. pos.z is not touched.
void OvLabelStyle::GetScreenPos(Vector3D& pos, const OvRectF& rect, const Vector3D& offset) const {
  const float top = rect.Top(), left = rect.Left(), width = rect.Width(), height = rect.Height();
  if (AttachEnum::IsAttachedNorth(attach_))
    pos.y = top + offset.y;
  else if (AttachEnum::IsAttachedSouth(attach_))
    pos.y = top + height - offset.y;
  else
    pos.y = std::floor(top + height * 0.5f + 0.5f);
  if (AttachEnum::IsAttachedWest(attach_))
    pos.x = left + offset.x;
  else if (AttachEnum::IsAttachedEast(attach_))
    pos.x = left + width - offset.x;
  else
    pos.x = std::floor(left + width * 0.5f + 0.5f);
}

// Unlike OvLabel::GetFont, this stores the fallback name in the style, so a later save writes it.
// The setter may clear a cached font, so callers should store the result only after this returns.
// It can still be null if the second attempt fails.
OvFont* OvLabelStyle::MakeFontOrDefault(const std::function<OvFont*(const FontInfo&)>& make) const {
  if (OvFont* font = make(GetFontInfo())) return font;
  FontInfo fallback = GetFontInfo();
  fallback.name = FTHandler::GetDefaultFontName();
  // The style's own setter, so that a derived style drops what it cached.
  const_cast<OvLabelStyle*>(this)->SetFontInfo(fallback);
  return make(fallback);
}

}  // namespace OvPlot
