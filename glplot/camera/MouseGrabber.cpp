/*
 * Keeps a registry of bare pointers that constructors join and destructors leave, so a destroyed
 * grabber is not left listed.
 */
#include "glplot/camera/MouseGrabber.h"

#include <algorithm>

namespace OvPlot {

namespace {
std::vector<MouseGrabber*>& Pool() {
  // Built inside the first grabber's constructor, so it outlives grabbers with static storage.
  static std::vector<MouseGrabber*> pool;
  return pool;
}
}  // namespace

MouseGrabber::MouseGrabber() { AddInMouseGrabberPool(); }

MouseGrabber::~MouseGrabber() { RemoveFromMouseGrabberPool(); }

const std::vector<MouseGrabber*>& MouseGrabber::MouseGrabberPool() { return Pool(); }

bool MouseGrabber::IsInMouseGrabberPool() const {
  return std::find(Pool().begin(), Pool().end(), this) != Pool().end();
}

void MouseGrabber::AddInMouseGrabberPool() {
  // One entry at most, so the single erase on removal suffices.
  if (!IsInMouseGrabberPool()) Pool().push_back(this);
}

void MouseGrabber::RemoveFromMouseGrabberPool() {
  auto it = std::find(Pool().begin(), Pool().end(), this);
  if (it != Pool().end()) Pool().erase(it);
}

// With autoDelete each member must come from new; without it they live on, unlisted until added
// again.
void MouseGrabber::ClearMouseGrabberPool(bool autoDelete) {
  // Emptied first, so the destructors below find nothing to remove.
  std::vector<MouseGrabber*> members;
  members.swap(Pool());
  if (autoDelete)
    for (MouseGrabber* g : members) delete g;
}

}  // namespace OvPlot
