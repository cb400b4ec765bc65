// Event dispatch of the view: which object a press, move, release, wheel
// turn or double click goes to, click and keyboard actions, camera paths
// from the keyboard, and picking with the selection buffer.
#include "glplot/base/OvRGB.h"
#include "glplot/base/OvValues.h"
#include "glplot/camera/Camera.h"
#include "glplot/camera/KeyFrameInterpolator.h"
#include "glplot/view/GLView.h"
#include "glplot/view/GLViewSignals.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace OvPlot {

namespace {

// The double-press clock of the path keys: one stamp for the process.
ClockStamp& PathKeyStamp() {
  static ClockStamp stamp = ClockNow();
  return stamp;
}

}  // namespace

// ---- mouse grabbers ---------------------------------------------------------------

void GLView::SetMouseGrabber(MouseGrabber* grabber) {
  // A disabled grabber is refused and the current one stays, which is why MouseMoveEvent compares
  // mouseGrabber_ afterwards. Null passes and releases the mouse.
  if (grabber && !MouseGrabberIsEnabled(grabber)) return;
  mouseGrabber_ = grabber;
  auto* frame = dynamic_cast<ManipulatedFrame*>(grabber);
  auto* cameraFrame = dynamic_cast<ManipulatedCameraFrame*>(grabber);
  mouseGrabberIsAManipulatedFrame_ = frame != nullptr;
  // The camera's own frame is left out, so that it keeps its camera actions when it is the
  // grabber; other camera frames are handled as plain frames. A null grabber clears both flags,
  // since dynamic_cast of null gives null.
  mouseGrabberIsAManipulatedCameraFrame_ = cameraFrame != nullptr && cameraFrame != camera_->GetFrame();
  Signals().MouseGrabberChanged(grabber);
}

// Does not touch mouseGrabber_: a grabber that holds the mouse while it is disabled keeps it until
// MouseMoveEvent or MouseReleaseEvent lets it go.
void GLView::SetMouseGrabberIsEnabled(const MouseGrabber* grabber, bool enabled) {
  if (enabled)
    disabledGrabbers_.erase(grabber);
  else
    disabledGrabbers_.insert(grabber);
}

// ---- mouse events -------------------------------------------------------------------

// A manipulated frame that is a camera frame gets the plain frame versions
// of the actions, not the camera frame's inverted ones.
namespace {
// The qualified name calls ManipulatedFrame's own version, whatever the dynamic type of f; the
// other branch lets a derived frame use its override.
void StartOn(ManipulatedFrame* f, bool plain, MouseAction a, bool c) {
  if (plain)
    f->ManipulatedFrame::StartAction(a, c);
  else
    f->StartAction(a, c);
}
}  // namespace

bool GLView::MousePressEvent(OvMouseEvent* e) {
  pressX_ = e->x;
  pressY_ = e->y;
  pressButton_ = e->button;
  pressModifiers_ = e->modifiers;
  pressXButton_ = e->xButton;
  pressWindow_ = e->window;
  if (mouseGrabber_) {
    if (mouseGrabberIsAManipulatedFrame_) {
      auto* f = static_cast<ManipulatedFrame*>(dynamic_cast<ManipulatedFrame*>(mouseGrabber_));
      // Only the button counts here: a grabbed frame reacts without its modifiers. With the
      // default Control|L rotation, a plain left press on such a frame rotates it. The first frame
      // binding with the button, in order of state, is used.
      for (const auto& [state, b] : mouseBindings_)
        if (b.handler == MouseHandlerFrame && (state & kButtonMask) == e->button) {
          const bool plain = mouseGrabberIsAManipulatedCameraFrame_;
          StartOn(f, plain, b.action, b.withConstraint);
          if (plain)
            f->ManipulatedFrame::MousePressEvent(e, camera_);
          else
            f->MousePressEvent(e, camera_);
          break;
        }
    } else {
      mouseGrabber_->MousePressEvent(e, camera_);
    }
    if (IsWindow()) Invalidate(TRUE);
    return true;
  }
  // Clicks are looked up before drags, and a single click acts at the press, without waiting for
  // the release or taking the capture.
  ClickKey key;
  key.modifiers = e->modifiers;
  key.button = e->button;
  auto click = clickBindings_.find(key);
  if (click != clickBindings_.end()) {
    PerformClickAction(click->second, e);
    return true;
  }
  auto it = mouseBindings_.find(e->button | e->modifiers);
  if (it == mouseBindings_.end()) return false;
  const MouseBinding& b = it->second;
  if (b.handler == MouseHandlerCamera) {
    camera_->GetFrame()->StartAction(b.action, b.withConstraint);
    camera_->GetFrame()->MousePressEvent(e, camera_);
  } else if (manipulatedFrame_) {
    StartOn(manipulatedFrame_, manipulatedFrameIsACamera_, b.action, b.withConstraint);
    if (manipulatedFrameIsACamera_)
      manipulatedFrame_->ManipulatedFrame::MousePressEvent(e, camera_);
    else
      manipulatedFrame_->MousePressEvent(e, camera_);
  }
  // Capture keeps moves and the release coming when the mouse leaves the window, so that the drag
  // can end; MouseReleaseEvent gives it back.
  if (b.action == MouseActionRotate || b.action == MouseActionZoom || b.action == MouseActionTranslate) {
    if (IsWindow()) SetCapture();
    return true;
  }
  if (b.action != MouseActionRotateInScreen) return true;
  if (IsWindow()) Invalidate(TRUE);
  return true;
}

// Offers the move to one receiver in fixed order: the grabber, the camera frame being dragged, the
// manipulated frame being dragged, and only when none is active the search for a new grabber. A
// drag therefore cannot be taken over by a grabber it passes.
bool GLView::MouseMoveEvent(OvMouseEvent* e) {
  if (mouseGrabber_) {
    // Asked again at every move: the grabber gives up the mouse by no longer claiming it, and is
    // then dropped.
    mouseGrabber_->CheckIfGrabsMouse(e->x, e->y, camera_);
    if (mouseGrabber_->GrabsMouse()) {
      if (mouseGrabberIsAManipulatedCameraFrame_)
        static_cast<ManipulatedFrame*>(dynamic_cast<ManipulatedFrame*>(mouseGrabber_))
            ->ManipulatedFrame::MouseMoveEvent(e, camera_);
      else
        mouseGrabber_->MouseMoveEvent(e, camera_);
    } else {
      SetMouseGrabber(nullptr);
    }
    if (IsWindow()) Invalidate(TRUE);
    return true;
  }
  ManipulatedCameraFrame* cf = camera_->GetFrame();
  if (cf->IsManipulated()) {
    cf->MouseMoveEvent(e, camera_);
    if (cf->GetAction() == MouseActionZoomOnRegion) UpdateWindowGL();
    return true;
  }
  if (manipulatedFrame_ && manipulatedFrame_->IsManipulated()) {
    if (manipulatedFrameIsACamera_)
      manipulatedFrame_->ManipulatedFrame::MouseMoveEvent(e, camera_);
    else
      manipulatedFrame_->MouseMoveEvent(e, camera_);
  } else if (mouseTracking_) {
    for (MouseGrabber* g : MouseGrabber::MouseGrabberPool()) {
      g->CheckIfGrabsMouse(e->x, e->y, camera_);
      if (g->GrabsMouse()) {
        SetMouseGrabber(g);
        // SetMouseGrabber may have refused a disabled grabber; the search then goes on to the next
        // in the pool.
        if (mouseGrabber_ == g) {
          UpdateWindowGL();
          break;
        }
      }
    }
  }
  return true;
}

bool GLView::MouseReleaseEvent(OvMouseEvent* e) {
  if (mouseGrabber_) {
    if (mouseGrabberIsAManipulatedCameraFrame_)
      static_cast<ManipulatedFrame*>(dynamic_cast<ManipulatedFrame*>(mouseGrabber_))
          ->ManipulatedFrame::MouseReleaseEvent(e, camera_);
    else
      mouseGrabber_->MouseReleaseEvent(e, camera_);
    mouseGrabber_->CheckIfGrabsMouse(e->x, e->y, camera_);
    if (!mouseGrabber_->GrabsMouse()) SetMouseGrabber(nullptr);
  } else if (camera_->GetFrame()->IsManipulated()) {
    camera_->GetFrame()->MouseReleaseEvent(e, camera_);
  } else if (manipulatedFrame_ && manipulatedFrame_->IsManipulated()) {
    if (manipulatedFrameIsACamera_)
      manipulatedFrame_->ManipulatedFrame::MouseReleaseEvent(e, camera_);
    else
      manipulatedFrame_->MouseReleaseEvent(e, camera_);
  }
  if (IsWindow() && CWnd::GetCapture() == this) CWnd::ReleaseCapture();
  // A click needs the same button, modifiers and pixel as the press: down at (100, 50) and up at
  // (101, 50) is not one.
  if (pressButton_ == e->button && pressModifiers_ == e->modifiers && pressX_ == e->x && pressY_ == e->y)
    MouseClickEvent(e);
  // Without this the release after a double click could count as a second click, because
  // MouseDoubleClickEvent records no press of its own.
  pressButton_ = 0;
  if (IsWindow()) Invalidate(TRUE);
  return true;
}

bool GLView::WheelEvent(OvWheelEvent* e) {
  if (mouseGrabber_) {
    if (mouseGrabberIsAManipulatedFrame_) {
      auto* f = static_cast<ManipulatedFrame*>(dynamic_cast<ManipulatedFrame*>(mouseGrabber_));
      for (const auto& [m, b] : wheelBindings_)
        if (b.handler == MouseHandlerFrame) {
          const bool plain = mouseGrabberIsAManipulatedCameraFrame_;
          StartOn(f, plain, b.action, b.withConstraint);
          if (plain)
            f->ManipulatedFrame::WheelEvent(e, camera_);
          else
            f->WheelEvent(e, camera_);
          break;
        }
    } else {
      mouseGrabber_->WheelEvent(e, camera_);
    }
    if (IsWindow()) Invalidate(TRUE);
    return true;
  }
  auto it = wheelBindings_.find(e->modifiers);
  if (it != wheelBindings_.end()) {
    const MouseBinding& b = it->second;
    if (b.handler == MouseHandlerCamera) {
      camera_->GetFrame()->StartAction(b.action, b.withConstraint);
      camera_->GetFrame()->WheelEvent(e, camera_);
    } else if (manipulatedFrame_) {
      StartOn(manipulatedFrame_, manipulatedFrameIsACamera_, b.action, b.withConstraint);
      if (manipulatedFrameIsACamera_)
        manipulatedFrame_->ManipulatedFrame::WheelEvent(e, camera_);
      else
        manipulatedFrame_->WheelEvent(e, camera_);
    }
  }
  return true;
}

bool GLView::MouseDoubleClickEvent(OvMouseEvent* e) {
  // The grabber's answer is final: the view's own double click actions are not tried, even if it
  // returns false.
  if (mouseGrabber_) return mouseGrabber_->MouseDoubleClickEvent(e, camera_);
  ClickKey key;
  key.modifiers = e->modifiers;
  key.button = e->button;
  key.doubleClick = true;
  auto it = clickBindings_.find(key);
  if (it == clickBindings_.end()) return false;
  PerformClickAction(it->second, e);
  return true;
}

void GLView::PerformClickAction(ClickAction action, const OvMouseEvent* e) {
  const OvPoint position(e->x, e->y);
  switch (action) {
    case ClickActionZoomOnPixel:
      camera_->InterpolateToZoomOnPixel(position);
      break;
    case ClickActionZoomToFit:
      camera_->InterpolateToFitScene();
      break;
    case ClickActionSelect:
      Select(e);
      UpdateWindowGL();
      break;
    case ClickActionRevolveAroundPixel:
      if (camera_->SetRevolveAroundPointFromPixel(position)) {
        SetVisualHintsMask(1, 2000);
        UpdateWindowGL();
      }
      break;
    case ClickActionRevolveAroundCenter:
      camera_->SetRevolveAroundPoint(camera_->SceneCenter());
      SetVisualHintsMask(1, 2000);
      UpdateWindowGL();
      break;
    case ClickActionCenterFrame:
      if (manipulatedFrame_) manipulatedFrame_->ProjectOnLine(camera_->Position(), camera_->ViewDirection());
      break;
    case ClickActionCenterScene:
      camera_->CenterScene();
      break;
    case ClickActionShowEntireScene:
      camera_->ShowEntireScene();
      break;
    case ClickActionAlignFrame:
      if (manipulatedFrame_) manipulatedFrame_->AlignWithFrame(camera_->GetFrame(), false, 0.85f);
      break;
    case ClickActionAlignCamera:
      camera_->GetFrame()->AlignWithFrame(nullptr, true, 0.85f);
      break;
    case ClickActionNone:
      break;
  }
}

// ---- keyboard -------------------------------------------------------------------------

bool GLView::KeyPressEvent(OvKeyEvent* e) {
  if (e->key == 0) return false;
  // Shortcuts come before path keys, so a shortcut on the same combination hides the path key. The
  // match is exact: one bound to 'A' does not answer to Shift with A.
  for (const auto& [action, key] : keyboardBindings_)
    if (key == (e->modifiers | e->key)) {
      HandleKeyboardAction(action);
      return true;
    }
  auto pk = pathKeys_.find(e->key);
  if (pk == pathKeys_.end()) return false;
  const int index = pk->second;
  // The stamp is read before it is reset, and each path key press resets it, even one with other
  // modifiers. Two presses of a key within 250 ms count as a double press.
  const double elapsed = ElapsedClockSeconds(PathKeyStamp()) * 1000.0;
  PathKeyStamp() = ClockNow();
  if (e->modifiers == playPathModifiers_) {
    // Pressing F1 twice, 200 ms apart, plays path 1 and then resets it; 400 ms apart, it calls
    // PlayPath twice.
    if (elapsed < 250 && index == previousPathIndex_) {
      camera_->ResetPath(index);
    } else {
      // Switching paths stops the previous one if it still plays and rewinds it, so that the two
      // do not drive the camera together.
      if (index != previousPathIndex_) {
        KeyFrameInterpolator* previous = camera_->GetKeyFrameInterpolator(previousPathIndex_);
        if (previous && previous->InterpolationIsStarted()) {
          previous->StopInterpolation();
          previous->ResetInterpolation();
        }
      }
      camera_->PlayPath(index);
    }
  } else if (e->modifiers == addKeyFrameModifiers_) {
    if (elapsed < 250 && index == previousPathIndex_) {
      if (camera_->GetKeyFrameInterpolator(index)) {
        // The connections are dropped before the path is deleted and made again afterwards, so
        // that none refers to the deleted interpolator.
        ConnectAllCameraKFIInterpolatedSignals(false);
        camera_->DeletePath(index);
        ConnectAllCameraKFIInterpolatedSignals(true);
      } else {
        previousPathIndex_ = index;
        if (IsWindow()) Invalidate(TRUE);
        return true;
      }
    } else {
      const bool isNew = camera_->GetKeyFrameInterpolator(index) == nullptr;
      camera_->AddKeyFrameToPath(index);
      // A path made from the keyboard redraws the view while it plays too.
      if (isNew) {
        // Off and on again, so that paths connected earlier are not connected twice.
        ConnectAllCameraKFIInterpolatedSignals(false);
        ConnectAllCameraKFIInterpolatedSignals(true);
      }
    }
  } else {
    if (IsWindow()) Invalidate(TRUE);
    return true;
  }
  previousPathIndex_ = index;
  if (IsWindow()) Invalidate(TRUE);
  return true;
}

void GLView::HandleKeyboardAction(KeyboardAction action) {
  ManipulatedCameraFrame* cf = camera_->GetFrame();
  const float fs = cf->FlySpeed();
  // v is given along the camera's axes and converted by InverseTransformOf before Translate. Steps
  // grow with the fly speed: at 0.01 a press moves by 0.1.
  auto move = [&](const Vector3D& v) {
    cf->Translate(cf->InverseTransformOf(v));
    if (IsWindow()) Invalidate(TRUE);
  };
  // Plays a mouse drag from the view's centre to the camera frame, in the order of a real one:
  // action, press, move, release. In an 800 by 600 view rotate(5, 0) drags from (400, 300) to
  // (405, 300). The release ends the manipulation; MouseMoveEvent would otherwise keep sending
  // moves to the camera.
  auto rotate = [&](int dx, int dy) {
    const int cx = camera_->ScreenWidth() / 2, cy = camera_->ScreenHeight() / 2;
    cf->StartAction(MouseActionRotate, true);
    OvMouseEvent press(cx, cy, OvMouseEvent::LeftButton, NoModifier, -1, m_hWnd);
    cf->MousePressEvent(&press, camera_);
    OvMouseEvent to(cx + dx, cy + dy, OvMouseEvent::LeftButton, NoModifier, -1, m_hWnd);
    cf->MouseMoveEvent(&to, camera_);
    cf->MouseReleaseEvent(&to, camera_);
    if (IsWindow()) Invalidate(TRUE);
  };
  switch (action) {
    case KeyboardActionDrawAxis: ToggleAxisIsDrawn(); break;
    case KeyboardActionDrawGrid: ToggleGridIsDrawn(); break;
    case KeyboardActionDisplayZBuffer: ToggleZBufferIsDisplayed(); break;
    case KeyboardActionCameraMode: ToggleCameraMode(); break;
    case KeyboardActionFullScreen: ToggleFullScreen(); break;
    case KeyboardActionAnimation: ToggleAnimation(); break;
    case KeyboardActionEditCamera: ToggleCameraIsEdited(); break;
    case KeyboardActionMoveCameraLeft: move(Vector3D(-10.0f * fs, 0, 0)); break;
    case KeyboardActionMoveCameraRight: move(Vector3D(10.0f * fs, 0, 0)); break;
    case KeyboardActionMoveCameraUp: move(Vector3D(0, 10.0f * fs, 0)); break;
    case KeyboardActionMoveCameraDown: move(Vector3D(0, -10.0f * fs, 0)); break;
    case KeyboardActionIncreaseFlySpeed: cf->SetFlySpeed(fs * 1.5f); break;
    case KeyboardActionDecreaseFlySpeed: cf->SetFlySpeed(fs / 1.5f); break;
    case KeyboardActionRotateRight: rotate(5, 0); break;
    case KeyboardActionRotateLeft: rotate(-5, 0); break;
    case KeyboardActionRotateUp: rotate(0, -5); break;
    case KeyboardActionRotateDown: rotate(0, 5); break;
    default: break;
  }
}

// ---- picking ------------------------------------------------------------------------------

void GLView::Select(const OvMouseEvent* e) {
  Signals().PointSelected(e);
  Select(OvPointF(float(e->x), float(e->y)));
}

// The context stays current for the whole sequence. PostSelection comes after EndSelection has set
// selectedName_, so it can use the result.
void GLView::Select(const OvPointF& p) {
  MakeCurrent();
  BeginSelection(p);
  DrawWithNames();
  EndSelection(p);
  PostSelection(p);
  DoneCurrent();
}

void GLView::BeginSelection(const OvPointF& p) {
  // GL requires the buffer to be set before select mode is entered.
  glSelectBuffer(GLsizei(selectBufferSize_), selectBuffer_.get());
  glRenderMode(GL_SELECT);
  glInitNames();
  glMatrixMode(GL_PROJECTION);
  // gluPickMatrix multiplies the current matrix, hence the identity first and the camera's
  // projection after it. Together they narrow the view volume to the pick region, so that only
  // what is drawn there gives hits.
  glLoadIdentity();
  GLint viewport[4];
  camera_->GetViewport(viewport);
  gluPickMatrix(p.x, p.y, selectRegionWidth_, selectRegionHeight_, viewport);
  camera_->LoadProjectionMatrix(false);
  camera_->LoadModelViewMatrix(true);
}

void GLView::EndSelection(const OvPointF&) {
  glFlush();
  // Leaving select mode returns the number of hits, or -1 when the buffer overflowed; SetSelection
  // treats that as nothing selected.
  const GLint hits = glRenderMode(GL_RENDER);
  SetSelection(hits);
}

void GLView::SetSelection(int hits) {
  if (hits <= 0) {
    selectedName_ = -1;
    return;
  }
  // Records of four entries: name count (one name), minimum and maximum
  // depth, name. The nearest wins, the first of equal depths.
  const std::uint32_t* b = selectBuffer_.get();
  // Limits the loop to what the buffer can hold: 4000 entries are 1000 records.
  const int records = std::min(hits, selectBufferSize_ / 4);
  std::uint32_t best = b[1];
  selectedName_ = int(b[3]);
  // Records {1, 500, 900, 7} and {1, 300, 400, 9} select name 9, as 300 is below 500.
  for (int i = 1; i < records; ++i)
    if (b[4 * i + 1] < best) {
      best = b[4 * i + 1];
      selectedName_ = int(b[4 * i + 3]);
    }
}

// n counts 32-bit entries, not bytes, four to a hit. Earlier contents are lost; BeginSelection
// hands the new buffer to GL at the next pick.
void GLView::SetSelectBufferSize(int n) {
  if (n < 0) n = 0;
  selectBuffer_ = std::make_unique<std::uint32_t[]>(std::size_t(n));
  selectBufferSize_ = n;
}

unsigned GLView::GetSelectionColor() const { return RGBFromFractions(0.3f, 0.3f, 0.3f); }

}  // namespace OvPlot
