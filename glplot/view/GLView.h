#pragma once
// The window every OpenGL plot is drawn in: a document view that owns a
// rendering context for its window, a camera with its mouse-driven frames,
// the display switches of the scene, an animation clock, the selection buffer
// used for picking and the binding tables that turn mouse and keyboard input
// into camera, frame and click actions. Derived views draw their plots in
// Draw (screen, bitmaps, printing) and DrawToGLContext (vector export).

#include "glplot/base/OvGeometry.h"
#include "glplot/base/Vector3D.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/context/WGLContext.h"
#include "glplot/events/OvEvents.h"

#include "platform/window/CDocument.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CBitmap;
class OvGLNativeWindow;
struct OvGLDib;

namespace boost {
template <class T>
class shared_ptr;
}

namespace OvPlot {

class Camera;
class ConfigNode;
class GLContext;
class MouseGrabber;
class OvFont;
struct GLViewSignals;  // "glplot/view/GLViewSignals.h"
struct GLViewConnections;

enum ClickAction {
  ClickActionNone = 0,
  ClickActionZoomOnPixel = 1,
  ClickActionZoomToFit = 2,
  ClickActionSelect = 3,
  ClickActionRevolveAroundPixel = 4,
  ClickActionRevolveAroundCenter = 5,
  ClickActionCenterFrame = 6,
  ClickActionCenterScene = 7,
  ClickActionShowEntireScene = 8,
  ClickActionAlignFrame = 9,
  ClickActionAlignCamera = 10
};

class GLView : public CView, public WGLContext {
  DECLARE_DYNCREATE(GLView)

public:
  enum MouseHandler { MouseHandlerCamera = 0, MouseHandlerFrame = 1 };
  enum KeyboardAction {
    KeyboardActionDrawAxis = 0,
    KeyboardActionDrawGrid,
    KeyboardActionDisplayFps,
    KeyboardActionDisplayZBuffer,
    KeyboardActionEnableText,
    KeyboardActionExit,
    KeyboardActionSaveScreenshot,
    KeyboardActionCameraMode,
    KeyboardActionFullScreen,
    KeyboardActionStereo,
    KeyboardActionAnimation,
    KeyboardActionHelp,
    KeyboardActionEditCamera,
    KeyboardActionMoveCameraLeft,
    KeyboardActionMoveCameraRight,
    KeyboardActionMoveCameraUp,
    KeyboardActionMoveCameraDown,
    KeyboardActionIncreaseFlySpeed,
    KeyboardActionDecreaseFlySpeed,
    KeyboardActionRotateRight,
    KeyboardActionRotateLeft,
    KeyboardActionRotateUp,
    KeyboardActionRotateDown
  };
  enum GL2PSType { GL2PSTypeEPS = 0, GL2PSTypeSVG = 1, GL2PSTypeCompressedSVG = 2 };

  struct MouseBinding {
    MouseHandler handler = MouseHandlerCamera;
    MouseAction action = MouseActionNone;
    bool withConstraint = true;
    bool operator==(const MouseBinding&) const = default;
  };
  struct ClickKey {
    int modifiers = 0;
    int button = 0;
    bool doubleClick = false;
    OvMouseEvent::MouseButton buttonsBefore = OvMouseEvent::NoButton;
    bool operator<(const ClickKey& o) const;
    bool operator==(const ClickKey&) const = default;
  };

  GLView();
  ~GLView() override;
  GLView(const GLView&) = delete;
  GLView& operator=(const GLView&) = delete;

  // The view's signals (Initialized, DrawNeeded, ...); include
  // "glplot/view/GLViewSignals.h" to connect.
  GLViewSignals& Signals() const { return *signals_; }

  // Picking.
  virtual void Select(const OvPointF& point);
  virtual void Select(const OvMouseEvent* e);
  // Animation.
  virtual void StartAnimation();
  virtual void StopAnimation();
  virtual void Animate();
  virtual void BeginSelection(const OvPointF& point);
  virtual void DrawWithNames() {}
  virtual void EndSelection(const OvPointF& point);
  virtual void SetSelection(int hits);
  virtual void PostSelection(const OvPointF&) {}
  virtual unsigned GetSelectionColor() const;
  // Drawing.
  virtual void Init();
  virtual void InitGLContext(GLContext& context);
  virtual void PreDrawGLContext(GLContext& context);
  virtual void PostDrawGLContext(GLContext& context);
  virtual void PreDraw();
  virtual void Draw() {}
  virtual void DrawToGLContext(GLContext&) {}
  virtual void FastDraw() { Draw(); }
  virtual void PostDraw();
  virtual bool MouseMoveEvent(OvMouseEvent* e);
  // Printing: the camera and the fonts sized for the printer, and back.
  virtual void PreparePrinting(unsigned width, unsigned height, unsigned dpi);
  virtual void EndPrinting();
  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;
  virtual void ResizeGL(int width, int height);
  virtual void DrawLight(unsigned light, float scale = 1.0f) const;
  virtual bool MousePressEvent(OvMouseEvent* e);
  virtual bool MouseReleaseEvent(OvMouseEvent* e);
  virtual bool MouseClickEvent(OvMouseEvent*) { return false; }
  virtual bool MouseDoubleClickEvent(OvMouseEvent* e);
  virtual bool WheelEvent(OvWheelEvent* e);
  virtual void SetVisualHintsMask(int mask, int delay = 2000);
  virtual void DrawVisualHints();
  virtual bool KeyPressEvent(OvKeyEvent* e);
  virtual void OnEditCopy();

  // The class library's view.
  void OnDraw(CDC* dc) override;
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC*, CPrintInfo*) override {}
  void OnEndPrinting(CDC*, CPrintInfo*) override {}
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  // The rendering context's slots.
  void InitGL() override;
  void DrawWGL() override;

  // Animation and switches.
  void ToggleAnimation();
  int AnimationPeriod() const { return animationPeriod_; }
  void SetAnimationPeriod(int ms) { animationPeriod_ = ms; }
  bool AnimationIsStarted() const { return animationStarted_; }
  void SetAxisIsDrawn(bool on);
  void SetGridIsDrawn(bool on);
  void SetZBufferIsDisplayed(bool on);
  void ToggleAxisIsDrawn() { SetAxisIsDrawn(!axisIsDrawn_); }
  void ToggleGridIsDrawn() { SetGridIsDrawn(!gridIsDrawn_); }
  void ToggleZBufferIsDisplayed() { SetZBufferIsDisplayed(!zBufferIsDisplayed_); }
  bool AxisIsDrawn() const { return axisIsDrawn_; }
  bool GridIsDrawn() const { return gridIsDrawn_; }
  bool ZBufferIsDisplayed() const { return zBufferIsDisplayed_; }
  void SetTextIsEnabled(bool on);
  void ToggleTextIsEnabled() { SetTextIsEnabled(!textIsEnabled_); }
  bool TextIsEnabled() const { return textIsEnabled_; }
  void SetFullScreen(bool on) { fullScreen_ = on; }
  void ToggleFullScreen() { fullScreen_ = !fullScreen_; }
  bool IsFullScreen() const { return fullScreen_; }
  unsigned GetBackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(unsigned c) { backgroundColor_ = c; }
  unsigned GetForegroundColor() const { return foregroundColor_; }
  void SetForegroundColor(unsigned c) { foregroundColor_ = c; }
  bool HasMouseTracking() const { return mouseTracking_; }
  void SetMouseTracking(bool on) { mouseTracking_ = on; }

  // Scene and size.
  float SceneRadius() const;
  Vector3D SceneCenter() const;
  void SetSceneRadius(float r);
  void SetSceneCenter(const Vector3D& c);
  void SetSceneBoundingBox(const Vector3D& min, const Vector3D& max);
  void ShowEntireScene();
  float AspectRatio() const;
  int GetWidth() const;
  int GetHeight() const;
  void GetClientOvRect(OvRect& rect) const;

  // Z-buffer display.
  void CopyBufferToTexture(int internalFormat, unsigned format = 0);
  void DisplayZBuffer() const;
  unsigned BufferTextureId() const;
  float BufferTextureMaxU() const { return textureMaxU_; }
  float BufferTextureMaxV() const { return textureMaxV_; }
  int BufferTextureWidth() const { return textureWidth_; }
  int BufferTextureHeight() const { return textureHeight_; }

  // Text in window pixels with the view font.
  void DrawTextA(int x, int y, const std::string& text);

  // Camera, manipulated frame, saved state.
  Camera* GetCamera() const { return camera_; }
  void SetCamera(Camera* camera);
  bool CameraIsEdited() const { return cameraIsEdited_; }
  void SetCameraIsEdited(bool edit);
  void ToggleCameraIsEdited() { SetCameraIsEdited(!cameraIsEdited_); }
  ManipulatedFrame* GetManipulatedFrame() const { return manipulatedFrame_; }
  void SetManipulatedFrame(ManipulatedFrame* frame);
  void ToggleCameraMode();
  bool CameraIsInRevolveMode() const;

  // Mouse grabbers.
  void SetMouseGrabber(MouseGrabber* grabber);
  MouseGrabber* GetMouseGrabber() const { return mouseGrabber_; }
  bool MouseGrabberIsEnabled(const MouseGrabber* grabber) const { return disabledGrabbers_.count(grabber) == 0; }
  void SetMouseGrabberIsEnabled(const MouseGrabber* grabber, bool enabled);

  // Selection buffer.
  void SetSelectBufferSize(int n);
  int SelectBufferSize() const { return selectBufferSize_; }
  std::uint32_t* SelectBuffer() { return selectBuffer_.get(); }
  int SelectRegionWidth() const { return selectRegionWidth_; }
  int SelectRegionHeight() const { return selectRegionHeight_; }
  void SetSelectRegionWidth(int w) { selectRegionWidth_ = w; }
  void SetSelectRegionHeight(int h) { selectRegionHeight_ = h; }
  int SelectedName() const { return selectedName_; }
  void SetSelectedName(int n) { selectedName_ = n; }
  int VisualHintsMask() const { return visualHintsMask_; }

  // Vector export; false (with a message) when it fails.
  bool SaveAsEPS(const std::string& file, bool simplify = false);
  bool SaveAsSVG(const std::string& file, bool compressed = false, bool simplify = false);
  void OnEditCopyBMP();
  // The feedback buffer sizes of the last export's passes, in order.
  const std::vector<int>& LastExportBufferSizes() const { return lastExportBufferSizes_; }
  void OnEditCopyEMF() {}

  // Binding tables, read-only (the tests and the help text read them).
  const std::map<int, MouseBinding>& MouseBindings() const { return mouseBindings_; }
  const std::map<int, MouseBinding>& WheelBindings() const { return wheelBindings_; }
  const std::map<ClickKey, ClickAction>& ClickBindings() const { return clickBindings_; }
  const std::map<KeyboardAction, int>& KeyboardBindings() const { return keyboardBindings_; }
  const std::map<KeyboardAction, std::string>& KeyboardDescriptions() const { return keyDescriptions_; }
  const std::map<int, int>& PathKeys() const { return pathKeys_; }
  int PreviousPathIndex() const { return previousPathIndex_; }

  // The picture the window shows now (windows without a native context),
  // empty before the first paint.
  const OvGLDib* ShownPicture() const;

  // Where on-screen windows get their GL canvas (the program installs the
  // toolkit's); without one the window renders off screen.
  using NativeWindowFactory = std::function<std::unique_ptr<OvGLNativeWindow>(CWnd&)>;
  static void SetNativeWindowFactory(NativeWindowFactory factory);

  // A key code from a virtual key of the key-down message.
  static int TranslateKey(unsigned virtualKey);

protected:
  // The off-screen render at the client size: the DIB section (owned by the
  // caller), null when the view never painted or the render fails.
  std::unique_ptr<CBitmap> CreateBitmap();

  void SetMouseBinding(int state, MouseHandler handler, MouseAction action, bool withConstraint = true);
  void SetMouseBinding(int state, ClickAction action, bool doubleClick = false,
                       OvMouseEvent::MouseButton buttonsBefore = OvMouseEvent::NoButton);
  void SetWheelBinding(KeyboardModifiers modifiers, MouseHandler handler, MouseAction action,
                       bool withConstraint = true);
  void SetShortcut(KeyboardAction action, int key) { keyboardBindings_[action] = key; }
  void SetPathKey(int key, int index);
  void SetAddKeyFrameKeyboardModifiers(KeyboardModifiers m) { addKeyFrameModifiers_ = m; }
  void SetPlayPathKeyboardModifiers(KeyboardModifiers m) { playPathModifiers_ = m; }
  KeyboardModifiers AddKeyFrameKeyboardModifiers() const { return addKeyFrameModifiers_; }
  KeyboardModifiers PlayPathKeyboardModifiers() const { return playPathModifiers_; }
  void SetHandlerKeyboardModifiers(MouseHandler handler, KeyboardModifiers modifiers);
  void InitCameraFromConfig(const ConfigNode& node);

  // Message handlers.
  int OnCreate(void* createStruct);
  void OnSize(UINT type, int cx, int cy);
  // Every paint draws, also one that carries no device context (the GL
  // canvas on screen sends those): the view draws into its own surface.
  void OnPaint();
  void OnDestroy();
  BOOL OnEraseBkgnd(CDC*) { return FALSE; }
  void OnTimer(UINT_PTR id);
  LRESULT OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnWheelMessage(WPARAM wParam, LPARAM lParam);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnSpinResume();
  void OnFilePrintCommand() { OnFilePrint(); }
  void OnFilePrintPreviewCommand() { OnFilePrintPreview(); }
  void OnEditCopyCommand() { OnEditCopy(); }
  DECLARE_MESSAGE_MAP()

  // Redraw request of the signals the view listens to.
  void RedrawSlot();
  // A spinning step of frame: redrawn, the next step held until drawn.
  void SpunSlot(ManipulatedFrame* frame);

private:
  void DefaultConstructor();
  void CreateWGLContext();
  void SetDefaultMouseBindings();
  void SetDefaultShortcuts();
  int MouseButtonState(MouseHandler handler, MouseAction action, bool withConstraint) const;
  void GetClickButtonState(ClickAction action, int& state, bool& doubleClick,
                           OvMouseEvent::MouseButton& buttonsBefore) const;
  void PerformClickAction(ClickAction action, const OvMouseEvent* e);
  void HandleKeyboardAction(KeyboardAction action);
  void ConnectAllCameraKFIInterpolatedSignals(bool connect);
  void DisconnectAll();
  bool SaveAsGL2PS(const std::string& file, GL2PSType type, bool simplify);
  // The off-screen render of the scene at width x height (width a multiple
  // of 4); printDpi > 0 sizes camera and fonts for a printer. Null when it
  // cannot be made.
  std::unique_ptr<CBitmap> RenderOffScreen(int width, int height, unsigned printDpi, bool pushEnableBits,
                                           int pixelsPerMetre);
  void ShowMessage(const std::string& text);

  std::unique_ptr<GLViewSignals> signals_;
  std::unique_ptr<GLViewConnections> connections_;
  // How long the pictures of the last spinning step took (the window
  // layer's clock), and whether the message that lets the next step come
  // waits in the queue.
  std::uint64_t spinPaintMs_ = 0;
  bool spinResumePosted_ = false;
  Camera* camera_ = nullptr;
  float savedZClippingCoefficient_ = 0.0f;
  int previousPathIndex_ = 0;
  unsigned backgroundColor_ = 0xFFFFFF;
  unsigned foregroundColor_ = 0xB4B4B4;
  bool axisIsDrawn_ = false;
  bool gridIsDrawn_ = false;
  bool textIsEnabled_ = true;
  bool zBufferIsDisplayed_ = false;
  bool fullScreen_ = false;
  bool cameraIsEdited_ = false;
  bool animationStarted_ = false;
  int animationPeriod_ = 40;
  UINT_PTR animationTimerId_ = 0;
  ManipulatedFrame* manipulatedFrame_ = nullptr;
  bool manipulatedFrameIsACamera_ = false;
  MouseGrabber* mouseGrabber_ = nullptr;
  bool mouseGrabberIsAManipulatedFrame_ = false;
  bool mouseGrabberIsAManipulatedCameraFrame_ = false;
  std::set<const MouseGrabber*> disabledGrabbers_;
  int selectRegionWidth_ = 3;
  int selectRegionHeight_ = 3;
  int selectBufferSize_ = 0;
  std::unique_ptr<std::uint32_t[]> selectBuffer_;
  int selectedName_ = -1;
  int visualHintsMask_ = 0;
  std::map<KeyboardAction, std::string> keyDescriptions_;
  std::map<KeyboardAction, int> keyboardBindings_;
  std::map<int, int> pathKeys_;
  KeyboardModifiers addKeyFrameModifiers_ = AltModifier;
  KeyboardModifiers playPathModifiers_ = NoModifier;
  unsigned textureId_ = 0;
  float textureMaxU_ = 0.0f;
  float textureMaxV_ = 0.0f;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  int previousTextureFormat_ = -1;
  int previousTextureInternalFormat_ = -1;
  std::map<int, MouseBinding> mouseBindings_;
  std::map<int, MouseBinding> wheelBindings_;
  std::map<ClickKey, ClickAction> clickBindings_;
  bool mouseTracking_ = true;
  std::unique_ptr<boost::shared_ptr<OvFont>> font_;
  int pressX_ = 0;
  int pressY_ = 0;
  int pressButton_ = 0;
  int pressModifiers_ = 0;
  int pressXButton_ = -1;
  HWND pressWindow_ = nullptr;
  std::unique_ptr<OvGLNativeWindow> nativeWindow_;
  std::vector<int> lastExportBufferSizes_;
};

}  // namespace OvPlot
