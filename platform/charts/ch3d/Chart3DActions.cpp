// Mouse rotation of a 3D chart through the actions the caller binds
// (message, key state, action): a drag turns the view in place, changing
// the rotation properties so that callers reading them see the new view.
#include <algorithm>
#include <cmath>

#include "platform/charts/ch3d/Chart3DControl.h"

namespace ovch {

namespace {
// A binding applies when its key state is held and no other modifier key
// (Shift, Ctrl) is: a plain drag and a Shift drag may do different things.
bool KeysMatch(int modifier, WPARAM keys) {
  const auto wanted = static_cast<WPARAM>(modifier);
  return (keys & wanted) == wanted && ((keys & ~wanted) & (MK_SHIFT | MK_CONTROL)) == 0;
}
}  // namespace

bool Chart3DControl::MouseMessage(UINT message, WPARAM keys, int x, int y) {
  for (const Action3D& a : m_actions) {
    if (a.message != message || !KeysMatch(a.modifier, keys)) continue;
    switch (a.action) {
    case kAction3DStartRotate:
      m_rotating = true;
      m_lastX = x;
      m_lastY = y;
      return true;
    case kAction3DRotate: {
      if (!m_rotating) return false;
      const double spin = std::fmod(m_values.GetReal(1812) + (x - m_lastX) * kDegreesPerPixel3D, 360.0);
      const double elevation = std::clamp(m_values.GetReal(1803) + (y - m_lastY) * kDegreesPerPixel3D, -90.0, 90.0);
      m_lastX = x;
      m_lastY = y;
      m_values.SetReal(1812, spin);
      m_values.SetReal(1803, elevation);
      Redraw();
      return true;
    }
    case kAction3DEndRotate:
      m_rotating = false;
      return true;
    default: break;
    }
  }
  return false;
}

}  // namespace ovch
