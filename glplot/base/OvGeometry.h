/*
 * Provides value types for points and rectangles, in an integer and a float form. Rectangles store
 * a corner and a signed size and compute the right and bottom edges on demand, so moving the left
 * or top edge through its setter moves the opposite edge too. Containment and intersection tests
 * assume sizes that are not negative, so a rectangle built from two arbitrary corners should be
 * normalized first.
 */
#pragma once
// Integer and float points and rectangles of the plot engine, in pixel or plot
// coordinates. A rectangle keeps its edges as given (width and height may be
// negative) until Normalized() or CreateRect() is used.

#include <algorithm>

namespace OvPlot {

struct OvPoint {
  int x = 0;
  int y = 0;
  OvPoint() = default;
  OvPoint(int px, int py) : x(px), y(py) {}
  bool operator==(const OvPoint&) const = default;
};

struct OvPointF {
  float x = 0.0f;
  float y = 0.0f;
  OvPointF() = default;
  OvPointF(float px, float py) : x(px), y(py) {}
  bool operator==(const OvPointF&) const = default;
};

class OvRect {
public:
  OvRect() = default;
  OvRect(int x, int y, int width, int height) : top_(y), left_(x), width_(width), height_(height) {}
  // The first point stays the stored corner, whatever its position: (10, 2) and (6, 8) give left
  // 10 and width -4.
  OvRect(const OvPoint& a, const OvPoint& b) : top_(a.y), left_(a.x), width_(b.x - a.x), height_(b.y - a.y) {}

  // Sorts the coordinates, so any two opposite corners will do: (10, 2) and (6, 8) give left 6,
  // top 2, width 4 and height 6.
  static OvRect CreateRect(const OvPoint& a, const OvPoint& b) {
    return OvRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - std::min(a.x, b.x),
                  std::max(a.y, b.y) - std::min(a.y, b.y));
  }

  void SetRect(int x, int y, int width, int height) { *this = OvRect(x, y, width, height); }
  // Each argument moves one edge. The size takes the difference because the left and top edges
  // have already moved: with dLeft 2 and dRight 5 the width grows by 3 and the right edge moves by
  // 5.
  void Adjust(int dLeft, int dTop, int dRight, int dBottom) {
    left_ += dLeft;
    top_ += dTop;
    width_ += dRight - dLeft;
    height_ += dBottom - dTop;
  }

  int Top() const { return top_; }
  int Left() const { return left_; }
  int Right() const { return left_ + width_; }
  int Bottom() const { return top_ + height_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Keeps the height, so the bottom edge moves along with the top.
  void SetTop(int t) { top_ = t; }
  void SetLeft(int l) { left_ = l; }
  // Keeps the left edge and changes the width; when both edges are to be set, the left one must
  // come first.
  void SetRight(int r) { width_ = r - left_; }
  void SetBottom(int b) { height_ = b - top_; }
  void SetWidth(int w) { width_ = w; }
  void SetHeight(int h) { height_ = h; }
  void SetBottomRight(const OvPoint& p) {
    width_ = p.x - left_;
    height_ = p.y - top_;
  }

  OvPoint TopLeft() const { return OvPoint(left_, top_); }
  OvPoint BottomRight() const { return OvPoint(Right(), Bottom()); }
  // Integer division drops the half: left 0 and width 5 give a centre x of 2.
  OvPoint Center() const { return OvPoint(left_ + width_ / 2, top_ + height_ / 2); }

  // Both sizes must be zero, so a horizontal or vertical line is not empty and can still
  // intersect.
  bool IsEmpty() const { return width_ == 0 && height_ == 0; }
  OvRect Normalized() const {
    OvRect r = *this;
    if (r.width_ < 0) {
      // The corner moves by the negative width before the sign flips, which keeps the covered
      // area: left 10 and width -4 become left 6 and width 4.
      r.left_ += r.width_;
      r.width_ = -r.width_;
    }
    if (r.height_ < 0) {
      r.top_ += r.height_;
      r.height_ = -r.height_;
    }
    return r;
  }

  // All four edges are inclusive, so a width of 10 covers 11 integer columns. With a negative
  // width or height no point matches.
  bool Contains(int x, int y) const { return left_ <= x && x <= Right() && top_ <= y && y <= Bottom(); }
  bool Contains(const OvPoint& p) const { return Contains(p.x, p.y); }
  bool Contains(const OvRect& r) const {
    return left_ <= r.Left() && r.Right() <= Right() && top_ <= r.Top() && r.Bottom() <= Bottom();
  }
  bool Intersects(const OvRect& r) const {
    if (IsEmpty() || r.IsEmpty()) return false;
    // The larger of the near edges is compared with the smaller of the far ones; equality counts,
    // so rectangles that share just an edge or a corner intersect.
    return std::max(left_, r.left_) <= std::min(Right(), r.Right()) &&
           std::max(top_, r.top_) <= std::min(Bottom(), r.Bottom());
  }

  bool operator==(const OvRect&) const = default;

private:
  int top_ = 0;
  int left_ = 0;
  int width_ = 0;
  int height_ = 0;
};

class OvRectF {
public:
  OvRectF() = default;
  OvRectF(float x, float y, float width, float height) : top_(y), left_(x), width_(width), height_(height) {}
  // Copies the corner and the signed size as they are, without normalizing. It is explicit because
  // large int values can lose precision as floats.
  explicit OvRectF(const OvRect& r)
      : top_(float(r.Top())), left_(float(r.Left())), width_(float(r.Width())), height_(float(r.Height())) {}
  OvRectF(const OvPointF& a, const OvPointF& b) : top_(a.y), left_(a.x), width_(b.x - a.x), height_(b.y - a.y) {}

  static OvRectF CreateRect(const OvPointF& a, const OvPointF& b) {
    return OvRectF(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - std::min(a.x, b.x),
                   std::max(a.y, b.y) - std::min(a.y, b.y));
  }
  // Converts before subtracting, so the size is computed in float.
  static OvRectF CreateRect(const OvPoint& a, const OvPoint& b) {
    return CreateRect(OvPointF(float(a.x), float(a.y)), OvPointF(float(b.x), float(b.y)));
  }

  void SetRect(float x, float y, float width, float height) { *this = OvRectF(x, y, width, height); }
  void Adjust(float dLeft, float dTop, float dRight, float dBottom) {
    left_ += dLeft;
    top_ += dTop;
    width_ += dRight - dLeft;
    height_ += dBottom - dTop;
  }
  // Changes just the corner; the far edges follow because they are derived from it.
  void Translate(const OvPointF& d) {
    left_ += d.x;
    top_ += d.y;
  }

  float Top() const { return top_; }
  float Left() const { return left_; }
  float Right() const { return left_ + width_; }
  float Bottom() const { return top_ + height_; }
  float Width() const { return width_; }
  float Height() const { return height_; }
  void SetTop(float t) { top_ = t; }
  void SetLeft(float l) { left_ = l; }
  // As the width is derived from the current left edge, a later SetLeft shifts the right edge
  // again.
  void SetRight(float r) { width_ = r - left_; }
  void SetBottom(float b) { height_ = b - top_; }
  void SetWidth(float w) { width_ = w; }
  void SetHeight(float h) { height_ = h; }
  void SetBottomRight(const OvPointF& p) {
    width_ = p.x - left_;
    height_ = p.y - top_;
  }

  OvPointF TopLeft() const { return OvPointF(left_, top_); }
  OvPointF BottomRight() const { return OvPointF(Right(), Bottom()); }
  OvPointF Center() const { return OvPointF(left_ + width_ * 0.5f, top_ + height_ * 0.5f); }

  // Negative sizes count as empty here when both are negative or zero, whereas OvRect tests for
  // exactly zero.
  bool IsEmpty() const { return width_ <= 0 && height_ <= 0; }
  OvRectF Normalized() const {
    OvRectF r = *this;
    if (r.width_ < 0) {
      r.left_ += r.width_;
      r.width_ = -r.width_;
    }
    if (r.height_ < 0) {
      r.top_ += r.height_;
      r.height_ = -r.height_;
    }
    return r;
  }

  bool Contains(float x, float y) const { return left_ <= x && x <= Right() && top_ <= y && y <= Bottom(); }
  bool Contains(const OvPointF& p) const { return Contains(p.x, p.y); }
  bool Contains(const OvPoint& p) const { return Contains(float(p.x), float(p.y)); }
  bool Contains(const OvRectF& r) const {
    return left_ <= r.Left() && r.Right() <= Right() && top_ <= r.Top() && r.Bottom() <= Bottom();
  }
  bool Intersects(const OvRectF& r) const {
    if (IsEmpty() || r.IsEmpty()) return false;
    return std::max(left_, r.left_) <= std::min(Right(), r.Right()) &&
           std::max(top_, r.top_) <= std::min(Bottom(), r.Bottom());
  }

  // Compares the stored floats exactly, with no tolerance.
  bool operator==(const OvRectF&) const = default;

private:
  float top_ = 0.0f;
  float left_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

}  // namespace OvPlot
