#include "numeric/cluster/DendroGramNode.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <utility>

#include "numeric/containers/BoundedRead.h"
#include "platform/ncutil/NCError.h"
#include "utilities/bytestream/ByteStream.h"

namespace DendroGram {

OV_DEFINE_USTREAMABLE_DATA(DendroGramNode, 1, "Dendro")

namespace {

// A walk's stack is reserved once; a stored leaf count is only trusted that
// far, the vector grows beyond it when the tree really is that large.
constexpr std::int32_t kMaxReserve = 1 << 16;

}  // namespace

// Pre-order walk (node, left subtree, right subtree) with an explicit stack
// of pending right children. The next node is taken before the visit, so a
// visit may delete the node it is given. A missing child (a tree whose read
// broke off) is passed over. visit returns false to end the walk early.
template <class Visit>
void WalkTree(DendroGramNode* start, Visit visit) {
  std::vector<DendroGramNode*> pending;
  if (!start->isLeaf && start->leafCount > 1) pending.reserve(std::min(start->leafCount - 1, kMaxReserve));
  DendroGramNode* current = start;
  while (current != nullptr) {
    DendroGramNode* next = nullptr;
    if (!current->isLeaf) {
      if (current->right != nullptr) pending.push_back(current->right);
      next = current->left;
    }
    if (next == nullptr && !pending.empty()) {
      next = pending.back();
      pending.pop_back();
    }
    if (!visit(current)) return;
    current = next;
  }
}

namespace {

// The nodes of a subtree in pre-order; walked backwards, every node comes
// after both of its children.
std::vector<DendroGramNode*> PreOrder(DendroGramNode* start) {
  std::vector<DendroGramNode*> nodes;
  WalkTree(start, [&nodes](DendroGramNode* node) {
    nodes.push_back(node);
    return true;
  });
  return nodes;
}

}  // namespace

DendroGramNode::DendroGramNode() = default;

DendroGramNode::DendroGramNode(int item) : items(1, item) {}

DendroGramNode::DendroGramNode(std::vector<int> listed) : items(std::move(listed)) {
  std::sort(items.begin(), items.end());
}

DendroGramNode::DendroGramNode(float h, DendroGramNode* l, DendroGramNode* r)
    : isLeaf(false), left(l), right(r), height(h) {
  if (left == nullptr || right == nullptr)
    throw NCError(CString("Internal error in DendroGramNode: a join needs two subtrees"));
  left->parent = this;
  right->parent = this;
  leafCount = Leaves(left) + Leaves(right);
  SetXOffset();
}

DendroGramNode::DendroGramNode(const DendroGramNode& other) : UStreamBase(other) {
  CopyLocalData(other);
  try {
    std::vector<std::pair<DendroGramNode*, const DendroGramNode*>> pending;
    const DendroGramNode* source = &other;
    DendroGramNode* copy = this;
    for (;;) {
      if (!source->isLeaf && source->left != nullptr && source->right != nullptr) {
        pending.emplace_back(copy, source->right);
        DendroGramNode* child = new DendroGramNode();
        child->parent = copy;
        copy->left = child;
        source = source->left;
        copy = child;
      } else {
        if (pending.empty()) break;
        DendroGramNode* child = new DendroGramNode();
        child->parent = pending.back().first;
        pending.back().first->right = child;
        source = pending.back().second;
        pending.pop_back();
        copy = child;
      }
      copy->CopyLocalData(*source);
    }
  } catch (...) {
    // The constructor does not complete, so this node's own destructor will
    // not run: release what was built below it.
    if (left != nullptr) left->Destroy();
    if (right != nullptr) right->Destroy();
    throw;
  }
}

DendroGramNode::~DendroGramNode() = default;

void DendroGramNode::DestroyNode(DendroGramNode* node) { delete node; }

void DendroGramNode::Destroy() {
  WalkTree(this, [](DendroGramNode* node) {
    DestroyNode(node);
    return true;
  });
}

DendroGramNode& DendroGramNode::operator=(const DendroGramNode& other) {
  if (this == &other) return *this;
  DendroGramNode* copy = new DendroGramNode(other);
  const int oldLeaves = Leaves(this);
  DendroGramNode* const ownParent = parent;
  swap(*copy);
  // The node stays where it stands in its own tree; the copy now holds the
  // subtree that was replaced and takes it with it.
  parent = ownParent;
  copy->parent = nullptr;
  copy->Destroy();
  const int delta = Leaves(this) - oldLeaves;
  if (delta != 0)
    for (DendroGramNode* p = parent; p != nullptr; p = p->parent) p->leafCount += delta;
  UpdateUpwards();
  return *this;
}

void DendroGramNode::swap(DendroGramNode& other) {
  std::swap(isLeaf, other.isLeaf);
  items.swap(other.items);
  std::swap(left, other.left);
  std::swap(right, other.right);
  std::swap(height, other.height);
  std::swap(leafCount, other.leafCount);
  std::swap(xOffset, other.xOffset);
  std::swap(model, other.model);
  std::swap(parent, other.parent);
  for (DendroGramNode* node : {this, &other}) {
    if (node->isLeaf) continue;
    if (node->left != nullptr) node->left->parent = node;
    if (node->right != nullptr) node->right->parent = node;
  }
}

void DendroGramNode::CopyLocalData(const DendroGramNode& other) {
  isLeaf = other.isLeaf;
  items = other.items;
  height = other.height;
  leafCount = other.leafCount;
  xOffset = other.xOffset;
  model = other.model;
}

// ---- Layout ----------------------------------------------------------------

void DendroGramNode::SetXOffset() {
  if (isLeaf || left == nullptr || right == nullptr || leafCount <= 0) return;
  const double nL = Leaves(left);
  const double nR = Leaves(right);
  const double n = leafCount;
  xOffset = static_cast<float>(0.5 * ((right->xOffset * nR + nL) / n + left->xOffset * (nL / n)));
}

void DendroGramNode::UpdateUpwards() {
  for (DendroGramNode* p = parent; p != nullptr; p = p->parent) p->SetXOffset();
}

void DendroGramNode::RelayoutSubtree() {
  const std::vector<DendroGramNode*> nodes = PreOrder(this);
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) (*it)->SetXOffset();
  UpdateUpwards();
}

void DendroGramNode::SwapLeftAndRigth() {
  if (isLeaf) return;
  std::swap(left, right);
  SetXOffset();
  UpdateUpwards();
}

// ---- Reordering ------------------------------------------------------------
// Each decision depends only on properties of the two subtrees that an
// exchange does not change, so the exchanges are made during one walk and
// the layout figures are brought up to date once afterwards, children
// before parents. The figures are those that exchanging one node at a time
// and recomputing upwards would give, without the cost of one climb to the
// root per exchange.

void DendroGramNode::PrivateSortBySize() {
  if (!isLeaf && Leaves(right) < Leaves(left)) std::swap(left, right);
}

void DendroGramNode::PrivateSortByHeight() {
  if (!isLeaf && right->Height() < left->Height()) std::swap(left, right);
}

void DendroGramNode::PrivateMirrorImage() {
  if (!isLeaf) std::swap(left, right);
}

void DendroGramNode::SortBySize() const {
  auto* self = const_cast<DendroGramNode*>(this);
  if (self->isLeaf) return;
  WalkTree(self, [](DendroGramNode* node) {
    node->PrivateSortBySize();
    return true;
  });
  self->RelayoutSubtree();
}

void DendroGramNode::SortByHeight() const {
  auto* self = const_cast<DendroGramNode*>(this);
  if (self->isLeaf) return;
  WalkTree(self, [](DendroGramNode* node) {
    node->PrivateSortByHeight();
    return true;
  });
  self->RelayoutSubtree();
}

void DendroGramNode::MirrorImage() const {
  auto* self = const_cast<DendroGramNode*>(this);
  if (self->isLeaf) return;
  WalkTree(self, [](DendroGramNode* node) {
    node->PrivateMirrorImage();
    return true;
  });
  self->RelayoutSubtree();
}

void DendroGramNode::SortByIndex() const {
  auto* self = const_cast<DendroGramNode*>(this);
  if (self->isLeaf) return;
  // Backwards through the pre-order, a node meets the smallest items of its
  // children on top of the value stack: the left child's first.
  const std::vector<DendroGramNode*> nodes = PreOrder(self);
  std::vector<int> smallest;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    DendroGramNode* node = *it;
    if (node->isLeaf) {
      smallest.push_back(node->items.empty() ? std::numeric_limits<int>::max()
                                             : *std::min_element(node->items.begin(), node->items.end()));
      continue;
    }
    const int fromLeft = smallest.back();
    smallest.pop_back();
    const int fromRight = smallest.back();
    smallest.pop_back();
    if (fromRight < fromLeft) std::swap(node->left, node->right);
    smallest.push_back(std::min(fromLeft, fromRight));
  }
  self->RelayoutSubtree();
}

// ---- Queries ---------------------------------------------------------------

void DendroGramNode::GetLeafs(std::list<int>& out) const {
  WalkTree(const_cast<DendroGramNode*>(this), [&out](DendroGramNode* node) {
    if (node->isLeaf) out.insert(out.end(), node->items.begin(), node->items.end());
    return true;
  });
}

void DendroGramNode::GetNodes(const std::vector<int>& wanted, std::list<const DendroGramNode*>& out) const {
  WalkTree(const_cast<DendroGramNode*>(this), [&](DendroGramNode* node) {
    if (!node->isLeaf) return true;
    const bool all = std::all_of(node->items.begin(), node->items.end(), [&wanted](int item) {
      return std::binary_search(wanted.begin(), wanted.end(), item);
    });
    if (all) out.push_back(node);
    return true;
  });
  ReLink(out);
}

std::list<const DendroGramNode*>* DendroGramNode::GetNodes(const std::vector<int>& wanted) const {
  auto* out = new std::list<const DendroGramNode*>;
  try {
    GetNodes(wanted, *out);
  } catch (...) {
    delete out;
    throw;
  }
  return out;
}

void DendroGramNode::ReLink(std::list<const DendroGramNode*>& nodes) {
  // Two entries stand for siblings when they name the same node or two
  // children of one node; two roots are never siblings of each other.
  auto siblings = [](const DendroGramNode* a, const DendroGramNode* b) {
    return a == b || (a->parent != nullptr && a->parent == b->parent);
  };
  for (auto p = nodes.begin(); p != nodes.end();) {
    auto q = std::next(p);
    while (q != nodes.end() && !siblings(*p, *q)) ++q;
    if (q == nodes.end()) {
      ++p;
      continue;
    }
    if (*q != *p) *p = (*p)->parent;
    nodes.erase(q);
    bool removed = true;
    while (removed) {
      removed = false;
      for (auto e = nodes.begin(); e != p;) {
        if (siblings(*e, *p)) {
          if (*e != *p) *p = (*p)->parent;
          e = nodes.erase(e);
          removed = true;
        } else {
          ++e;
        }
      }
    }
  }
}

bool DendroGramNode::IsSubNode(const DendroGramNode* node) const {
  if (node == nullptr) return false;
  // Up the parent links rather than down the subtree: the cost of the
  // node's depth instead of the subtree's size, and no reliance on heights
  // growing towards the root (a tree built by the caller need not).
  for (const DendroGramNode* p = node; p != nullptr; p = p->parent)
    if (p == this) return true;
  return false;
}

void DendroGramNode::Normalise() {
  if (isLeaf) return;
  const float top = height;
  if (top == 0.0f || !std::isfinite(top)) return;
  WalkTree(this, [top](DendroGramNode* node) {
    if (!node->isLeaf) node->height /= top;
    return true;
  });
}

void DendroGramNode::Split(const std::list<int>& listed, float splitHeight) {
  const CString failure("Internal error in DendroGramNode::Split");
  if (!isLeaf || listed.empty()) throw NCError(failure);
  // Worked out on a copy so that a failure leaves the leaf as it was.
  std::vector<int> rest = items;
  for (int item : listed) {
    auto at = std::lower_bound(rest.begin(), rest.end(), item);
    if (at == rest.end() || *at != item) throw NCError(failure);
    rest.erase(at);
  }
  if (rest.empty()) throw NCError(failure);
  std::vector<int> taken(listed.begin(), listed.end());
  std::sort(taken.begin(), taken.end());

  DendroGramNode* a = new DendroGramNode();
  DendroGramNode* b = new DendroGramNode();
  a->items.swap(taken);
  b->items.swap(rest);
  a->parent = this;
  b->parent = this;
  isLeaf = false;
  height = splitHeight;
  left = a;
  right = b;
  leafCount = 2;
  items.clear();
  for (DendroGramNode* p = parent; p != nullptr; p = p->parent) ++p->leafCount;
  SetXOffset();
  UpdateUpwards();
}

bool DendroGramNode::operator==(const DendroGramNode& other) const {
  if (Leaves(this) != Leaves(&other)) return false;
  if (this == &other) return true;
  std::vector<const DendroGramNode*> pendingA;
  std::vector<const DendroGramNode*> pendingB;
  const DendroGramNode* x = this;
  const DendroGramNode* y = &other;
  for (;;) {
    if (x->xOffset != y->xOffset) return false;
    if (!y->isLeaf) {
      if (x->isLeaf) return false;
      if (x->height != y->height || x->leafCount != y->leafCount) return false;
      if (x->left == nullptr || x->right == nullptr || y->left == nullptr || y->right == nullptr)
        return x->left == y->left && x->right == y->right;
      pendingA.push_back(x->right);
      pendingB.push_back(y->right);
      x = x->left;
      y = y->left;
      continue;
    }
    if (!x->isLeaf || x->items != y->items) return false;
    if (pendingA.empty()) return true;
    x = pendingA.back();
    y = pendingB.back();
    pendingA.pop_back();
    pendingB.pop_back();
  }
}

// ---- Persistence -----------------------------------------------------------

bool DendroGramNode::UStreamableStartWrite(std::ostream& os) {
  if (streamed) return true;
  streamed = true;
  if (!MyStreamableData.Write(os)) return false;
  if (!UStreamableWriteBases(os)) return false;
  return UStreamableWrite(os);
}

bool DendroGramNode::UStreamableStartRead(std::istream& is) {
  if (streamed) return true;
  streamed = true;
  if (!MyStreamableData.Check(is)) return false;
  return UStreamableRead(is);
}

void DendroGramNode::UStreamableReset() {
  streamed = false;
  UStreamBase::UStreamableReset();
}

bool DendroGramNode::UStreamableWriteBases(std::ostream& os) { return UStreamBase::UStreamableStartWrite(os); }

bool DendroGramNode::UStreamableReadBases(std::istream& is) { return UStreamBase::UStreamableStartRead(is); }

bool DendroGramNode::Serialize(std::ostream& os) const {
  const std::uint8_t flag = isLeaf ? 1 : 0;
  WriteBytes(&flag, 1, os);
  WriteFourBytes(&xOffset, 1, os);
  if (isLeaf) {
    const std::uint32_t count = static_cast<std::uint32_t>(items.size());
    WriteFourBytes(&count, 1, os);
    if (count > 0) WriteFourBytes(items.data(), static_cast<int>(count), os);
  } else {
    WriteFourBytes(&height, 1, os);
    WriteFourBytes(&leafCount, 1, os);
  }
  return WriteFourBytes(&model, 1, os);
}

bool DendroGramNode::DeSerialize(std::istream& is) {
  std::uint8_t flag = 0;
  float offset = 0.0f;
  if (!ReadBytes(&flag, 1, is) || !ReadFourBytes(&offset, 1, is)) return false;
  std::vector<int> read;
  float h = -0.5f;
  std::int32_t count = 0;
  if (flag != 0) {
    std::uint32_t stored = 0;
    if (!ReadFourBytes(&stored, 1, is)) return false;
    // The item list grows only with the items the stream really holds.
    if (!ReadBoundedArray<std::int32_t>(is, stored, read, [](std::int32_t v) { return static_cast<int>(v); }))
      return false;
  } else {
    if (!ReadFourBytes(&h, 1, is) || !ReadFourBytes(&count, 1, is)) return false;
  }
  std::int32_t number = 0;
  if (!ReadFourBytes(&number, 1, is)) return false;
  isLeaf = flag != 0;
  xOffset = offset;
  items.swap(read);
  height = h;
  leafCount = count;
  model = number;
  left = nullptr;
  right = nullptr;
  return true;
}

bool DendroGramNode::UStreamableWrite(std::ostream& os) {
  bool ok = true;
  WalkTree(this, [&](DendroGramNode* node) {
    ok = node->Serialize(os);
    return ok;
  });
  return ok && os.good();
}

bool DendroGramNode::UStreamableRead(std::istream& is) {
  if (GetUStreamVersionNumber() > GetMyUStreamVersionNumber()) return false;
  if (!UStreamableReadBases(is)) return false;
  if (!isLeaf) {
    if (left != nullptr) left->Destroy();
    if (right != nullptr) right->Destroy();
    left = nullptr;
    right = nullptr;
  }
  if (!DeSerialize(is)) return false;

  DendroGramNode* current = this;
  std::vector<DendroGramNode*> pending;
  while (is.good()) {
    bool toRight = false;
    if (current->isLeaf) {
      if (pending.empty()) return IsConsistent();
      current = pending.back();
      pending.pop_back();
      toRight = true;
    } else {
      pending.push_back(current);
    }
    DendroGramNode* child = new DendroGramNode();
    if (!child->DeSerialize(is)) {
      DestroyNode(child);
      return false;
    }
    child->parent = current;
    (toRight ? current->right : current->left) = child;
    current = child;
  }
  return false;
}

bool DendroGramNode::IsConsistent() const {
  // A stored leaf count drives the layout arithmetic and every walk's
  // reservation, so it must be the count of the leaves really below; layout
  // figures and heights must be numbers.
  const std::vector<DendroGramNode*> nodes = PreOrder(const_cast<DendroGramNode*>(this));
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const DendroGramNode* node = *it;
    if (!std::isfinite(node->xOffset)) return false;
    if (node->isLeaf) continue;
    if (node->left == nullptr || node->right == nullptr) return false;
    if (!std::isfinite(node->height)) return false;
    if (node->leafCount != Leaves(node->left) + Leaves(node->right)) return false;
  }
  return true;
}

}  // namespace DendroGram
