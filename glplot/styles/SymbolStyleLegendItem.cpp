/*
 * Sizes and draws a legend entry made of a square symbol box on the left and the base class's text
 * to its right. The symbol drawn is a unit-size copy of the style, rebuilt on each change signal,
 * and the drawing methods scale it to the box. Box side, margins and text gap are kept for a
 * resolution of 96 and multiplied up at the time of use. Both drawing methods set up an
 * orthographic view, place the symbol, restore the matrices and then hand the remaining rectangle
 * to the base class.
 */
#include "glplot/styles/SymbolStyleLegendItem.h"

#include "glplot/base/OvGeometry.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/SymbolStyle.h"

#include <boost/bind/bind.hpp>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace OvPlot {

namespace {

// The orthographic set-up of the symbol pictures: the viewport centred on
// the origin, depth -5 to 5.
void SymbolStartOrtho() {
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit becomes one pixel: a 200 x 100 viewport spans -100 to 100 across and -50 to 50
  // upwards.
  glOrtho(-vp[2] / 2.0, vp[2] / 2.0, -vp[3] / 2.0, vp[3] / 2.0, -5.0, 5.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

// Pairs with SymbolStartOrtho. Each matrix stack is popped under its own mode, and model-view is
// left current.
void SymbolStopOrtho() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Without a font the answer is 96, the resolution at which the stored lengths are used unscaled.
float Resolution(const OvLegend& legend, const GLContext* context) {
  auto font = legend.GetFont(context);
  return font ? float(font->GetResolution()) : 96.0f;
}

}  // namespace

// The style is dereferenced at once, so the pointer must not be empty.
SymbolStyleLegendItem::SymbolStyleLegendItem(const boost::shared_ptr<SymbolStyle>& style) : style_(style) {
  Connect();
  SetText(style_->GetTitle());
  UpdateSymbolStyle();
}

// The style is shared with the source item, but drawn_ is rebuilt and a connection of its own is
// made, because copying a trackable does not carry connections over.
SymbolStyleLegendItem::SymbolStyleLegendItem(const SymbolStyleLegendItem& o)
    : OvLegendTextItem(o), boost::signals2::trackable(o), style_(o.style_), textMargin_(o.textMargin_),
      symbolSize_(o.symbolSize_), rotation_(o.rotation_), symbolMargins_(o.symbolMargins_),
      rotationVector_(o.rotationVector_) {
  Connect();
  UpdateSymbolStyle();
}

SymbolStyleLegendItem& SymbolStyleLegendItem::operator=(const SymbolStyleLegendItem& o) {
  OvLegendTextItem::operator=(o);
  style_ = o.style_;
  drawn_ = o.drawn_;
  textMargin_ = o.textMargin_;
  symbolSize_ = o.symbolSize_;
  rotation_ = o.rotation_;
  symbolMargins_ = o.symbolMargins_;
  rotationVector_ = o.rotationVector_;
  return *this;
}

SymbolStyleLegendItem::~SymbolStyleLegendItem() = default;

// boost::bind matters here: signals2 finds trackable objects among its bound arguments, which it
// cannot do inside a lambda.
void SymbolStyleLegendItem::Connect() {
  // Bound to this trackable item, so the connection ends with it.
  style_->ChangedSignal.connect(boost::bind(&SymbolStyleLegendItem::OnStyleChanged, this, boost::placeholders::_1));
}

// Setting scale and size to 1 on a copy leaves the plot's own style untouched; the drawing methods
// then supply the size through their scale step.
void SymbolStyleLegendItem::UpdateSymbolStyle() {
  drawn_.reset(style_->Copy());
  drawn_->SetScale(1.0f);
  drawn_->SetSize(1.0f);
}

bool SymbolStyleLegendItem::IsVisible() const { return style_->IsVisible(); }

void SymbolStyleLegendItem::GetSize(OvFont& font, OvLegend::Orientation o, float& width, float& height) const {
  OvLegendTextItem::GetSize(font, o, width, height);
  // An entry without text keeps the base class's size, with no room added for the symbol.
  if (GetText().empty()) return;
  const float r = float(font.GetResolution());
  // At resolution 192 k is 2, so the default gap of 3 and box of 20 add 46 to the width.
  const float k = r == 96.0f ? 1.0f : r / 96.0f;
  width += (textMargin_ + symbolSize_) * k;
  height = std::max(height, symbolSize_ * k);
}

void SymbolStyleLegendItem::GetSize(const GLContext& context, OvLegend::Orientation o, float& width,
                                    float& height) const {
  OvLegendTextItem::GetSize(context, o, width, height);
  if (GetText().empty()) return;
  const float s = context.LPtoDP(symbolSize_), t = context.LPtoDP(textMargin_);
  width += t + s;
  height = std::max(height, s);
}

// The box is s wide and high in the top left corner of r. Call this after the orthographic set-up
// and before the symbol's own transforms, since the result depends on the matrices in force.
void SymbolStyleLegendItem::SymbolCentre(const OvRectF& r, float s, double& ox, double& oy) const {
  GLTransformSnapshot snap;
  double oz = 0;
  snap.UnProject(r.Left() + s / 2, r.Top() + s / 2, ox, oy, oz);
}

void SymbolStyleLegendItem::Draw(OvLegend::Orientation o, const OvRectF& r, const OvLegend& legend,
                                 const Camera* camera) const {
  SymbolStartOrtho();
  const float light[4] = {0, 0, 0, 1};
  // OpenGL transforms a light position by the model-view matrix current at this call, so it is set
  // while that matrix is still the identity.
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  const float res = Resolution(legend, nullptr);
  const float k = res != 96.0f ? res / 96.0f : 1.0f;
  const float s = symbolSize_ * k, g = symbolMargins_ * k, t = textMargin_ * k;
  double ox = 0, oy = 0;
  SymbolCentre(r, s, ox, oy);
  glPushMatrix();
  // The y is negated because the rectangle is measured down from its top while this projection
  // runs upwards.
  glTranslatef(float(ox), float(-oy), 0.0f);
  // The drawn copy has size 1, so the scale is its size in pixels: 20 - 2 * 2 = 16 by default at
  // resolution 96. Depth stays unscaled, as a symbol 16 deep would be cut by the -5 to 5 depth
  // range.
  glScalef(s - 2 * g, s - 2 * g, 1.0f);
  // Issued last, so it acts first: the symbol turns about its own centre before being scaled and
  // moved.
  glRotatef(rotation_, rotationVector_.x, rotationVector_.y, rotationVector_.z);
  drawn_->DrawToCache();
  glPopMatrix();
  SymbolStopOrtho();
  // Drawn after the matrices are restored. By default at resolution 96 the text starts 23 further
  // right, so a rectangle 100 wide leaves it 77.
  OvLegendTextItem::Draw(o, OvRectF(r.Left() + t + s, r.Top(), r.Width() - t - s, r.Height()), legend, camera);
}

// Follows the same steps as Draw with the matrix calls going through the context, so a change to
// the layout belongs in both.
void SymbolStyleLegendItem::DrawToGLContext(GLContext& context, OvLegend::Orientation o, const OvRectF& r,
                                            const OvLegend& legend) const {
  context.StartOrtho();
  const float light[4] = {0, 0, 0, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  const float res = Resolution(legend, &context);
  const float k = res != 96.0f ? res / 96.0f : 1.0f;
  const float s = symbolSize_ * k, g = symbolMargins_ * k, t = textMargin_ * k;
  double ox = 0, oy = 0;
  SymbolCentre(r, s, ox, oy);
  context.PushMatrix();
  context.Translate(float(ox), float(-oy), 0.0f);
  context.Scale(s - 2 * g, s - 2 * g, 1.0f);
  context.Rotate(rotation_, rotationVector_.x, rotationVector_.y, rotationVector_.z);
  drawn_->DrawToGLContext(context);
  context.PopMatrix();
  context.StopOrtho();
  OvLegendTextItem::DrawToGLContext(context, o, OvRectF(r.Left() + t + s, r.Top(), r.Width() - t - s, r.Height()),
                                    legend);
}

// An absent attribute or child leaves its setting as it was, so a partial node changes just what
// it names.
void SymbolStyleLegendItem::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("SymbolTextMargin")) textMargin_ = node.GetFloatAttribute("SymbolTextMargin");
  if (node.HasAttribute("SymbolSize")) symbolSize_ = node.GetFloatAttribute("SymbolSize");
  if (node.HasAttribute("Rotation")) rotation_ = node.GetFloatAttribute("Rotation");
  if (node.HasAttribute("SymbolMargins")) symbolMargins_ = node.GetFloatAttribute("SymbolMargins");
  if (node.HasChild("RotVector")) InitVector3DFromConfig(node.GetChild("RotVector"), rotationVector_);
}

void SymbolStyleLegendItem::SaveToConfig(ConfigNode& node) const {
  node.SetFloatAttribute("SymbolTextMargin", textMargin_);
  node.SetFloatAttribute("SymbolSize", symbolSize_);
  node.SetFloatAttribute("Rotation", rotation_);
  node.SetFloatAttribute("SymbolMargins", symbolMargins_);
  ConfigNode v = GetOrAddChild(node, "RotVector");
  SaveVector3DToConfig(v, rotationVector_);
}

}  // namespace OvPlot
