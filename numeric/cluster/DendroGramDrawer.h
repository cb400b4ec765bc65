#pragma once
// Lays a dendrogram out in a rectangle of the caller's coordinates and sends
// its line segments and leaf labels to an output the caller implements for
// its drawing surface. The same layout answers mouse questions: the nodes
// near a point, the subtrees within a horizontal range and the clusters a
// horizontal cut line makes.
//
// Coordinates: x grows from left to right; a node height h lies at
// y = bottom - (bottom - top) * h / H, H being the root's height, so the
// root's bar is at top and the leaves stand at bottom. When H is 0 the level
// of every bar, and the upper end of every connector, is -99.
//
// The drawer holds only a pointer to the tree, which must outlive it; every
// call lays the tree out afresh from its layout figures, so a reordered tree
// is drawn in its new order at the next call.
#include <list>
#include <map>
#include <set>
#include <vector>

namespace DendroGram {

class DendroGramNode;

class DendroGramDrawOutput {
public:
  DendroGramDrawOutput() = default;
  DendroGramDrawOutput(const DendroGramDrawOutput&) = default;
  DendroGramDrawOutput& operator=(const DendroGramDrawOutput&) = default;
  virtual ~DendroGramDrawOutput() = default;

  // One straight segment belonging to node.
  virtual void DrawLine(float x1, float y1, float x2, float y2, const DendroGramNode* node) = 0;
  // The label of the leaf holding items, anchored at (x, y).
  virtual void DrawLabel(const std::vector<int>* items, float x, float y) = 0;
  // The rectangle the label anchored at (x, y) would cover; false when it
  // covers nothing.
  virtual bool GetLabelRect(const std::vector<int>* items, float x, float y, float* left, float* top,
                            float* width, float* height) = 0;
};

// Collects the segments that touch a search rectangle, with their distance
// from a point.
class HitTester : public DendroGramDrawOutput {
public:
  HitTester(float minX, float minY, float maxX, float maxY, float pointX, float pointY);

  void DrawLine(float x1, float y1, float x2, float y2, const DendroGramNode* node) override;
  void DrawLabel(const std::vector<int>*, float, float) override {}
  bool GetLabelRect(const std::vector<int>*, float, float, float*, float*, float*, float*) override {
    return false;
  }

  // Distance to node, nearest first; equal distances in the order drawn.
  const std::multimap<float, const DendroGramNode*>& GetHits() const { return hits; }

private:
  float minX, minY, maxX, maxY;
  float pointX, pointY;
  std::multimap<float, const DendroGramNode*> hits;
};

class DendroGramDrawer {
public:
  explicit DendroGramDrawer(const DendroGramNode* root);
  DendroGramDrawer(const DendroGramDrawer& other) = default;
  DendroGramDrawer& operator=(const DendroGramDrawer& other) = default;
  ~DendroGramDrawer();

  void DisplayLabels(bool on) { displayLabels = on; }
  // Subtrees left out of drawing, hit testing and label fitting.
  void AddExcluded(const DendroGramNode* node) { excluded.insert(node); }
  void ClearExcluded() { excluded.clear(); }
  // When any are given, only these subtrees are drawn, each where it stands
  // in the layout of the whole tree.
  void AddDrawn(const DendroGramNode* node) { drawn.insert(node); }
  void ClearDrawn() { drawn.clear(); }

  void Draw(DendroGramDrawOutput& out, float left, float right, float top, float bottom) const;
  // Moves bottom up so that the leaf labels fit above the given bottom; the
  // other three are left as they are.
  void AdjustForLabels(DendroGramDrawOutput& out, float& left, float& right, float& top, float& bottom) const;
  // The nodes whose segments lie within the tolerances of the point, nearest
  // first, without nodes that lie below another listed one; with
  // closestOnly only the nearest. A new list owned by the caller.
  std::list<const DendroGramNode*>* HitTest(float left, float right, float top, float bottom, float pointX,
                                            float pointY, float toleranceX, float toleranceY,
                                            bool closestOnly) const;
  // The largest subtrees whose leaf slot centres all lie within [a, b],
  // from left to right. A new list owned by the caller.
  std::list<const DendroGramNode*>* WidthHitTest(float left, float right, float a, float b) const;
  // The clusters a horizontal line at y = cut cuts off, from left to right.
  // A new list owned by the caller.
  std::list<const DendroGramNode*>* SplitByHeight(float top, float bottom, float cut) const;

private:
  bool IsExcluded(const DendroGramNode* node) const;

  const DendroGramNode* root;
  std::set<const DendroGramNode*> excluded;
  std::set<const DendroGramNode*> drawn;
  bool displayLabels = true;
};

}  // namespace DendroGram
