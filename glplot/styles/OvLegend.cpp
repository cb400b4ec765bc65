/*
 * Measures and paints a plot legend, either with plain OpenGL calls or through a GLContext. Both
 * paths run alike: decide whether the legend shows, get a font, measure title and items, derive
 * the frame from the attach point, draw the frame, then walk title and items with a running x and
 * y. The sizes list filled while measuring is read back while drawing, so both passes must skip
 * the same items. The font is made on first use and kept in font_ until it is dropped. The text
 * item at the end draws itself into the rectangle the legend hands it.
 */
#include "glplot/styles/OvLegend.h"

#include "glplot/base/OvGeometry.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace OvPlot {

namespace {

// Rounds to the nearest whole unit with halves going up: 2.5 gives 3 and -2.5 gives -2.
float LegendRound(float v) { return std::floor(v + 0.5f); }

// The measuring calls of a font change only its glyph cache.
OvFont& ContextFont(const GLContext& context) { return const_cast<OvFont&>(context.GetFont()); }

}  // namespace

// Defined here, where ConfigNode is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
OvLegend::OvLegend() = default;

// Written out because the unique_ptr member rules out a default copy. The item pointers are
// copied, not the items, so a change made to an item through one legend shows in the other.
OvLegend::OvLegend(const OvLegend& o)
    : OvLabelStyle(o), OvBorderStyle(o), items_(o.items_), orientation_(o.orientation_),
      itemDistance_(o.itemDistance_), title_(o.title_), useDefaultVisibility_(o.useDefaultVisibility_),
      minVisible_(o.minVisible_), maxVisible_(o.maxVisible_) {}

// The target keeps its own settings node, so items added later still read the settings it was
// given before.
OvLegend& OvLegend::operator=(const OvLegend& o) {
  if (this == &o) return *this;
  OvLabelStyle::operator=(o);
  OvBorderStyle::operator=(o);
  items_ = o.items_;
  orientation_ = o.orientation_;
  itemDistance_ = o.itemDistance_;
  title_ = o.title_;
  useDefaultVisibility_ = o.useDefaultVisibility_;
  minVisible_ = o.minVisible_;
  maxVisible_ = o.maxVisible_;
  return *this;
}

OvLegend::~OvLegend() = default;

// The cached font was built from the old description; dropping it makes the next GetFont build one
// from the new.
void OvLegend::SetFontInfo(const FontInfo& info) {
  OvLabelStyle::SetFontInfo(info);
  font_.reset();
}

// Has to come before AddLegendItem to have an effect: items already in the list are not read
// again.
void OvLegend::SetConfigNode(const ConfigNode& node) { settings_ = std::make_unique<ConfigNode>(node); }

// The item must not be null, since measuring and drawing call it without a check.
void OvLegend::AddLegendItem(const ItemPtr& item) {
  if (settings_ && settings_->IsValid() && settings_->HasChild("LegendItem"))
    item->InitFromConfig(settings_->GetChild("LegendItem"));
  items_.push_back(item);
}

// Reads only what the node holds; a missing child or attribute leaves the current value, so this
// can be applied over settings already made. Title and orientation are not read here, nor does
// SaveToConfig write them.
void OvLegend::InitFromConfig(const ConfigNode& node) {
  if (node.HasChild("LabelStyle")) {
    const FontInfo before = GetFontInfo();
    OvLabelStyle::InitFromConfig(node.GetChild("LabelStyle"));
    // A font made for the old description would otherwise go on being used, as GetFont returns the
    // cached one without comparing.
    if (GetFontInfo() != before) font_.reset();
  }
  if (node.HasChild("BorderStyle")) InitBorderFromConfig(node.GetChild("BorderStyle"));
  if (node.HasAttribute("ItemDistance")) itemDistance_ = node.GetFloatAttribute("ItemDistance");
  if (node.HasAttribute("DefaultVisibility")) useDefaultVisibility_ = node.GetBoolAttribute("DefaultVisibility");
  // A negative count from the user's file keeps the current one rather
  // than wrapping round to four billion.
  if (node.HasAttribute("MinVisible")) {
    const int v = node.GetIntAttribute("MinVisible");
    if (v >= 0) minVisible_ = unsigned(v);
  }
  if (node.HasAttribute("MaxVisible")) {
    const int v = node.GetIntAttribute("MaxVisible");
    if (v >= 0) maxVisible_ = unsigned(v);
  }
}

void OvLegend::SaveToConfig(ConfigNode& node) const {
  ConfigNode label = GetOrAddChild(node, "LabelStyle");
  OvLabelStyle::SaveToConfig(label);
  ConfigNode border = GetOrAddChild(node, "BorderStyle");
  SaveBorderToConfig(border);
  node.SetFloatAttribute("ItemDistance", itemDistance_);
  node.SetBoolAttribute("DefaultVisibility", useDefaultVisibility_);
  node.SetIntAttribute("MinVisible", int(minVisible_));
  node.SetIntAttribute("MaxVisible", int(maxVisible_));
  // All items are handed the same child, the one AddLegendItem reads an item's settings from.
  ConfigNode items = GetOrAddChild(node, "LegendItem");
  for (const ItemPtr& item : items_) item->SaveToConfig(items);
}

// Can return an empty pointer when neither the wanted nor the default face can be had, so callers
// test it. An empty result does not count as cached, and the next call tries again.
boost::shared_ptr<OvFont> OvLegend::GetFont(const GLContext* context) const {
  if (font_) return font_;
  font_.reset(MakeFontOrDefault([context](const FontInfo& info) {
    return context ? context->CreateFontA(info) : FTHandler::Instance()->GetFont(info, nullptr, 0);
  }));
  return font_;
}

// With default visibility the item count decides, hidden items included. The lower limit must be
// exceeded and the upper one not reached: with 1 and 7, legends of 2 to 6 items show and one of 7
// does not. At or below the lower limit a single always visible item is enough to show the legend.
bool OvLegend::IsLegendVisible() const {
  if (!useDefaultVisibility_) return IsVisible();
  const unsigned n = unsigned(items_.size());
  if (n > minVisible_) return n < maxVisible_;
  for (const ItemPtr& item : items_)
    if (item->IsAlwaysVisible()) return true;
  return false;
}

// Exactly one of context and font is used: the font is dereferenced whenever context is null.
// Lengths add up along the stacking direction and the largest counts across it, so one loop serves
// both orientations.
void OvLegend::GetBlockSize(const GLContext* context, OvFont* font, float d, float& width, float& height,
                            Sizes& sizes) const {
  const bool vertical = orientation_ == Vertical;
  float along = 0, across = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const ItemPtr& item = items_[i];
    if (!item->IsVisible()) continue;
    float w = 0, h = 0;
    if (context)
      item->GetSize(*context, orientation_, w, h);
    else
      item->GetSize(*font, orientation_, w, h);
    if (!context && i > 0) {
      w = LegendRound(w);
      h = LegendRound(h);
    }
    // Hidden items get no entry here, so the index into sizes is not the index into items_.
    sizes.emplace_back(w, h);
    along += vertical ? h : w;
    across = std::max(across, vertical ? w : h);
    if (i + 1 < items_.size()) along += d;
  }
  width = vertical ? across : along;
  height = vertical ? along : across;
}

// Appends to sizes, so the caller passes an empty list. Example for a vertical legend with
// distance 4, a title of 60 x 14 and items of 50 x 12 and 80 x 12: the block is 80 x 28, the whole
// content 80 x 46, with 14 + 4 for the title and its gap.
void OvLegend::GetSize(OvFont& font, float& width, float& height, Sizes& sizes) const {
  width = height = 0;
  if (!title_.empty()) {
    font.GetTextSize(title_, width, height);
    height += itemDistance_;
  }
  if (items_.empty()) return;
  float iw = 0, ih = 0;
  GetBlockSize(nullptr, &font, itemDistance_, iw, ih, sizes);
  width = std::max(width, iw);
  height += ih;
}

// Measures with the font current in the context, not with the legend's own, which is why
// DrawToGLContext selects its font first. The item distance is converted to device units before it
// is added.
void OvLegend::GetSize(GLContext& context, float& width, float& height, Sizes& sizes) const {
  width = height = 0;
  const float d = context.LPtoDP(itemDistance_);
  if (!title_.empty()) {
    ContextFont(context).GetTextSize(title_, width, height);
    height += d;
  }
  if (items_.empty()) return;
  float iw = 0, ih = 0;
  GetBlockSize(&context, nullptr, d, iw, ih, sizes);
  width = std::max(width, iw);
  height += ih;
}

// Turns the anchor into the top left corner of the content, inside the margin. For an anchor x of
// 100, a width of 60 and a margin of 5, a west attach point gives 105, an east one 35 and a
// centred one 70; y works the same way from north to south.
void OvLegend::AdjustRasterPos(float& x, float& y, float width, float height, float m) const {
  const AttachEnum::AttachPoint a = GetAttachPoint();
  x = AttachEnum::IsAttachedWest(a) ? x + m : AttachEnum::IsAttachedEast(a) ? x - m - width : x - width / 2;
  y = AttachEnum::IsAttachedNorth(a) ? y + m : AttachEnum::IsAttachedSouth(a) ? y - m - height : y - height / 2;
}

void OvLegend::GetRect(OvRectF& out, const OvRectF& area) const {
  Vector3D anchor(0, 0, 0);
  GetScreenPos(anchor, area, GetDistance());
  float w = 0, h = 0;
  Sizes sizes;
  // Without a font the content counts as 0 x 0 and the rectangle is made from the border extent
  // alone.
  if (auto font = GetFont(nullptr)) GetSize(*font, w, h, sizes);
  GetBorderRect(GetAttachPoint(), anchor.x, anchor.y, w, h, GetBorderExtent(), out);
}

void OvLegend::GetRect(GLContext& context, OvRectF& out, const OvRectF& area) const {
  Vector3D d = GetDistance();
  // Offset and border extent are converted to device units, to match the sizes measured in the
  // context.
  context.LPtoDP(d.x, d.y, d.z);
  Vector3D anchor(0, 0, 0);
  GetScreenPos(anchor, area, d);
  float w = 0, h = 0;
  Sizes sizes;
  GetSize(context, w, h, sizes);
  GetBorderRect(GetAttachPoint(), anchor.x, anchor.y, w, h, context.LPtoDP(GetBorderExtent()), out);
}

// Returns the height used, by which Draw moves down before the first item. Draw has already
// obtained a font, so GetFontPointer gives back the cached one.
float OvLegend::DrawLegendTitle(float x, float y, float width) const {
  if (title_.empty()) return 0;
  OvFont* font = GetFontPointer();
  float tw = 0, th = 0;
  font->GetTextSize(title_, tw, th);
  tw = LegendRound(tw);
  th = LegendRound(th);
  // A title wider than the content stays at the left edge whatever the adjustment. For a width of
  // 100 and a title of 41, right adjustment moves it by 59 and centring by 50 - 21 = 29, both
  // whole units.
  if (tw < width) {
    if (GetTextAdjust() == AdjustRight) x += width - tw;
    if (GetTextAdjust() == AdjustCenter) x += LegendRound(width / 2) - LegendRound(tw / 2);
  }
  // OpenGL stores the current colour together with the raster position, so the colour has to be
  // set before glRasterPos2f.
  glSetColor(GetBorderColor(), 1.0f);
  glRasterPos2f(x, y + th);
  font->Render(title_);
  return th;
}

float OvLegend::DrawLegendTitleToGLContext(GLContext& context, float x, float y, float width) const {
  if (title_.empty()) return 0;
  float tw = 0, th = 0;
  ContextFont(context).GetTextSize(title_, tw, th);
  tw = LegendRound(tw);
  th = LegendRound(th);
  if (tw < width) {
    if (GetTextAdjust() == AdjustRight) x += width - tw;
    if (GetTextAdjust() == AdjustCenter) x += LegendRound(width / 2) - LegendRound(tw / 2);
  }
  context.SetColor(GetBorderColor(), 1.0f);
  // y comes in as the top of the title; a context that places strings by their lower edge needs
  // the bottom instead.
  if (AttachEnum::IsAttachedSouth(context.GetDefaultTextAttach())) y += th;
  context.DrawString(x, y, 0, title_, 0);
  return th;
}

void OvLegend::Draw(const Vector3D& position, float, const Camera* camera) const {
  if (!IsLegendVisible() || (title_.empty() && items_.empty())) return;
  auto font = GetFont(nullptr);
  if (!font) return;  // nothing to measure with: nothing is drawn
  // The early returns stand above this push, so it is matched by the glPopAttrib at the end.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  float w = 0, h = 0;
  Sizes sizes;
  GetSize(*font, w, h, sizes);
  float x = position.x, y = position.y;
  const float m = GetBorderExtent();
  OvRectF box;
  // The frame is computed from the untouched anchor; AdjustRasterPos then overwrites x and y, so
  // the two calls cannot change places.
  GetBorderRect(GetAttachPoint(), x, y, w, h, m, box);
  AdjustRasterPos(x, y, w, h, m);
  // With the depth test off, later drawing covers earlier drawing, so the frame comes before title
  // and items.
  DrawBorder(box);
  if (!title_.empty()) y += DrawLegendTitle(x, y, w) + itemDistance_;
  std::size_t k = 0;
  for (const ItemPtr& item : items_) {
    if (!item->IsVisible()) continue;
    // k counts visible items only, in step with GetBlockSize. An item whose IsVisible changed
    // between measuring and drawing would shift the sizes or run past their end.
    const auto [iw, ih] = sizes[k++];
    if (orientation_ == Vertical) {
      // A stacked item gets the full content width, so that it can align itself against the widest
      // entry; a side by side item gets only its own width.
      item->Draw(orientation_, OvRectF(x, y, w, ih), *this, camera);
      y += ih + itemDistance_;
    } else {
      item->Draw(orientation_, OvRectF(LegendRound(x), LegendRound(y), iw, ih), *this, camera);
      x += iw + itemDistance_;
    }
  }
  glPopAttrib();
}

void OvLegend::DrawToGLContext(GLContext& context, const Vector3D& position, float) const {
  if (!IsLegendVisible() || (title_.empty() && items_.empty())) return;
  auto font = GetFont(&context);
  if (!font) return;
  // Must precede GetSize, which measures with the font current in the context.
  context.SetFont(font->GetFontInfo());
  context.PushAttrib(GL_ENABLE_BIT);
  // Culling off as well: a frame laid out with y down winds clockwise and
  // would vanish under the 3D scene's back-face culling.
  const unsigned off[3] = {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE};
  context.DisableVec(off, 3);
  float w = 0, h = 0;
  Sizes sizes;
  GetSize(context, w, h, sizes);
  // The same converted distance that GetSize used, so the items end up where the frame expects
  // them.
  const float d = context.LPtoDP(itemDistance_);
  float x = position.x, y = position.y;
  const float m = GetBorderExtent();
  OvRectF box;
  GetBorderRect(GetAttachPoint(), x, y, w, h, m, box);
  AdjustRasterPos(x, y, w, h, m);
  DrawBorderToGLContext(context, box);
  if (!title_.empty()) y += DrawLegendTitleToGLContext(context, x, y, w) + d;
  std::size_t k = 0;
  for (const ItemPtr& item : items_) {
    if (!item->IsVisible()) continue;
    const auto [iw, ih] = sizes[k++];
    if (orientation_ == Vertical) {
      item->DrawToGLContext(context, orientation_, OvRectF(x, y, w, ih), *this);
      y += ih + d;
    } else {
      item->DrawToGLContext(context, orientation_, OvRectF(LegendRound(x), LegendRound(y), iw, ih), *this);
      x += iw + d;
    }
  }
  context.PopAttrib();
}

// ---- text item

void OvLegendTextItem::GetSize(const GLContext& context, OvLegend::Orientation, float& width,
                               float& height) const {
  // An empty text measures 0 x 0 but still counts as a visible item and takes its entry in sizes.
  width = height = 0;
  if (!text_.empty()) ContextFont(context).GetTextSize(text_, width, height);
}

void OvLegendTextItem::GetSize(OvFont& font, OvLegend::Orientation, float& width, float& height) const {
  width = height = 0;
  if (text_.empty()) return;
  font.GetTextSize(text_, width, height);
  width = LegendRound(width);
  height = LegendRound(height);
}

void OvLegendTextItem::Draw(OvLegend::Orientation, const OvRectF& r, const OvLegend& legend,
                            const Camera*) const {
  if (text_.empty()) return;
  OvFont* font = legend.GetFontPointer();
  if (!font) return;
  float tw = 0, th = 0;
  font->GetTextSize(text_, tw, th);
  tw = LegendRound(tw);
  th = LegendRound(th);
  float x = r.Left();
  // Starts from the bottom of the rectangle, as the raster position is the lower left corner of
  // the text. In a taller rectangle the text is centred: top 10, height 20 and text height 12 give
  // 30 - 4 = 26, so the text fills 14 to 26.
  float yb = r.Top() + r.Height();
  if (r.Height() > th) yb -= (r.Height() - th) / 2;
  if (tw < r.Width()) {
    if (legend.GetTextAdjust() == OvLabelStyle::AdjustRight) x += r.Width() - tw;
    if (legend.GetTextAdjust() == OvLabelStyle::AdjustCenter) x += r.Width() / 2 - tw / 2;
  }
  glSetColor(legend.GetBorderColor(), 1.0f);
  glRasterPos2f(x, yb);
  font->Render(text_);
}

void OvLegendTextItem::DrawToGLContext(GLContext& context, OvLegend::Orientation, const OvRectF& r,
                                       const OvLegend& legend) const {
  if (text_.empty()) return;
  float tw = 0, th = 0;
  ContextFont(context).GetTextSize(text_, tw, th);
  float x = r.Left(), y;
  if (tw < r.Width()) {
    if (legend.GetTextAdjust() == OvLabelStyle::AdjustRight) x += r.Width() - tw;
    if (legend.GetTextAdjust() == OvLabelStyle::AdjustCenter) x += r.Width() / 2 - tw / 2;
  }
  // y is the edge the context places strings by. For top 10, height 20 and text height 12 it is 14
  // for the upper edge and 26 for the lower one, the same band either way. Text taller than the
  // rectangle keeps its bottom on the rectangle's bottom.
  if (AttachEnum::IsAttachedNorth(context.GetDefaultTextAttach())) {
    y = r.Height() > th ? r.Top() + (r.Height() - th) / 2 : r.Top() + r.Height() - th;
  } else {
    y = r.Top() + r.Height();
    if (r.Height() > th) y -= (r.Height() - th) / 2;
  }
  context.SetColor(legend.GetBorderColor(), 1.0f);
  context.DrawString(x, y, 0, text_, 0);
}

}  // namespace OvPlot
