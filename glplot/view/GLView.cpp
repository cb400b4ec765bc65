// The OpenGL view: construction, the rendering context's life in the window,
// the draw cycle, animation, display switches, visual hints, the z-buffer
// display, the camera and manipulated frame and the saved view state.
#include "glplot/view/GLView.h"

#include "glplot/camera/Camera.h"
#include "glplot/camera/FrameSignals.h"
#include "glplot/camera/KeyFrameInterpolator.h"
#include "glplot/camera/KeyFrameSignals.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/context/OvTimer.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/view/GLViewConnections.h"
#include "glplot/view/GLViewSignals.h"
#include "glplot/view/WinCodes.h"

#include "platform/gl/GLContext.h"
#include "platform/gl/GLSurface.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/UiContext.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <boost/shared_ptr.hpp>

#include <cmath>

namespace OvPlot {

namespace {

// A static inside a function is built at its first use, so the factory can be set before this
// source file's own globals exist. While it is empty, CreateWGLContext falls back to the
// off-screen window.
GLView::NativeWindowFactory& Factory() {
  static GLView::NativeWindowFactory factory;
  return factory;
}

// A window without a native GL canvas: the provider renders off screen and
// the surface keeps the shown frames.
class OffScreenViewWindow : public OvGLNativeWindow {
public:
  // Keeps a reference to the view. The view owns this object through nativeWindow_, so the
  // reference stays valid.
  explicit OffScreenViewWindow(const GLView& view) : view_(view) {}
  int ClientWidth() const override { return view_.GetWidth(); }
  int ClientHeight() const override { return view_.GetHeight(); }
  int ColourBits() const override { return 24; }

private:
  const GLView& view_;
};

// Starts at 16 and doubles: 0 and 5 give 16, 800 gives 1024, and 1024 stays 1024.
int PowerOfTwoAtLeast(int n) {
  int p = 16;
  while (p < n) p *= 2;
  return p;
}

// Used as an inclusive bound, so the path indices run from 0 to 64.
constexpr int kMaxPathIndex = 64;

}  // namespace

IMPLEMENT_DYNCREATE(GLView, CView)

void GLView::SetNativeWindowFactory(NativeWindowFactory factory) { Factory() = std::move(factory); }

GLView::GLView()
    : signals_(std::make_unique<GLViewSignals>()),
      connections_(std::make_unique<GLViewConnections>()),
      font_(std::make_unique<boost::shared_ptr<OvFont>>()) {
  DefaultConstructor();
}

// Runs before there is a window. Sizes read as 0 here, so SetCamera skips the screen size and the
// camera gets it from ResizeGL once the context is made.
void GLView::DefaultConstructor() {
  FontInfo info;
  info.name = DefaultFontName();
  info.style = Regular;
  info.type = Pixmap;
  info.size = 10;
  info.billboarded = false;
  font_->reset(FTHandler::Instance()->GetFont(info, nullptr, 0));

  Camera* camera = new Camera;
  // Must be set before SetCamera, which copies the scene radius and centre from the camera held in
  // camera_.
  camera_ = camera;
  SetCamera(camera);
  // A spin goes on until the user does something, wherever: what was asked
  // for then runs on a still plot, not between the steps of a slow one.
  connections_->userActions = std::make_unique<ui::UserActionListener>([this] {
    // Reads camera_ when the user acts, not when the listener is made, so it still stops the right
    // frame after a later SetCamera.
    camera_->GetFrame()->StopSpinning();
    if (manipulatedFrame_) manipulatedFrame_->StopSpinning();
  });
  SetDefaultShortcuts();
  SetDefaultMouseBindings();
  visualHintsMask_ = 0;
  previousPathIndex_ = 0;
  manipulatedFrame_ = nullptr;
  SetMouseGrabber(nullptr);
  camera_->SetSceneRadius(1.0f);
  camera_->ShowEntireScene();
  SetAxisIsDrawn(false);
  SetGridIsDrawn(false);
  SetZBufferIsDisplayed(false);
  // Writes the saved clipping coefficient back to the camera, so it depends on SetCamera having
  // stored that value above.
  SetCameraIsEdited(false);
  textIsEnabled_ = true;
  StopAnimation();
  fullScreen_ = false;
  animationTimerId_ = 0;
  SetSelectBufferSize(4000);
  // In milliseconds: 25 animation steps per second.
  animationPeriod_ = 40;
  textureMaxU_ = textureMaxV_ = 0.0f;
  selectRegionWidth_ = selectRegionHeight_ = 3;
  selectedName_ = -1;
  textureId_ = 0;
  textureWidth_ = textureHeight_ = 0;
  mouseTracking_ = true;
}

GLView::~GLView() {
  // The window goes while the view is whole, so that its WM_DESTROY
  // handling still sees the view.
  if (IsWindow()) DestroyWindow();
  // The connections and the user action listener hold callbacks that use camera_, so they have to
  // go before the camera is deleted.
  connections_->cameraManipulated.disconnect();
  connections_->cameraSpun.disconnect();
  connections_.reset();
  // The context goes before the native window, because the surface made in CreateWGLContext refers
  // to that window.
  DeleteRC();
  nativeWindow_.reset();
  // The view owns the camera it holds at this point. The manipulated frame is merely referred to
  // and is not deleted.
  delete camera_;
  camera_ = nullptr;
}

// ---- window and rendering context ---------------------------------------------

BEGIN_MESSAGE_MAP(GLView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  {WM_LBUTTONDOWN, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_LBUTTONDOWN, a.wParam, a.lParam); return TRUE;)},
  {WM_LBUTTONUP, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_LBUTTONUP, a.wParam, a.lParam); return TRUE;)},
  {WM_LBUTTONDBLCLK, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_LBUTTONDBLCLK, a.wParam, a.lParam); return TRUE;)},
  {WM_RBUTTONDOWN, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_RBUTTONDOWN, a.wParam, a.lParam); return TRUE;)},
  {WM_RBUTTONUP, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_RBUTTONUP, a.wParam, a.lParam); return TRUE;)},
  {win::kRButtonDblClk, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(win::kRButtonDblClk, a.wParam, a.lParam); return TRUE;)},
  {win::kMButtonDown, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(win::kMButtonDown, a.wParam, a.lParam); return TRUE;)},
  {win::kMButtonUp, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(win::kMButtonUp, a.wParam, a.lParam); return TRUE;)},
  {win::kMButtonDblClk, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(win::kMButtonDblClk, a.wParam, a.lParam); return TRUE;)},
  {win::kXButtonDown, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(win::kXButtonDown, a.wParam, a.lParam); return TRUE;)},
  {win::kXButtonUp, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(win::kXButtonUp, a.wParam, a.lParam); return TRUE;)},
  {win::kXButtonDblClk, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(win::kXButtonDblClk, a.wParam, a.lParam); return TRUE;)},
  {WM_MOUSEMOVE, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_MOUSEMOVE, a.wParam, a.lParam); return TRUE;)},
  {WM_MOUSEWHEEL, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnWheelMessage(a.wParam, a.lParam); return TRUE;)},
  {win::kSpinResume, 0, 0, 0, OZ_THUNK(OZ_THIS(t)->OnSpinResume(); a.result = 0; return TRUE;)},
  ON_COMMAND(ID_FILE_PRINT, &GLView::OnFilePrintCommand)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &GLView::OnFilePrintCommand)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &GLView::OnFilePrintPreviewCommand)
  ON_COMMAND(win::kIdEditCopy, &GLView::OnEditCopyCommand)
END_MESSAGE_MAP()

int GLView::OnCreate(void* createStruct) {
  // The GL canvas must not be painted over by children or siblings.
  ModifyStyle(0, win::kClipChildren | win::kClipSiblings);
  // Minus one tells Windows to give up creating the window; any other result of the base class
  // becomes 0.
  return CView::OnCreate(createStruct) == -1 ? -1 : 0;
}

void GLView::OnDraw(CDC*) {
  // The context is made at the first draw, not with the window. When that fails, the context stays
  // uninitialised and the next draw comes through here again.
  if (!IsContextInitialized()) CreateWGLContext();
  UpdateWindowGL();
}

void GLView::OnPaint() {
  const ui::Clock& clock = ui::Context::Get().GetClock();
  const std::uint64_t start = clock.NowMs();
  OnDraw(GetPaintTarget());
  // Marks the window painted, without the default drawing of the context.
  DefWindowProc(WM_PAINT, 0, 0);
  // A spin step held for its pictures goes on once the messages and
  // commands that wait have run (see SpunSlot).
  const bool held = camera_->GetFrame()->IsSpinningHeld() || (manipulatedFrame_ && manipulatedFrame_->IsSpinningHeld());
  // The rest concerns a spin that SpunSlot has put on hold. The window is tested again because it
  // has to take the posted message.
  if (!held || !IsWindow()) return;
  // Adds up, since one step may be painted several times before it resumes. A single paint counts
  // for at most a minute, so a long stall does not delay the spin without limit.
  spinPaintMs_ += std::min<std::uint64_t>(clock.NowMs() - start, 60u * 1000u);
  // At most one resume message is under way. If posting fails the flag stays false, and the next
  // paint tries again.
  if (!spinResumePosted_) spinResumePosted_ = PostMessage(win::kSpinResume) != FALSE;
}

void GLView::OnSpinResume() {
  // Cleared first, so that a paint following the resumed step can post the next message.
  spinResumePosted_ = false;
  // The next step comes no sooner than the pictures of this one took (a
  // step may be drawn more than once): the spin takes at most half of the
  // time.
  const auto took = unsigned(std::min<std::uint64_t>(spinPaintMs_, 60u * 1000u));
  camera_->GetFrame()->ResumeSpinning(took);
  if (manipulatedFrame_) manipulatedFrame_->ResumeSpinning(took);
}

void GLView::CreateWGLContext() {
  if (!IsWindow()) return;
  // The factory may return null; the line below then supplies the off-screen window, so there is a
  // native window in either case.
  if (Factory()) nativeWindow_ = Factory()(*this);
  if (!nativeWindow_) nativeWindow_ = std::make_unique<OffScreenViewWindow>(*this);
  ConnectWithDC(new OvGLWindowSurface(*nativeWindow_));
  if (!SetWindowPixelFormat(false) || !CreateContext()) {
    // Nothing can be drawn; the next paint tries again.
    DeleteRC();
    // Done before nativeWindow_ is released, so that no surface is left that refers to a destroyed
    // window.
    ConnectWithDC(nullptr);
    nativeWindow_.reset();
    return;
  }
  // The set-up below issues GL calls, which need the context current. The base class's InitGL is
  // named explicitly and runs before the view's own, which can then override its state.
  MakeCurrent();
  ResizeGL(GetWidth(), GetHeight());
  WGLContext::InitGL();
  InitGL();
  DoneCurrent();
}

const OvGLDib* GLView::ShownPicture() const {
  // The picture belongs to the surface: use it while the surface exists and do not delete it. Null
  // means no surface, or nothing shown on it yet.
  const OvGLSurface* s = GetGLDC();
  if (!s || s->Shown().Empty()) return nullptr;
  return &s->Shown();
}

void GLView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // Windows sends a size message while the window is being created, before there is a context.
  // That size is not lost, as CreateWGLContext calls ResizeGL itself.
  if (IsContextInitialized()) {
    MakeCurrent();
    ResizeGL(cx, cy);
    ClearCurrent();
  }
}

void GLView::ResizeGL(int width, int height) {
  // A minimised window reports size 0. Keeping the old viewport and camera size avoids an aspect
  // ratio with a zero in it.
  if (width == 0 || height == 0) return;
  glViewport(0, 0, width, height);
  camera_->SetScreenWidthAndHeight(GetWidth(), GetHeight());
}

void GLView::OnDestroy() {
  // Signals are cut and spins stopped first, so that nothing asks for a redraw while the context
  // is taken down. The base class comes last, after the view has released what it tied to the
  // window.
  DisconnectAll();
  DeleteRC();
  nativeWindow_.reset();
  CView::OnDestroy();
}

void GLView::DisconnectAll() {
  connections_->cameraManipulated.disconnect();
  // The spin timers tick through this window's OnTimer, so spins are stopped while the window
  // still exists.
  if (manipulatedFrame_) manipulatedFrame_->StopSpinning();
  camera_->GetFrame()->StopSpinning();
  connections_->cameraSpun.disconnect();
  connections_->frameManipulated.disconnect();
  connections_->frameSpun.disconnect();
  connections_->cameraKfi.disconnect();
  connections_->paths.clear();
}

void GLView::RedrawSlot() {
  // Only marks the window for painting. Windows merges such requests, so several changes in a row
  // cost one picture.
  if (IsWindow()) Invalidate(TRUE);
}

void GLView::SpunSlot(ManipulatedFrame* frame) {
  if (!IsWindow()) return;
  Invalidate(TRUE);
  // The next step waits for this one's picture and for what was posted
  // meanwhile. A timer that steps again while a large plot is still being
  // drawn steps as soon as the picture is there, so that the loop goes from
  // step to picture and back and never reaches the user's commands and
  // clicks.
  frame->HoldSpinning();
  // Starts the paint time for this step afresh; OnPaint adds to it and OnSpinResume uses the sum.
  spinPaintMs_ = 0;
}

// ---- draw cycle -------------------------------------------------------------------

void GLView::InitGL() {
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_COLOR_MATERIAL);
  foregroundColor_ = 0xB4B4B4;
  backgroundColor_ = 0xFFFFFF;
  glSetClearColor(0xFFFFFF);
  glSetColor(foregroundColor_, 1.0f);
  glClearDepth(1.0);
  // Runs after the default state is set, with the context current, so handlers of Initialized can
  // make GL objects and change these defaults.
  Init();
  SetUpdateGL(true);
}

void GLView::Init() { Signals().Initialized(); }

void GLView::DrawWGL() {
  PreDraw();
  // While the user moves the camera the quicker drawing is used, so the picture can keep up with
  // the mouse.
  if (camera_->GetFrame()->IsManipulated())
    FastDraw();
  else
    Draw();
  PostDraw();
  Signals().DrawFinished(true);
}

void GLView::PreDraw() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Both matrices are loaded before DrawNeeded is emitted, so its handlers can draw in scene
  // coordinates.
  camera_->LoadProjectionMatrix(true);
  camera_->LoadModelViewMatrix(true);
  Signals().DrawNeeded();
}

void GLView::PostDraw() {
  glMatrixMode(GL_MODELVIEW);
  // The scene drawing may have left another model-view matrix, so the camera's is loaded again for
  // the hints, and the one found here is put back at the end.
  glPushMatrix();
  camera_->LoadModelViewMatrix(true);
  // Saves the state that the switches below change, so the next frame does not start with textures
  // or colour material turned off.
  glPushAttrib(0xFFFFF);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_3D);
  glDisable(GL_TEXTURE_GEN_Q);
  glDisable(GL_TEXTURE_GEN_R);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  // With colour material on, glColor calls would replace the material set from the foreground
  // colour below.
  glDisable(GL_COLOR_MATERIAL);
  if (cameraIsEdited_) camera_->DrawAllPaths();
  DrawVisualHints();
  if (gridIsDrawn_) DrawGrid(camera_->SceneRadius(), 10);
  // Splits 0xRRGGBB into components from 0 to 1: 0xB4 is 180 and gives about 0.71.
  const GLfloat fg[4] = {float((foregroundColor_ >> 16) & 0xFF) / 255.0f,
                         float((foregroundColor_ >> 8) & 0xFF) / 255.0f, float(foregroundColor_ & 0xFF) / 255.0f,
                         1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, fg);
  glDisable(GL_LIGHTING);
  // Comes after the other drawing, because the depth buffer is read as it stands and the quad then
  // covers the whole view.
  if (zBufferIsDisplayed_) {
    CopyBufferToTexture(GL_DEPTH_COMPONENT, 0);
    DisplayZBuffer();
  }
  // Attributes are restored before the matrix: they include the matrix mode, so glPopMatrix works
  // on the model-view stack it was pushed on.
  glPopAttrib();
  glPopMatrix();
}

// Sets the same starting state as InitGL, but through the given context instead of the current GL
// one, and without emitting Initialized.
void GLView::InitGLContext(GLContext& ctx) {
  ctx.Enable(GL_LIGHTING);
  ctx.Enable(GL_DEPTH_TEST);
  ctx.Enable(GL_COLOR_MATERIAL);
  foregroundColor_ = 0xB4B4B4;
  backgroundColor_ = 0xFFFFFF;
  ctx.SetClearColor(0xFFFFFF);
  ctx.SetColor(foregroundColor_, 1.0f);
  ctx.ClearDepth(1.0f);
}

void GLView::PreDrawGLContext(GLContext& ctx) {
  ctx.Clear(0x4100);
  // The matrices are fetched as plain arrays and handed to ctx, because the camera's own load
  // functions take no context.
  double projection[16], modelView[16];
  camera_->GetProjectionMatrix(projection);
  camera_->GetModelViewMatrix(modelView);
  ctx.LoadProjectionMatrix(projection, true);
  ctx.LoadModelViewMatrix(modelView, true);
}

// The reduced counterpart of PostDraw: no camera paths, visual hints, grid or depth display go
// into a picture made through a GLContext.
void GLView::PostDrawGLContext(GLContext& ctx) {
  ctx.PushMatrix();
  double modelView[16];
  camera_->GetModelViewMatrix(modelView);
  ctx.LoadModelViewMatrix(modelView, true);
  ctx.PushAttrib(0xFFFFF);
  const unsigned off[] = {GL_TEXTURE_1D,    GL_TEXTURE_2D,    GL_TEXTURE_GEN_Q,  GL_TEXTURE_GEN_R,
                          GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_COLOR_MATERIAL};
  ctx.DisableVec(off, sizeof off / sizeof off[0]);
  ctx.SetColor(foregroundColor_, 1.0f);
  ctx.Disable(GL_LIGHTING);
  ctx.PopAttrib();
  ctx.PopMatrix();
}

// ---- animation --------------------------------------------------------------------

void GLView::StartAnimation() {
  // The returned id is kept because OnTimer compares against it. Starting again with the same id
  // replaces the running timer rather than adding a second one.
  if (IsWindow()) animationTimerId_ = SetTimer(1, UINT(animationPeriod_));
  animationStarted_ = true;
}

void GLView::StopAnimation() {
  if (!IsWindow()) return;
  animationStarted_ = false;
  // Id 1 is the one StartAnimation asks for, and serves when no id has been stored.
  KillTimer(animationTimerId_ ? animationTimerId_ : 1);
}

void GLView::ToggleAnimation() {
  if (animationStarted_)
    StopAnimation();
  else
    StartAnimation();
}

void GLView::OnTimer(UINT_PTR id) {
  // The flag is tested as well as the id, since KillTimer does not remove a timer message already
  // in the queue.
  if (id == animationTimerId_ && animationStarted_) {
    Animate();
    Invalidate(TRUE);
  }
  // The frames' spinning timers tick through this window.
  OvWndTimer::TimerWndProc(m_hWnd, WM_TIMER, id);
  CView::OnTimer(id);
}

void GLView::Animate() { Signals().AnimateNeeded(); }

// ---- switches ----------------------------------------------------------------------

void GLView::SetAxisIsDrawn(bool on) {
  // The new value is stored before the signal, so a listener that asks the view sees it. The
  // signal is sent even when the value did not change. The grid and z-buffer switches work the
  // same way.
  axisIsDrawn_ = on;
  Signals().AxisIsDrawnChanged(on);
  UpdateWindowGL();
}

void GLView::SetGridIsDrawn(bool on) {
  gridIsDrawn_ = on;
  Signals().GridIsDrawnChanged(on);
  UpdateWindowGL();
}

void GLView::SetZBufferIsDisplayed(bool on) {
  zBufferIsDisplayed_ = on;
  Signals().ZBufferIsDisplayedChanged(on);
  UpdateWindowGL();
}

void GLView::SetTextIsEnabled(bool on) {
  // Unlike the switches above, this one sends no signal.
  textIsEnabled_ = on;
  UpdateWindowGL();
}

// ---- scene and size -----------------------------------------------------------------

float GLView::SceneRadius() const { return camera_->SceneRadius(); }
Vector3D GLView::SceneCenter() const { return camera_->SceneCenter(); }
void GLView::SetSceneRadius(float r) { camera_->SetSceneRadius(r); }
void GLView::SetSceneCenter(const Vector3D& c) { camera_->SetSceneCenter(c); }
void GLView::SetSceneBoundingBox(const Vector3D& min, const Vector3D& max) { camera_->SetSceneBoundingBox(min, max); }

void GLView::ShowEntireScene() {
  camera_->ShowEntireScene();
  UpdateWindowGL();
}

// Needs a window with a height: without one GetHeight returns 0 and the quotient is not usable.
float GLView::AspectRatio() const { return float(GetWidth()) / float(GetHeight()); }

int GLView::GetWidth() const {
  // Zero stands for no window, so callers such as SetCamera test for at least 1 before passing the
  // size on.
  if (!IsWindow()) return 0;
  CRect r;
  GetClientRect(&r);
  return r.Width();
}

int GLView::GetHeight() const {
  if (!IsWindow()) return 0;
  CRect r;
  GetClientRect(&r);
  return r.Height();
}

void GLView::GetClientOvRect(OvRect& rect) const {
  CRect r;
  if (IsWindow()) GetClientRect(&r);
  rect = OvRect(r.left, r.top, r.Width(), r.Height());
}

// ---- visual hints ---------------------------------------------------------------------

void GLView::SetVisualHintsMask(int mask, int) { visualHintsMask_ |= mask; }

void GLView::DrawVisualHints() {
  ManipulatedCameraFrame* cf = camera_->GetFrame();
  const int w = GetWidth(), h = GetHeight();
  // Switches to window pixels, with lighting and depth test off so that the lines lie over the
  // scene. Its counterpart turns just the depth test back on; lighting returns with PostDraw's
  // glPopAttrib.
  auto begin = [w, h] {
    StartScreenCoordinatesSystem(w, h, false);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
  };
  auto end = [] {
    StopScreenCoordinatesSystem();
    glEnable(GL_DEPTH_TEST);
  };
  // Bit 0 shows the point the camera revolves around, as a cross 30 pixels wide and high.
  if (visualHintsMask_ & 1) {
    const Vector3D p = camera_->ProjectedCoordinatesOf(cf->RevolveAroundPoint());
    begin();
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex2f(p.x - 15, p.y);
    glVertex2f(p.x + 15, p.y);
    glVertex2f(p.x, p.y - 15);
    glVertex2f(p.x, p.y + 15);
    glEnd();
    end();
  }
  const ManipulatedFrame* rotating = nullptr;
  Vector3D centre;
  // The manipulated frame is asked first; the camera's own rotation is considered when that frame
  // is not turning in the screen plane.
  if (manipulatedFrame_ && manipulatedFrame_->GetAction() == MouseActionRotateInScreen) {
    rotating = manipulatedFrame_;
    centre = camera_->ProjectedCoordinatesOf(manipulatedFrame_->Position());
  } else if (cf->GetAction() == MouseActionRotateInScreen) {
    rotating = cf;
    // The camera turns around its revolve point, whereas a manipulated frame turns around its own
    // position.
    centre = camera_->ProjectedCoordinatesOf(cf->RevolveAroundPoint());
  }
  if (rotating) {
    begin();
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    glVertex2f(centre.x, centre.y);
    // The line runs from the centre to the last mouse position, so its direction shows the angle
    // being turned.
    glVertex2f(float(rotating->GetPrevPos().x), float(rotating->GetPrevPos().y));
    glEnd();
    end();
  }
  if (cf->GetAction() == MouseActionZoomOnRegion) {
    // Press position and latest mouse position are opposite corners. The loop passes through all
    // four corners in turn, so the drag may go in any direction.
    const OvPoint a = cf->GetPressPos(), b = cf->GetPrevPos();
    begin();
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2i(a.x, a.y);
    glVertex2i(b.x, a.y);
    glVertex2i(b.x, b.y);
    glVertex2i(a.x, b.y);
    glEnd();
    end();
  }
}

// ---- z-buffer display ---------------------------------------------------------------------

void GLView::CopyBufferToTexture(int internalFormat, unsigned format) {
  const int w = GetWidth(), h = GetHeight();
  // An 800 by 600 view gets a 1024 by 1024 texture, of which the copy at the end fills the first
  // 800 by 600 texels.
  const int tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
  bool changed = false;
  if (tw != textureWidth_ || th != textureHeight_) {
    textureWidth_ = tw;
    textureHeight_ = th;
    textureMaxU_ = float(w) / float(tw);
    textureMaxV_ = float(h) / float(th);
    changed = true;
  }
  bool created = false;
  // A stored id may no longer name a texture, for instance after the context was made anew;
  // glIsTexture finds that out and a new one is generated.
  if (textureId_ == 0 || !glIsTexture(textureId_)) {
    GLuint id = 0;
    glGenTextures(1, &id);
    textureId_ = id;
    glBindTexture(GL_TEXTURE_2D, textureId_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    created = true;
  } else {
    glBindTexture(GL_TEXTURE_2D, textureId_);
  }
  // A format of 0 means the same as the internal format, which is how PostDraw asks for the depth
  // component.
  const int pixelFormat = format ? int(format) : internalFormat;
  // Storage is allocated again only when texture, size or format changed; the null pointer
  // reserves it without contents. Otherwise the existing storage is just overwritten below.
  if (created || changed || pixelFormat != previousTextureFormat_ || internalFormat != previousTextureInternalFormat_) {
    previousTextureFormat_ = pixelFormat;
    previousTextureInternalFormat_ = internalFormat;
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, textureWidth_, textureHeight_, 0, GLenum(pixelFormat),
                 GL_UNSIGNED_BYTE, nullptr);
  }
  // Copies from the buffer of the current context, so it must run after the scene is drawn and
  // before the buffers are swapped or cleared.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
}

void GLView::DisplayZBuffer() const {
  const int w = GetWidth(), h = GetHeight();
  // Scene drawing may have left a texture matrix, which would shift or scale the coordinates used
  // below.
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  StartScreenCoordinatesSystem(w, h, true);
  // Shows the texels as they are, not mixed with the current colour. The texture itself is the one
  // bound by CopyBufferToTexture, which therefore has to run just before.
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glDisable(GL_TEXTURE_GEN_Q);
  glDisable(GL_TEXTURE_GEN_R);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glEnable(GL_TEXTURE_2D);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2i(0, 0);
  glTexCoord2f(textureMaxU_, 0.0f);
  glVertex2i(w, 0);
  glTexCoord2f(textureMaxU_, textureMaxV_);
  glVertex2i(w, h);
  glTexCoord2f(0.0f, textureMaxV_);
  glVertex2i(0, h);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  StopScreenCoordinatesSystem();
}

// glIsTexture asks the current context, so the view's context must be current; 0 is returned when
// there is no texture.
unsigned GLView::BufferTextureId() const { return textureId_ != 0 && glIsTexture(textureId_) ? textureId_ : 0; }

// ---- text and lights ---------------------------------------------------------------------------

void GLView::DrawTextA(int x, int y, const std::string& text) {
  if (!*font_) return;
  StartScreenCoordinatesSystem(GetWidth(), GetHeight(), false);
  // Pushed inside the screen coordinate system and popped before leaving it, so the two pairs stay
  // nested.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_LIGHTING);
  // Blending lets the smooth edges of the glyphs mix with the picture behind them.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glLineWidth(1.0f);
  glRasterPos3f(float(x), float(y), 0.0f);
  (*font_)->Render(text);
  glPopAttrib();
  StopScreenCoordinatesSystem();
}

// light is a GL light name such as GL_LIGHT0; a light that is switched off draws nothing.
void GLView::DrawLight(unsigned light, float scale) const {
  if (!glIsEnabled(light)) return;
  // With a scene radius of 10 and a scale of 1 the symbol size is 2.
  const float size = camera_->SceneRadius() / 5.0f * scale;
  // Made at the first call and kept for all later ones, so it must not be deleted here.
  static GLUquadric* quadric = gluNewQuadric();
  glPushMatrix();
  // GL returns light positions in eye coordinates, so the symbol is placed from an identity
  // matrix.
  glLoadIdentity();
  GLfloat color[4], pos[4];
  glGetLightfv(light, GL_DIFFUSE, color);
  glColor4fv(color);
  glGetLightfv(light, GL_POSITION, pos);
  // A w of 0 marks a directional light, which has a direction but no place.
  if (pos[3] == 0.0f) {
    Vector3D d(pos[0], pos[1], pos[2]);
    d.Normalize();
    // The arrow is put four sizes from the world origin on the side the light comes from. The
    // direction is turned into world coordinates for that, and the point is taken back to camera
    // coordinates for drawing.
    const Vector3D world = camera_->GetFrame()->InverseTransformOf(d) * (4.0f * size);
    const Vector3D at = camera_->CameraCoordinatesOf(world);
    Frame fr;
    fr.SetPosition(at);
    // Turns -Z onto the direction towards the light, so +Z points the way the light travels.
    fr.SetOrientation(Quaternion(Vector3D(0, 0, -1), d));
    glMultMatrixd(fr.Matrix());
    OvPlot::DrawArrow(size, -1.0f, 12);
  } else {
    // Positions are homogeneous, so x, y and z are divided by w.
    glTranslatef(pos[0] / pos[3], pos[1] / pos[3], pos[2] / pos[3]);
    GLfloat cutoff = 180.0f;
    glGetLightfv(light, GL_SPOT_CUTOFF, &cutoff);
    // 180 is GL's value for a light that shines in all directions, shown as a sphere. Smaller
    // values are spots and get an arrow with a cone.
    if (cutoff == 180.0f) {
      gluSphere(quadric, 0.2 * size, 10, 10);
    } else {
      GLfloat dir[4];
      glGetLightfv(light, GL_SPOT_DIRECTION, dir);
      const Quaternion q(Vector3D(0, 0, 1), Vector3D(dir[0], dir[1], dir[2]));
      glMultMatrixd(q.Matrix());
      OvPlot::DrawArrow(size, -1.0f, 12);
      const double c = cutoff * M_PI / 180.0;
      // The cone's slanted side is 0.7 of the size long. A cutoff of 30 degrees gives a radius of
      // 0.35 and a height of about 0.61 of the size.
      gluCylinder(quadric, 0.0, std::sin(c) * 0.7 * size, std::cos(c) * 0.7 * size, 12, 1);
    }
  }
  glPopMatrix();
}

// ---- camera and manipulated frame --------------------------------------------------------------

void GLView::SetCamera(Camera* camera) {
  if (!camera) return;
  camera->SetSceneRadius(camera_->SceneRadius());
  camera->SetSceneCenter(camera_->SceneCenter());
  // A view without extent is skipped, leaving the size to the next ResizeGL.
  if (IsWindow() && GetWidth() >= 1 && GetHeight() >= 1) camera->SetScreenWidthAndHeight(GetWidth(), GetHeight());
  connections_->cameraManipulated.disconnect();
  connections_->cameraSpun.disconnect();
  connections_->cameraManipulated = camera->GetFrame()->Signals().Manipulated.connect([this] { RedrawSlot(); });
  connections_->cameraSpun =
      camera->GetFrame()->Signals().Spun.connect([this, frame = camera->GetFrame()] { SpunSlot(frame); });
  ConnectAllCameraKFIInterpolatedSignals(false);
  // Has to come before the connecting call below, which reads the paths from camera_.
  camera_ = camera;
  ConnectAllCameraKFIInterpolatedSignals(true);
  // Kept so that SetCameraIsEdited(false) gives back this camera's own value.
  savedZClippingCoefficient_ = camera->ZClippingCoefficient();
}

void GLView::ConnectAllCameraKFIInterpolatedSignals(bool connect) {
  // One connection per path, so that every path redraws the view while it
  // plays, not only the last one connected.
  connections_->paths.clear();
  if (connect) {
    // Index 64 is included, and indices without a path return null and are passed over. A path
    // made later is not covered by this loop.
    for (int i = 0; i <= kMaxPathIndex; ++i)
      if (KeyFrameInterpolator* k = camera_->GetKeyFrameInterpolator(i))
        connections_->paths.emplace_back(k->Signals().Interpolated.connect([this] { RedrawSlot(); }));
    if (KeyFrameInterpolator* k = camera_->GetInterpolationKfi())
      connections_->cameraKfi = k->Signals().Interpolated.connect([this] { RedrawSlot(); });
  } else {
    connections_->cameraKfi.disconnect();
  }
}

void GLView::SetCameraIsEdited(bool edit) {
  cameraIsEdited_ = edit;
  if (edit) {
    // The camera's own coefficient is put aside while 5.0 is in force, and the other branch
    // restores it. PostDraw draws the paths for as long as cameraIsEdited_ is set.
    savedZClippingCoefficient_ = camera_->ZClippingCoefficient();
    camera_->SetZClippingCoefficient(5.0f);
  } else {
    camera_->SetZClippingCoefficient(savedZClippingCoefficient_);
  }
  Signals().CameraIsEditedChanged(edit);
  if (IsUpdateGLOK() && IsWindow()) Invalidate(TRUE);
}

void GLView::SetManipulatedFrame(ManipulatedFrame* frame) {
  // The old frame is stopped before its connections go, or it would keep spinning without
  // redrawing this view.
  if (manipulatedFrame_) manipulatedFrame_->StopSpinning();
  // The frame keeps its own two connections; the camera frame's stay.
  connections_->frameManipulated.disconnect();
  connections_->frameSpun.disconnect();
  // Null is allowed and leaves the view without a manipulated frame. The view does not own the
  // frame, so it must be taken away here before it is deleted.
  manipulatedFrame_ = frame;
  manipulatedFrameIsACamera_ = frame && frame != camera_->GetFrame() && dynamic_cast<ManipulatedCameraFrame*>(frame);
  // The camera's own frame was already connected in SetCamera; a second pair of connections would
  // handle each of its steps twice.
  if (frame && frame != camera_->GetFrame()) {
    connections_->frameManipulated = frame->Signals().Manipulated.connect([this] { RedrawSlot(); });
    connections_->frameSpun = frame->Signals().Spun.connect([this, frame] { SpunSlot(frame); });
  }
}

// ---- saved state ---------------------------------------------------------------------------------

void GLView::SaveToConfig(ConfigNode& node) const {
  node.SetAttribute("version", "1.0");
  // An existing child is reused, so saving into the same node again updates it instead of adding a
  // second State.
  ConfigNode state = GetOrAddChild(node, "State");
  state.SetAttribute("cameraMode", CameraIsInRevolveMode() ? "revolve" : "fly");
  SetAttributeColor(state, "foregroundColor", foregroundColor_);
  SetAttributeColor(state, "backgroundColor", backgroundColor_);
  ConfigNode display = GetOrAddChild(node, "Display");
  display.SetBoolAttribute("axisIsDrawn", axisIsDrawn_);
  display.SetBoolAttribute("gridIsDrawn", gridIsDrawn_);
  ConfigNode camera = GetOrAddChild(node, "Camera");
  camera_->SaveToConfig(camera);
  // Written only when a frame is set, which is why the loading side treats this child as optional.
  if (manipulatedFrame_) {
    ConfigNode frame = GetOrAddChild(node, "ManipulatedFrame");
    manipulatedFrame_->SaveToConfig(frame);
  }
}

// Each part is optional: a child or attribute that is missing leaves the present setting
// unchanged.
void GLView::InitFromConfig(const ConfigNode& node) {
  const ConfigNode state = node.GetChild("State");
  if (state.IsValid()) {
    // ToggleCameraMode just flips the mode, so the present one is tested first; a view that
    // already flies is not switched back.
    if (state.HasAttribute("cameraMode") && state.GetAttribute("cameraMode") == "fly" && CameraIsInRevolveMode())
      ToggleCameraMode();
    if (state.HasAttribute("foregroundColor")) foregroundColor_ = GetAttributeColor(state, "foregroundColor");
    if (state.HasAttribute("backgroundColor")) backgroundColor_ = GetAttributeColor(state, "backgroundColor");
  }
  const ConfigNode display = node.GetChild("Display");
  if (display.IsValid()) {
    if (display.HasAttribute("axisIsDrawn")) {
      // Same order as in the setter: value, signal, redraw.
      axisIsDrawn_ = display.GetBoolAttribute("axisIsDrawn");
      Signals().AxisIsDrawnChanged(axisIsDrawn_);
      UpdateWindowGL();
    }
    if (display.HasAttribute("gridIsDrawn")) {
      gridIsDrawn_ = display.GetBoolAttribute("gridIsDrawn");
      Signals().GridIsDrawnChanged(gridIsDrawn_);
      UpdateWindowGL();
    }
  }
  InitCameraFromConfig(node);
  const ConfigNode frame = node.GetChild("ManipulatedFrame");
  // The saved frame is read into the one already set, so SetManipulatedFrame has to be called
  // before loading for it to take effect.
  if (frame.IsValid() && manipulatedFrame_) manipulatedFrame_->InitFromConfig(frame);
}

void GLView::InitCameraFromConfig(const ConfigNode& node) {
  const ConfigNode camera = node.GetChild("Camera");
  if (!camera.IsValid()) return;
  // The redraw connections are dropped while the camera reads its state and made again afterwards,
  // for whatever paths it then has.
  ConnectAllCameraKFIInterpolatedSignals(false);
  camera_->InitFromConfig(camera);
  ConnectAllCameraKFIInterpolatedSignals(true);
}

}  // namespace OvPlot
