/*
 * Holds one symbol's look in style_ plus a shape object, and turns both into OpenGL calls or calls
 * on a GLContext. The plain look setters store a value and go through Changed, which drops the
 * cached drawing and then notifies listeners. Shape objects come from SymbolStyleFactory by way of
 * SetDefaultSymbolObject, which loading from settings and applying a default look also use.
 * Drawing applies scale, colour and stipples first and then lets the shape emit its geometry, so a
 * style without a shape only changes state.
 */
#include "glplot/styles/SymbolStyle.h"

#include "glplot/base/OvRGB.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/FlatShape.h"
#include "glplot/draw/GLContext.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/SymbolShapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace OvPlot {

namespace {

// Sets just the three fields that differ between rows; line style, fill style, size and
// transparency keep the DefaultStyles initialisers (solid, solid, 1 and 1).
DefaultStyles Row(OvRGB::Color color, SymbolStyleFactory::DefaultSymbolStyle shape,
                  SymbolDrawStyleEnum::SymbolDrawStyle drawStyle) {
  DefaultStyles d;
  d.color = OvRGB::GetRGB(color);
  d.shape = shape;
  d.drawStyle = drawStyle;
  return d;
}

// Curved shapes are tessellated details x details: settings from a file get
// a sane range (a huge value would hang the drawing).
constexpr int kMinDetails = 3;
constexpr int kMaxDetails = 100;

}  // namespace

// Row order is the order in which looks are handed out. A row missing here would still compile and
// be a default DefaultStyles with shape None, so keep the list as long as kDefaultStyleCount.
const DefaultStyles DefaultStyleTable[kDefaultStyleCount] = {
    Row(OvRGB::Green, SymbolStyleFactory::Tetrahedron, SymbolDrawStyleEnum::Fill),
    Row(OvRGB::Red, SymbolStyleFactory::Cube, SymbolDrawStyleEnum::Fill),
    Row(OvRGB::Blue, SymbolStyleFactory::Sphere, SymbolDrawStyleEnum::Fill),
    Row(OvRGB::Gray20, SymbolStyleFactory::Cone, SymbolDrawStyleEnum::Fill),
    Row(OvRGB::Yellow, SymbolStyleFactory::Tetrahedron, SymbolDrawStyleEnum::Wireframe),
    Row(OvRGB::Violet, SymbolStyleFactory::Snowball, SymbolDrawStyleEnum::Fill),
    Row(OvRGB::DarkGreen, SymbolStyleFactory::Dodecahedron, SymbolDrawStyleEnum::Fill),
    Row(OvRGB::Brown, SymbolStyleFactory::Octahedron, SymbolDrawStyleEnum::Fill),
    Row(OvRGB::Magenta, SymbolStyleFactory::Icosahedron, SymbolDrawStyleEnum::Fill)};

SymbolStyle::SymbolStyle() { style_.color = OvRGB::GetRGB(OvRGB::Black); }

// The shape is cloned because SetSize alters it in place; sharing the pointer would resize the
// other style too. Listeners of the source are not carried over: the copy starts with an
// unconnected ChangedSignal.
SymbolStyle::SymbolStyle(const SymbolStyle& o)
    : GLCachedObject(o),
      style_(o.style_),
      object_(o.object_ ? o.object_->Clone() : nullptr),
      scale_(o.scale_),
      title_(o.title_),
      details_(o.details_) {
  GLCachedObject::SetVisible(o.IsVisible());
}

SymbolStyle& SymbolStyle::operator=(const SymbolStyle& o) {
  if (this == &o) return *this;
  ClearCache();
  // The base version is called directly so that the assignment does not signal before the
  // remaining fields are copied.
  GLCachedObject::SetVisible(o.IsVisible());
  style_ = o.style_;
  object_.reset(o.object_ ? o.object_->Clone() : nullptr);
  scale_ = o.scale_;
  title_ = o.title_;
  details_ = o.details_;
  ChangedSignal(this);
  return *this;
}

SymbolStyle::~SymbolStyle() = default;

// The cache goes first, so a listener that redraws at once cannot replay the old look.
void SymbolStyle::Changed() {
  ClearCache();
  ChangedSignal(this);
}

void SymbolStyle::SetColor(unsigned color) {
  style_.color = color;
  Changed();
}
void SymbolStyle::SetLineStyle(LineStyleEnum::LineStyle style) {
  style_.lineStyle = style;
  Changed();
}
void SymbolStyle::SetFillStyle(FillStyleEnum::FillStyle style) {
  style_.fillStyle = style;
  Changed();
}
void SymbolStyle::SetDefaultSymbolStyle(SymbolStyleFactory::DefaultSymbolStyle shape) {
  style_.shape = shape;
  Changed();
}
void SymbolStyle::SetSymbolDrawStyle(SymbolDrawStyleEnum::SymbolDrawStyle style) {
  style_.drawStyle = style;
  Changed();
}
void SymbolStyle::SetScale(float scale) {
  scale_ = scale;
  Changed();
}
void SymbolStyle::SetTransparency(float transparency) {
  style_.transparency = transparency;
  Changed();
}

void SymbolStyle::SetVisible(bool visible) {
  if (visible == IsVisible()) return;
  GLCachedObject::SetVisible(visible);
  Changed();
}

void SymbolStyle::SetSize(float size) {
  style_.size = size;
  if (object_) object_->SetSize(size);
}

// Takes ownership of the object, which must come from new and have no other owner; null removes
// the shape. The shape number becomes None because an arbitrary object matches no factory number.
void SymbolStyle::SetSymbolObject(SymbolStyleObject* object) {
  object_.reset(object);
  style_.shape = SymbolStyleFactory::None;
  Changed();
}

void SymbolStyle::SetDefaultSymbolObject(SymbolStyleFactory::DefaultSymbolStyle shape,
                                         SymbolDrawStyleEnum::SymbolDrawStyle drawStyle, float size) {
  // Must come before the assignments below, since SetSymbolObject resets style_.shape to None. The
  // current details_ goes into the new shape, so a changed level of detail shows only after a
  // rebuild.
  SetSymbolObject(SymbolStyleFactory::Instance().MakeDefaultSymbolStyle(shape, drawStyle, size, details_));
  style_.drawStyle = drawStyle;
  style_.size = size;
  style_.shape = shape;
}

void SymbolStyle::UpdateDefaultSymbolObject() {
  // The arguments are passed by value, so the shape number survives the reset to None on the way.
  SetDefaultSymbolObject(style_.shape, style_.drawStyle, style_.size);
}

void SymbolStyle::SetStyleFromDefaultStyle(const DefaultStyles& defaults) {
  style_.lineStyle = defaults.lineStyle;
  style_.fillStyle = defaults.fillStyle;
  style_.color = defaults.color;
  SetDefaultSymbolObject(defaults.shape, defaults.drawStyle, defaults.size);
  style_.transparency = defaults.transparency;
}

void SymbolStyle::Draw() const {
  if (IsVisible()) DrawToCache();
}

void SymbolStyle::DrawToCache() const {
  // Multiplies the current matrix and is not undone here; the caller has to push and pop around
  // the symbol.
  if (scale_ != 1.0f) glScalef(scale_, scale_, scale_);
  glSetColor(style_.color, style_.transparency);
  glSetLineStyle(style_.lineStyle);
  glSetFillStyle(style_.fillStyle);
  if (object_) object_->Draw();
}

// The absolute value keeps the radius positive for a mirroring scale: scale -2 with a shape reach
// of 1.5 gives 3. Without a shape there is nothing to hit, hence 0.
float SymbolStyle::PickReach() const { return object_ ? std::abs(scale_) * object_->Reach() : 0.0f; }

void SymbolStyle::DrawToGLContext(GLContext& context) const {
  if (scale_ != 1.0f) context.Scale(scale_, scale_, scale_);
  context.SetColor(style_.color, style_.transparency);
  context.SetLineStipple(style_.lineStyle);
  context.SetPolygonStipple(style_.fillStyle);
  if (!object_) return;
  // A flat picture takes a filled shape as one outline; otherwise the
  // shapes draw in OpenGL directly, which a vector export records too.
  FlatShape flat;
  // The context is asked only if the shape has an outline; if either declines, the ordinary OpenGL
  // drawing below takes over.
  if (object_->FlatOutline(flat) && context.DrawFlatShape(flat)) return;
  object_->Draw();
}

// Attributes that are absent leave the current values alone. The shape is rebuilt even if no shape
// attribute is present, which also replaces an object given through SetSymbolObject.
void SymbolStyle::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("Visible")) SetVisible(node.GetBoolAttribute("Visible"));
  if (node.HasAttribute("SymbolColor")) style_.color = GetAttributeColor(node, "SymbolColor");
  int value = 0;
  node.TryGetEnum("LineStyle", LineStyleEnum::kCount, style_.lineStyle);
  node.TryGetEnum("FillStyle", FillStyleEnum::kCount, style_.fillStyle);
  SymbolStyleFactory::DefaultSymbolStyle shape = style_.shape;
  SymbolDrawStyleEnum::SymbolDrawStyle drawStyle = style_.drawStyle;
  float size = style_.size;
  // A shape number the factory does not know gives no shape, as it always did.
  if (!node.TryGetEnum("DefaultSymbolStyle", SymbolStyleFactory::kCount, shape) &&
      node.HasAttribute("DefaultSymbolStyle"))
    shape = SymbolStyleFactory::None;
  node.TryGetEnum("DrawStyle", SymbolDrawStyleEnum::Point + 1, drawStyle);
  node.TryGetFloat("Size", size);
  // Has to precede the rebuild, which reads details_. A value of 500 becomes 100, and 1 becomes 3.
  if (node.TryGetInt("Details", value)) details_ = std::clamp(value, kMinDetails, kMaxDetails);
  SetDefaultSymbolObject(shape, drawStyle, size);
  node.TryGetFloat("Transparency", style_.transparency);
}

// Enums are stored as plain numbers, so renumbering their values would change the meaning of saved
// settings. Scale and title are neither written here nor read back by InitFromConfig.
void SymbolStyle::SaveToConfig(ConfigNode& node) const {
  node.SetBoolAttribute("Visible", IsVisible());
  SetAttributeColor(node, "SymbolColor", style_.color);
  node.SetIntAttribute("LineStyle", int(style_.lineStyle));
  node.SetIntAttribute("FillStyle", int(style_.fillStyle));
  node.SetIntAttribute("DefaultSymbolStyle", int(style_.shape));
  node.SetIntAttribute("DrawStyle", int(style_.drawStyle));
  node.SetFloatAttribute("Size", style_.size);
  node.SetFloatAttribute("Transparency", style_.transparency);
  node.SetIntAttribute("Details", details_);
}

}  // namespace OvPlot
