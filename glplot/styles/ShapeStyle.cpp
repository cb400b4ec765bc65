/*
 * Loads and stores a shape's look as seven attributes of a settings node, under the same names in
 * both directions.
 */
#include "glplot/styles/ShapeStyle.h"

#include "glplot/settings/ConfigObj.h"

namespace OvPlot {

void ShapeStyle::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("LineColor")) lineColor_ = GetAttributeColor(node, "LineColor");
  if (node.HasAttribute("LineWidth")) lineWidth_ = node.GetFloatAttribute("LineWidth");
  node.TryGetEnum("LineStyle", LineStyleEnum::kCount, lineStyle_);
  if (node.HasAttribute("Transparency")) transparency_ = node.GetFloatAttribute("Transparency");
  node.TryGetEnum("FillStyle", FillStyleEnum::kCount, fillStyle_);
  if (node.HasAttribute("FillColor")) fillColor_ = GetAttributeColor(node, "FillColor");
  if (node.HasAttribute("ShapeVisible")) visible_ = node.GetBoolAttribute("ShapeVisible");
}

// Writes all seven whatever their values, defaults too, so a node saved here carries the whole
// look and not just what differs.
void ShapeStyle::SaveToConfig(ConfigNode& node) const {
  SetAttributeColor(node, "LineColor", lineColor_);
  node.SetFloatAttribute("LineWidth", lineWidth_);
  // Enums go out as plain integers, so renumbering an enumerator changes the meaning of saved
  // settings.
  node.SetIntAttribute("LineStyle", int(lineStyle_));
  node.SetFloatAttribute("Transparency", transparency_);
  node.SetIntAttribute("FillStyle", int(fillStyle_));
  SetAttributeColor(node, "FillColor", fillColor_);
  node.SetBoolAttribute("ShapeVisible", visible_);
}

}  // namespace OvPlot
