#pragma once
// Objects of a 3D scene that can take over the mouse when the pointer comes
// near them. Every grabber sits in one process-wide pool, in creation order.

#include <vector>

namespace OvPlot {

class Camera;
struct OvMouseEvent;  // the view's event records
struct OvWheelEvent;

class MouseGrabber {
public:
  MouseGrabber();
  virtual ~MouseGrabber();
  MouseGrabber(const MouseGrabber&) : MouseGrabber() {}
  MouseGrabber& operator=(const MouseGrabber&) { return *this; }

  // Sets GrabsMouse() for the pointer at (x, y) in view pixels.
  virtual void CheckIfGrabsMouse(int x, int y, const Camera* camera) = 0;
  virtual bool MousePressEvent(OvMouseEvent*, Camera*) { return false; }
  virtual bool MouseDoubleClickEvent(OvMouseEvent*, Camera*) { return false; }
  virtual bool MouseReleaseEvent(OvMouseEvent*, Camera*) { return false; }
  virtual bool MouseMoveEvent(OvMouseEvent*, Camera*) { return false; }
  virtual bool WheelEvent(OvWheelEvent*, Camera*) { return false; }

  bool GrabsMouse() const { return grabsMouse_; }
  void SetGrabsMouse(bool g) { grabsMouse_ = g; }

  static const std::vector<MouseGrabber*>& MouseGrabberPool();
  bool IsInMouseGrabberPool() const;
  void AddInMouseGrabberPool();
  void RemoveFromMouseGrabberPool();
  static void ClearMouseGrabberPool(bool autoDelete = false);

private:
  bool grabsMouse_ = false;
};

}  // namespace OvPlot
