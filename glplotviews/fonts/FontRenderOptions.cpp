/*
 * Translates between a font's type with its billboard flag and the states of the page's boxes, and
 * works out how a click on one box moves the others. The click functions change the options alone;
 * ApplyRenderOptions has to carry the result into a font afterwards.
 */
#include "glplotviews/fonts/FontRenderOptions.h"

namespace OvPlot {

namespace {
BoxState Of(bool on) { return on ? BoxState::On : BoxState::Off; }
}  // namespace

RenderOptions GetRenderOptions(const FontInfo& font) {
  RenderOptions o;
  const bool scalable = !FontInfo::Is2DFont(font.type);
  o.scalable = Of(scalable);
  o.rotatable = Of(scalable && !font.billboarded);
  o.antiAliased = Of(font.type == Pixmap || font.type == Texture);
  o.filled = Of(font.type != Outline);
  return o;
}

// A Texture font whose Anti aliased box is clicked has scalable On, antiAliased Off and filled On,
// so it becomes Polygonal; a further click on Filled makes it Outline. With scalable Indeterminate
// the type stays, since antiAliased On would mean Texture for one font and Pixmap for another.
void ApplyRenderOptions(const RenderOptions& o, FontInfo& font) {
  if (o.rotatable != BoxState::Indeterminate) font.billboarded = o.rotatable != BoxState::On;
  if (o.scalable == BoxState::On) {
    if (o.antiAliased == BoxState::On)
      font.type = Texture;
    else if (o.filled == BoxState::On)
      font.type = Polygonal;
    else if (o.filled == BoxState::Off)
      font.type = Outline;
  } else if (o.scalable == BoxState::Off) {
    if (o.antiAliased != BoxState::Indeterminate) font.type = o.antiAliased == BoxState::On ? Pixmap : Bitmap;
  }
}

void ClickScalable(RenderOptions& o) {
  if (o.scalable == BoxState::On) {
    o.scalable = BoxState::Off;
    o.rotatable = BoxState::Off;
    o.filled = BoxState::On;
  } else {
    o.scalable = BoxState::On;
  }
}

void ClickRotatable(RenderOptions& o) {
  if (o.rotatable == BoxState::On) {
    o.rotatable = BoxState::Off;
  } else {
    o.rotatable = BoxState::On;
    o.scalable = BoxState::On;
  }
}

void ClickAntiAliased(RenderOptions& o) {
  if (o.antiAliased == BoxState::On) {
    o.antiAliased = BoxState::Off;
  } else {
    o.antiAliased = BoxState::On;
    o.filled = BoxState::On;
  }
}

void ClickFilled(RenderOptions& o) { o.filled = o.filled == BoxState::On ? BoxState::Off : BoxState::On; }

}  // namespace OvPlot
