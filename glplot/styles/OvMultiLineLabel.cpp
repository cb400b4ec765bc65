/*
 * Splits a text into lines and draws them as one framed block, placed by an attach point at an
 * anchor. SetText fills lines_, GetSize measures each line and the block, and DrawLines works out
 * the frame and the start of the first line and steps down from there. Draw and DrawToGLContext
 * only check, prepare the graphics state and hand over to DrawLines, which serves both plain
 * OpenGL and a GLContext. The cached font is tied to the context it was made for.
 */
#include "glplot/styles/OvMultiLineLabel.h"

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

// Hands back a raw pointer that GetFont puts into a shared pointer.
OvFont* MakeLineFont(const FontInfo& info, const GLContext* context) {
  return context ? context->CreateFontA(info) : FTHandler::Instance()->GetFont(info, nullptr, 0);
}

float LineRound(float v) { return std::floor(v + 0.5f); }

}  // namespace

// Nothing is cached in font_ yet, so the base class setter is enough here.
OvMultiLineLabel::OvMultiLineLabel() {
  FontInfo f;
  f.name = FTHandler::GetDefaultFontName();
  f.style = Regular;
  f.type = Pixmap;
  f.size = 14;
  f.billboarded = true;
  OvLabelStyle::SetFontInfo(f);
  SetColor(0x000000);
}

// A signal cannot be copied, so listeners stay with the source. The font is left out too, and the
// copy makes its own on first use.
OvMultiLineLabel::OvMultiLineLabel(const OvMultiLineLabel& o)
    : OvLabelStyle(o), OvBorderStyle(o), lines_(o.lines_), lineDistance_(o.lineDistance_) {}

// Connections to the target's signal stay in place, and the new text is not announced through it.
OvMultiLineLabel& OvMultiLineLabel::operator=(const OvMultiLineLabel& o) {
  OvLabelStyle::operator=(o);
  OvBorderStyle::operator=(o);
  lines_ = o.lines_;
  lineDistance_ = o.lineDistance_;
  return *this;
}

OvMultiLineLabel::~OvMultiLineLabel() = default;

void OvMultiLineLabel::SetFontInfo(const FontInfo& info) {
  OvLabelStyle::SetFontInfo(info);
  font_.reset();
}

// Label, border and line distance are all read from this one node, as SaveToConfig writes them,
// not from a child for each.
void OvMultiLineLabel::InitFromConfig(const ConfigNode& node) {
  OvLabelStyle::InitFromConfig(node);
  font_.reset();  // the description may have changed
  InitBorderFromConfig(node);
  if (node.HasAttribute("LineDistance")) lineDistance_ = node.GetFloatAttribute("LineDistance");
}

void OvMultiLineLabel::SaveToConfig(ConfigNode& node) const {
  OvLabelStyle::SaveToConfig(node);
  SaveBorderToConfig(node);
  node.SetFloatAttribute("LineDistance", lineDistance_);
}

// Rebuilds the font outside a context. The description of the present font wins over the style's,
// so one given through SetFont keeps its look. There is no fallback face here; if this yields
// null, the next GetFont tries again with one.
void OvMultiLineLabel::Init() {
  const FontInfo info = font_ ? font_->GetFontInfo() : GetFontInfo();
  font_.reset(FTHandler::Instance()->GetFont(info, nullptr, 0));
}

// Empty lines in the middle are kept: "a\r\n\nb\n" becomes "a", "" and "b". An empty text clears
// the lines and returns before the signal.
void OvMultiLineLabel::SetText(const std::string& text, bool notify) {
  lines_.clear();
  if (text.empty()) return;
  std::size_t start = 0;
  for (;;) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      if (start < text.size()) lines_.push_back(text.substr(start));
      break;
    }
    std::string line = text.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
    start = nl + 1;
  }
  if (notify) TextChangedSignal();
}

// Joins with plain new lines and puts none at the end, so the result can differ from the text set:
// "a\r\nb\n" comes back as "a\nb".
std::string OvMultiLineLabel::GetText() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

// Calls that alternate between contexts rebuild the font each time. The shared pointer returned
// keeps a replaced font alive for its holder, while a raw pointer from GetFontPointer does not.
boost::shared_ptr<OvFont> OvMultiLineLabel::GetFont(const GLContext* context) const {
  if (font_ && font_->GetContext() == context) return font_;
  font_.reset(MakeFontOrDefault([context](const FontInfo& info) { return MakeLineFont(info, context); }));
  return font_;
}

// The block is as wide as its widest line. Lines of 40, 60 and 30, each 12 high, with a distance
// of 4 give 60 x 44: 36 for the lines and 8 for two gaps. Sizes are appended, so the list must
// come in empty.
void OvMultiLineLabel::GetSize(OvFont& font, float& width, float& height, float lineDistance,
                               std::vector<std::pair<float, float>>& sizes) const {
  width = height = 0.0f;
  // Keeps lines_.size() - 1 below from wrapping round to a huge count.
  if (lines_.empty()) return;
  for (const std::string& line : lines_) {
    float w = 0, h = 0;
    font.GetTextSize(line, w, h);
    w = LineRound(w);
    h = LineRound(h);
    sizes.emplace_back(w, h);
    width = std::max(width, w);
    height += h;
  }
  height += lineDistance * float(lines_.size() - 1);
}

void OvMultiLineLabel::GetRect(OvRectF& rect, const OvRectF& area) const {
  Vector3D anchor(0, 0, 0);
  GetScreenPos(anchor, area, GetDistance());
  float w = 0, h = 0;
  std::vector<std::pair<float, float>> sizes;
  // Without a font the text counts as 0 x 0 and only the border extent gives the box a size.
  if (auto font = GetFont(nullptr)) GetSize(*font, w, h, lineDistance_, sizes);
  GetBorderRect(GetAttachPoint(), anchor.x, anchor.y, w, h, GetBorderExtent(), rect);
}

void OvMultiLineLabel::GetRect(GLContext& context, OvRectF& rect, const OvRectF& area) const {
  Vector3D d = GetDistance();
  context.LPtoDP(d.x, d.y, d.z);
  Vector3D anchor(0, 0, 0);
  GetScreenPos(anchor, area, d);
  float w = 0, h = 0;
  std::vector<std::pair<float, float>> sizes;
  GetSize(const_cast<OvFont&>(context.GetFont()), w, h, context.LPtoDP(lineDistance_), sizes);
  GetBorderRect(GetAttachPoint(), anchor.x, anchor.y, w, h, context.LPtoDP(GetBorderExtent()), rect);
}

// A null context selects plain OpenGL. There must be at least one line, because sizes.front() is
// read; both callers make sure of that.
void OvMultiLineLabel::DrawLines(GLContext* context, OvFont& font, const Vector3D& anchor) const {
  const float lineDistance = context ? context->LPtoDP(lineDistance_) : lineDistance_;
  const float extent = context ? context->LPtoDP(GetBorderExtent()) : GetBorderExtent();
  float width = 0, height = 0;
  std::vector<std::pair<float, float>> sizes;
  GetSize(font, width, height, lineDistance, sizes);
  const float x = anchor.x, y = anchor.y;
  OvRectF box;
  const AttachEnum::AttachPoint a = GetAttachPoint();
  GetBorderRect(a, x, y, width, height, extent, box);

  const AttachEnum::AttachPoint origin = context ? context->GetDefaultTextAttach() : AttachEnum::BottomLeft;
  const bool originLeft = AttachEnum::IsAttachedWest(origin);
  const bool originBottom = AttachEnum::IsAttachedSouth(origin);
  const float h1 = sizes.front().second;
  // The point at which the first string is placed, which depends on the corner the strings are
  // drawn from. For a bottom left origin, a north attach point at y 10, an extent of 5 and a first
  // line of 12 give sy = 27; a south one at y 100 with a block height of 44 gives 63.
  float sx, sy;
  if (originLeft)
    sx = AttachEnum::IsAttachedWest(a) ? x + extent : AttachEnum::IsAttachedEast(a) ? x - extent - width : x - width / 2;
  else
    sx = AttachEnum::IsAttachedWest(a) ? x + width + extent : AttachEnum::IsAttachedEast(a) ? x - extent : x + width / 2;
  if (originBottom)
    sy = AttachEnum::IsAttachedNorth(a)   ? y + extent + h1
         : AttachEnum::IsAttachedSouth(a) ? y - extent - height + h1
                                          : y - height / 2 + h1;
  else
    sy = AttachEnum::IsAttachedNorth(a) ? y + extent : AttachEnum::IsAttachedSouth(a) ? y - extent - height : y - height / 2;

  // The frame goes first so that the text lies on top of it, and the text colour is set after it
  // so that the frame's drawing cannot replace it.
  if (context) {
    DrawBorderToGLContext(*context, box);
    context->SetColor(GetColor(), 1.0f);
  } else {
    DrawBorder(box);
    glSetColor(GetColor(), 1.0f);
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Lines align against the widest one: in a block 60 wide a line of 40 moves by 20 to the
    // right, or by 10 when centred.
    const float lw = sizes[i].first;
    float lx = sx;
    if (GetTextAdjust() == AdjustRight)
      lx = sx + width - lw;
    else if (GetTextAdjust() == AdjustCenter)
      lx = sx + width / 2 - lw / 2;
    if (context) {
      context->DrawString(lx, sy, 0.0f, lines_[i], 0.0f);
    } else {
      // The colour set above is stored with this raster position, so it must already be in force.
      glRasterPos2f(lx, sy);
      font.Render(lines_[i]);
    }
    if (i + 1 < lines_.size()) sy += sizes[i + 1].second + lineDistance;
  }
}

void OvMultiLineLabel::Draw(const Vector3D& anchor, float) const {
  // The test for no lines also protects DrawLines, which reads the first size.
  if (!IsVisible() || lines_.empty()) return;
  auto font = GetFont(nullptr);
  if (!font) return;
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  DrawLines(nullptr, *font, anchor);
  glPopAttrib();
}

void OvMultiLineLabel::DrawToGLContext(GLContext& context, const Vector3D& anchor, float) const {
  if (!IsVisible() || lines_.empty()) return;
  auto font = GetFont(&context);
  if (!font) return;
  // Font and attributes are pushed after the last early return and popped in reverse order, so the
  // context gets back what it had.
  context.PushFont(font);
  context.PushAttrib(GL_ENABLE_BIT);
  // Culling off as well: a frame laid out with y down winds clockwise and
  // would vanish under the 3D scene's back-face culling.
  const unsigned off[3] = {GL_LIGHTING, GL_DEPTH_TEST, GL_CULL_FACE};
  context.DisableVec(off, 3);
  // The font is taken from the context after the push, so measuring uses the one the context draws
  // strings with.
  DrawLines(&context, const_cast<OvFont&>(context.GetFont()), anchor);
  context.PopAttrib();
  context.PopFont();
}

}  // namespace OvPlot
