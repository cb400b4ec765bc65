/*
 * Layout is one walk that hands each node a horizontal span, and drawing, label fitting and the
 * range and cut queries are different steps run over it. Point hits reuse drawing itself, with an
 * output that measures segments instead of painting them. A step sees a node before its children
 * and the left subtree before the right, and by its answer prunes what lies below; the queries
 * rely on this to report whole subtrees from left to right. The excluded and drawn sets shape
 * drawing and therefore point hits, while the range and cut queries ignore both.
 */
#include "numeric/cluster/DendroGramDrawer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>

#include "numeric/cluster/DendroGramNode.h"
#include "numeric/containers/MissingValue.h"

namespace DendroGram {

namespace {

// A subtree with the horizontal span [x0, x1] it is given.
struct SpanEntry {
  const DendroGramNode* node;
  float x0;
  float x1;
};

// Pre-order walk over spans with an explicit stack of pending right-child
// entries: each internal node divides its span among its children in
// proportion to their leaf nodes. step answers whether to skip the entry's
// subtree.
template <class Step>
void SpanWalk(const SpanEntry& start, Step step) {
  std::vector<SpanEntry> pending;
  const int leaves = start.node->SizeLeafs();
  // Only the first reservation is capped, at 65536 entries; the vector still grows when a walk
  // needs more.
  if (leaves > 1) pending.reserve(static_cast<std::size_t>(std::min(leaves - 1, 1 << 16)));
  SpanEntry current = start;
  for (;;) {
    const bool skip = step(current);
    const DendroGramNode* node = current.node;
    // The leaf count is the divisor below, so a node that reports none is treated as having
    // nothing beneath it.
    if (!skip && !node->IsLeaf() && node->SizeLeafs() > 0) {
      const double nL = node->GetLeft()->SizeLeafs();
      const double n = node->SizeLeafs();
      // With 1 of 4 leaves on the left, a span from 0 to 100 splits at 25. Both children take the
      // same rounded value, so their spans meet without a gap.
      const float split = static_cast<float>(current.x0 + (static_cast<double>(current.x1) - current.x0) * (nL / n));
      pending.push_back({node->GetRight(), split, current.x1});
      current = {node->GetLeft(), current.x0, split};
      continue;
    }
    if (pending.empty()) return;
    current = pending.back();
    pending.pop_back();
  }
}

// Keeps the first occurrence of every node and drops every node that lies
// below another node of the list.
std::list<const DendroGramNode*>* Outermost(const std::vector<const DendroGramNode*>& ordered) {
  std::vector<const DendroGramNode*> unique;
  std::unordered_set<const DendroGramNode*> seen;
  for (const DendroGramNode* node : ordered)
    if (seen.insert(node).second) unique.push_back(node);
  auto result = std::make_unique<std::list<const DendroGramNode*>>();
  for (const DendroGramNode* node : unique) {
    // IsSubNode also answers true for the node itself, hence the explicit inequality. Every node
    // is tested against the others, so the cost grows with the square of the list length.
    const bool below = std::any_of(unique.begin(), unique.end(), [node](const DendroGramNode* other) {
      return other != node && other->IsSubNode(node);
    });
    if (!below) result->push_back(node);
  }
  // Until this point the unique_ptr frees the list if an insertion throws; from here the caller
  // owns it.
  return result.release();
}

}  // namespace

// ---- Hit tester ------------------------------------------------------------

HitTester::HitTester(float minX_, float minY_, float maxX_, float maxY_, float pointX_, float pointY_)
    : minX(minX_), minY(minY_), maxX(maxX_), maxY(maxY_), pointX(pointX_), pointY(pointY_) {}

// Works on the segment's bounding box, which is the segment itself for the horizontal bars and
// vertical connectors that Draw sends. A slanted segment would be measured by its box.
void HitTester::DrawLine(float x1, float y1, float x2, float y2, const DendroGramNode* node) {
  const float boxLeft = std::min(x1, x2);
  const float boxRight = std::max(x1, x2);
  const float boxTop = std::min(y1, y2);
  const float boxBottom = std::max(y1, y2);
  if (maxX < boxLeft || minX > boxRight || maxY < boxTop || minY > boxBottom) return;
  float dx = 0.0f;
  if (pointX < boxLeft)
    dx = boxLeft - pointX;
  else if (pointX > boxRight)
    dx = pointX - boxRight;
  float dy = 0.0f;
  if (pointY < boxTop)
    dy = boxTop - pointY;
  else if (pointY > boxBottom)
    dy = pointY - boxBottom;
  // For a point at (0, 0) and a bar from (3, 4) to (10, 4), dx is 3 and dy is 4, giving 5. A point
  // inside the box has distance 0.
  hits.emplace(std::sqrt(dx * dx + dy * dy), node);
}

// ---- Drawer ----------------------------------------------------------------

DendroGramDrawer::DendroGramDrawer(const DendroGramNode* root_) : root(root_) {}

DendroGramDrawer::~DendroGramDrawer() = default;

// Looks for an excluded node at or above the given one. Draw may start at a chosen subtree below
// an excluded node, where the walk would not have met that ancestor.
bool DendroGramDrawer::IsExcluded(const DendroGramNode* node) const {
  return std::any_of(excluded.begin(), excluded.end(),
                     [node](const DendroGramNode* e) { return e->IsSubNode(node); });
}

void DendroGramDrawer::Draw(DendroGramDrawOutput& out, float left, float right, float top, float bottom) const {
  if (root == nullptr) return;
  const float top_height = root->Height();
  // A root height that is infinite or NaN is handled like 0, since no level can be scaled by it.
  const bool flat = top_height == 0.0f || !std::isfinite(top_height);
  auto level = [&](float h) -> float {
    if (flat) return NCMisVal<float>;
    // With top 10, bottom 110 and a root height of 4, a node of height 1 lies at 110 - 100 * 1 / 4
    // = 85.
    return static_cast<float>(bottom - (static_cast<double>(bottom) - top) * h / top_height);
  };

  std::vector<SpanEntry> starts;
  if (drawn.empty()) {
    starts.push_back({root, left, right});
  } else {
    // Walks the whole tree so that chosen subtrees keep their place in the full layout. A chosen
    // node inside another chosen one gets no start of its own and is not drawn twice. Once as many
    // starts as chosen nodes are found, the remaining entries are skipped.
    SpanWalk({root, left, right}, [&](const SpanEntry& entry) {
      if (starts.size() >= drawn.size()) return true;
      if (drawn.count(entry.node) == 0) return false;
      starts.push_back(entry);
      return true;
    });
  }

  for (const SpanEntry& start : starts) {
    SpanWalk(start, [&](const SpanEntry& entry) {
      const DendroGramNode* node = entry.node;
      if (IsExcluded(node)) return true;
      float x;
      float y;
      if (node->IsLeaf()) {
        x = (entry.x0 + entry.x1) / 2;
        y = bottom;
        if (displayLabels) out.DrawLabel(node->Items(), x, y);
      } else {
        const DendroGramNode* l = node->GetLeft();
        const DendroGramNode* r = node->GetRight();
        const double nL = l->SizeLeafs();
        const double nR = r->SizeLeafs();
        const double n = node->SizeLeafs();
        const double width = static_cast<double>(entry.x1) - entry.x0;
        // A child's offset is a fraction of its own span. For width 100, one leaf left, three
        // right and offsets of 0.5, the bar runs from 12.5 to 62.5.
        const float xl = static_cast<float>(entry.x0 + width * (l->GetXOffset() * nL / n));
        const float xr = static_cast<float>(entry.x0 + width * (nL / n + r->GetXOffset() * nR / n));
        y = level(node->Height());
        out.DrawLine(xl, y, xr, y, node);
        // The middle of the bar is also what SetXOffset stores as a fraction, so the connector
        // rising from here meets the end of the parent's bar. Stale offsets would pull the two
        // apart.
        x = (xl + xr) / 2;
      }
      // The tree drawn may be part of a larger one: its own root has no
      // connector upwards.
      if (node != root && node->GetParent() != nullptr) out.DrawLine(x, y, x, level(node->GetParent()->Height()), node);
      return false;
    });
  }
}

void DendroGramDrawer::AdjustForLabels(DendroGramDrawOutput& out, float& left, float& right, float& top,
                                       float& bottom) const {
  if (!displayLabels || root == nullptr) return;
  bool any = false;
  float minX = NCMisVal<float>, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  SpanWalk({root, left, right}, [&](const SpanEntry& entry) {
    // A direct lookup is enough here: the walk starts at the root and so meets an excluded node
    // before anything below it.
    if (excluded.count(entry.node) != 0) return true;
    if (!entry.node->IsLeaf()) return false;
    float l = 0.0f, t = 0.0f, w = 0.0f, h = 0.0f;
    if (!out.GetLabelRect(entry.node->Items(), (entry.x0 + entry.x1) / 2, bottom, &l, &t, &w, &h)) return false;
    if (!any) {
      minX = l;
      minY = t;
      maxX = l + w;
      maxY = t + h;
      any = true;
    } else {
      minX = std::min(minX, l);
      minY = std::min(minY, t);
      maxX = std::max(maxX, l + w);
      maxY = std::max(maxY, t + h);
    }
    return false;
  });
  (void)top;
  // Labels were measured at the old bottom, so their overhang is taken off once: with bottom 100
  // and labels reaching 115, bottom becomes 85.
  if (any && bottom < maxY) bottom = bottom - (maxY - bottom);
}

std::list<const DendroGramNode*>* DendroGramDrawer::HitTest(float left, float right, float top, float bottom,
                                                            float pointX, float pointY, float toleranceX,
                                                            float toleranceY, bool closestOnly) const {
  HitTester tester(pointX - toleranceX, pointY - toleranceY, pointX + toleranceX, pointY + toleranceY, pointX,
                   pointY);
  // Drawing into the tester confines hits to what Draw would show with the same sets and
  // rectangle.
  Draw(tester, left, right, top, bottom);
  const auto& hits = tester.GetHits();
  std::vector<const DendroGramNode*> ordered;
  if (!hits.empty()) {
    const float nearest = hits.begin()->first;
    for (const auto& [distance, node] : hits) {
      // Hits are sorted by distance, so the first larger one ends the search; nodes tied exactly
      // with the nearest are all kept.
      if (closestOnly && distance != nearest) break;
      ordered.push_back(node);
    }
  }
  // A node drawn with several segments counts at its nearest one; the
  // nearest distance of each node is the first met in the ordered hits, so
  // keeping first occurrences before or after the cut to the nearest gives
  // the same list.
  return Outermost(ordered);
}

std::list<const DendroGramNode*>* DendroGramDrawer::WidthHitTest(float left, float right, float a, float b) const {
  const float lo = std::min(a, b);
  const float hi = std::max(a, b);
  std::multimap<float, const DendroGramNode*> recorded;
  if (root != nullptr) {
    SpanWalk({root, left, right}, [&](const SpanEntry& entry) {
      const int n = entry.node->SizeLeafs();
      // Half the width of one leaf slot. A span from 0 to 40 with 4 leaves has its outer slot
      // centres at 5 and 35, so the range 5 to 35 already takes in the whole subtree.
      const float half = (entry.x1 - entry.x0) / (2.0f * static_cast<float>(n));
      if (lo <= entry.x0 + half && hi >= entry.x1 - half) {
        recorded.emplace(entry.x0, entry.node);
        // Stopping at the first subtree that fits is what makes the reported ones the largest.
        return true;
      }
      return false;
    });
  }
  std::vector<const DendroGramNode*> ordered;
  for (const auto& hit : recorded) ordered.push_back(hit.second);
  return Outermost(ordered);
}

std::list<const DendroGramNode*>* DendroGramDrawer::SplitByHeight(float top, float bottom, float cut) const {
  std::multimap<float, const DendroGramNode*> recorded;
  if (root != nullptr) {
    // The height whose level is the cut line. A rectangle without height
    // gives an infinite or undefined height, which the comparisons below
    // turn into the root alone or nothing.
    const double t = (static_cast<double>(bottom) - cut) * root->Height() / (static_cast<double>(bottom) - top);
    // The spans serve only to order the results from left to right, so any wide range would do.
    SpanWalk({root, 0.0f, FLT_MAX}, [&](const SpanEntry& entry) {
      const DendroGramNode* node = entry.node;
      const double h = node->Height();
      const bool atTop = node == root || node->GetParent() == nullptr;
      // With top 0, bottom 100, root height 10 and cut 40, t is 6. A node of height 5 under a
      // parent of height 8 is one cluster, whereas a node of exactly 6 counts as cut and its
      // children are looked at instead.
      if (h < t && (atTop || node->GetParent()->Height() >= t)) {
        recorded.emplace(entry.x0, node);
        return true;
      }
      return false;
    });
  }
  auto result = std::make_unique<std::list<const DendroGramNode*>>();
  // Nothing below a recorded node is visited, so no entry lies beneath another and Outermost is
  // not needed.
  for (const auto& hit : recorded) result->push_back(hit.second);
  return result.release();
}

}  // namespace DendroGram
