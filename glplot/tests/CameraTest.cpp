/*
 * Checks the camera's geometry against values worked out by hand and then against GLU's matrices
 * and pixels really drawn. The first tests need no OpenGL context, because the camera computes its
 * matrices itself. The CameraGL tests run once per off-screen backend, with a fixture that creates
 * a small bitmap context for each test and removes it afterwards. Most cases place the eye at a
 * known distance on the z axis, which keeps the expected numbers short.
 */
#include "glplot/camera/Camera.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/camera/ManipulatedFrame.h"

#include "platform/gl/GLContext.h"
#include "platform/gl/GLSurface.h"
#include "platform/gl/PixelFormat.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace OvPlot;

namespace {

// The default clipping coefficient; with the default scene radius of 1 it is also the distance
// from the scene centre to either clipping plane.
const float kSqrt3 = std::sqrt(3.0f);

// A camera at (0, 0, d) looking down -z at the unit sphere around the origin.
Camera CameraAtDistance(float d) {
  Camera c;
  c.SetPosition(Vector3D(0, 0, d));
  return c;
}

}  // namespace

TEST(Camera, ClippingPlanesFollowTheSceneSphere) {
  Camera c = CameraAtDistance(5);
  // 5 - 1.732 = 3.268 for the near plane and 5 + 1.732 = 6.732 for the far one.
  EXPECT_FLOAT_EQ(c.ZNear(), 5 - kSqrt3);
  EXPECT_FLOAT_EQ(c.ZFar(), 5 + kSqrt3);
  Camera near = CameraAtDistance(1);
  // At distance 1 the plain formula gives 1 - 1.732, which is negative. A perspective near plane
  // must stay positive, so it is held at 0.005 * 1.732, about 0.0087, while the orthographic one
  // may be 0.
  EXPECT_FLOAT_EQ(near.ZNear(), 0.005f * kSqrt3);
  near.SetType(Camera::ORTHOGRAPHIC);
  EXPECT_EQ(near.ZNear(), 0.0f);
  EXPECT_FLOAT_EQ(near.ZFar(), 1 + kSqrt3);
}

TEST(Camera, Defaults) {
  Camera c;
  EXPECT_EQ(c.ScreenWidth(), 600);
  EXPECT_EQ(c.ScreenHeight(), 400);
  EXPECT_FLOAT_EQ(c.FieldOfView(), float(M_PI / 4));
  EXPECT_FLOAT_EQ(c.OrthoCoefficient(), std::tan(float(M_PI / 8)));
  // About 2.414, the distance at which half the view height is one unit.
  EXPECT_FLOAT_EQ(c.FocusDistance(), 1.0f / std::tan(float(M_PI / 8)));
  EXPECT_FLOAT_EQ(c.FlySpeed(), 0.01f);
  EXPECT_EQ(c.GetType(), Camera::PERSPECTIVE);
  int vp[4];
  c.GetViewport(vp);
  EXPECT_EQ(vp[0], 0);
  // The viewport starts at the bottom and has a negative height, so that projected y counts
  // downwards from the top of the window.
  EXPECT_EQ(vp[1], 400);
  EXPECT_EQ(vp[2], 600);
  EXPECT_EQ(vp[3], -400);
  EXPECT_EQ(c.ViewDirection(), Vector3D(0, 0, -1));
  EXPECT_EQ(c.UpVector(), Vector3D(0, 1, 0));
}

TEST(Camera, ProjectionOfTheViewingAxisIsTheViewCentre) {
  Camera c = CameraAtDistance(5);
  c.ComputeProjectionMatrix();
  c.ComputeModelViewMatrix();
  Vector3D s = c.ProjectedCoordinatesOf(Vector3D(0, 0, 0));
  EXPECT_NEAR(s.x, 300, 1e-4);
  EXPECT_NEAR(s.y, 200, 1e-4);
  // Window depth of eye distance z: (1 + (f + n)/(f - n) - 2fn/((f - n) z)) / 2.
  double n = 5 - std::sqrt(3.0), f = 5 + std::sqrt(3.0), z = 5;
  // With n = 3.268 and f = 6.732 this is about 0.673: perspective depth is not linear, so the
  // point midway between the planes lies beyond 0.5.
  EXPECT_NEAR(s.z, 0.5 * (1 + (f + n) / (f - n) - 2 * f * n / ((f - n) * z)), 1e-6);
  // One unit up at distance 5 is tan-scaled: 200 - 1 / (5 tan(pi/8)) * 200 pixels from the top.
  Vector3D up = c.ProjectedCoordinatesOf(Vector3D(0, 1, 0));
  // About 103.4, that is 96.6 pixels above the centre row.
  EXPECT_NEAR(up.y, 200 - 200 / (5 * std::tan(M_PI / 8)), 1e-3);
  EXPECT_NEAR(up.x, 300, 1e-4);
  Vector3D back = c.UnprojectedCoordinatesOf(up);
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 1, 1e-5);
  EXPECT_NEAR(back.z, 0, 1e-4);
  // Through a frame: its coordinates are converted first.
  Frame f2(Vector3D(0, 1, 0), Quaternion());
  // The frame's origin lies at (0, 1, 0) in the world, so it must land on the same pixel as the
  // point above.
  Vector3D viaFrame = c.ProjectedCoordinatesOf(Vector3D(0, 0, 0), &f2);
  EXPECT_NEAR(viaFrame.y, up.y, 1e-4);
  // World units covered by one pixel: the view is 2 * 5 * 0.4142 = 4.142 high at this distance,
  // over 400 rows, or about 0.0104.
  EXPECT_NEAR(c.PixelGLRatio(Vector3D(0, 0, 0)), 2 * 5 * std::tan(M_PI / 8) / 400, 1e-7);
}

TEST(Camera, OrthographicCoefficientRules) {
  Camera c = CameraAtDistance(5);
  c.SetFieldOfView(float(M_PI / 2));
  c.SetType(Camera::ORTHOGRAPHIC);
  // The coefficient is taken from the field of view on switching to orthographic: tan(pi / 4) = 1.
  EXPECT_FLOAT_EQ(c.OrthoCoefficient(), 1.0f);
  c.SetFieldOfView(float(M_PI / 4));
  c.SetType(Camera::ORTHOGRAPHIC);  // already orthographic: kept
  EXPECT_FLOAT_EQ(c.OrthoCoefficient(), 1.0f);
  double hw, hh;
  c.GetOrthoWidthHeight(hw, hh);
  // Half the height is coefficient times distance, 1 * 5; half the width follows the 600 x 400
  // shape, 5 * 1.5 = 7.5.
  EXPECT_NEAR(hh, 5.0, 1e-6);
  EXPECT_NEAR(hw, 7.5, 1e-6);
  c.SetRevolveAroundPoint(Vector3D(0, 0, -5));  // twice as far from the eye
  // The distance grows from 5 to 10, so the coefficient halves and the visible half height stays
  // at 0.5 * 10 = 5.
  EXPECT_FLOAT_EQ(c.OrthoCoefficient(), 0.5f);
  c.SetRevolveAroundPoint(Vector3D(3, 0, 5));  // on the eye plane
  // The distance to the eye plane is zero here, which gives no usable ratio: the coefficient is
  // kept while the point still moves.
  EXPECT_FLOAT_EQ(c.OrthoCoefficient(), 0.5f);
  EXPECT_EQ(c.RevolveAroundPoint(), Vector3D(3, 0, 5));
}

TEST(Camera, SceneRadiusAndFieldOfViewFits) {
  Camera c = CameraAtDistance(5);
  // A radius of zero or less is refused, so the default of 1 stays, and the fly speed with it.
  c.SetSceneRadius(0);
  c.SetSceneRadius(-2);
  EXPECT_EQ(c.SceneRadius(), 1.0f);
  EXPECT_FLOAT_EQ(c.FlySpeed(), 0.01f);
  c.SetSceneRadius(2);
  // The fly speed follows the radius at one hundredth of it.
  EXPECT_FLOAT_EQ(c.FlySpeed(), 0.02f);
  c.SetFOVToFitScene();
  // The angle whose edges touch the sphere: 2 * asin(0.4), about 0.823 radians.
  EXPECT_FLOAT_EQ(c.FieldOfView(), 2 * std::asin(2.0f / 5));
  Camera inside = CameraAtDistance(1.2f);
  inside.SetFOVToFitScene();
  // So close to the sphere the same formula would give 2 * asin(1 / 1.2), about 1.97 radians; the
  // angle stops at pi / 2 instead.
  EXPECT_FLOAT_EQ(inside.FieldOfView(), float(M_PI / 2));
  // The horizontal angle of a 600 x 400 view.
  EXPECT_FLOAT_EQ(c.HorizontalFieldOfView(), 2 * std::atan(std::tan(c.FieldOfView() / 2) * 1.5f));
}

TEST(Camera, FitSphereUsesTheNarrowerAngle) {
  Camera wide;
  wide.FitSphere(Vector3D(1, 2, 3), 2);
  // The sphere touches the view's edges at 2 / sin(pi / 8), about 5.23, from its centre. The 5 and
  // the -2 together are the centre's z of 3.
  EXPECT_NEAR((wide.Position() - Vector3D(1, 2, 5 + 2 / std::sin(M_PI / 8) - 2)).Norm(), 0, 1e-4);
  Camera tall;
  tall.SetScreenWidthAndHeight(200, 400);
  tall.FitSphere(Vector3D(0, 0, 0), 1);
  // At 200 x 400 the horizontal angle is the smaller one, so it decides and pushes the eye out to
  // about 4.93.
  EXPECT_NEAR(tall.Position().z, 1 / std::sin(tall.HorizontalFieldOfView() / 2), 1e-4);
  Camera ortho;
  ortho.SetType(Camera::ORTHOGRAPHIC);
  ortho.FitSphere(Vector3D(0, 0, 0), 1);
  // Parallel rays need the tangent instead of the sine: at distance 2.414 the half height is
  // 0.4142 * 2.414 = 1, the sphere's radius.
  EXPECT_NEAR(ortho.Position().z, 1 / std::tan(M_PI / 8), 1e-5);
  // Looking along the box: the eye sits on the line through its centre.
  Camera box;
  box.FitBoundingBox(Vector3D(-1, -1, -1), Vector3D(3, 1, 1));
  // The box runs from -1 to 3 in x, so its centre is at x = 1.
  EXPECT_NEAR(box.Position().x, 1, 1e-5);
  EXPECT_NEAR(box.Position().y, 0, 1e-5);
}

TEST(Camera, ViewDirectionAndUpVector) {
  Camera c = CameraAtDistance(5);
  c.LookAt(Vector3D(5, 0, 5));
  EXPECT_NEAR((c.ViewDirection() - Vector3D(1, 0, 0)).Norm(), 0, 1e-6);
  EXPECT_NEAR((c.UpVector() - Vector3D(0, 1, 0)).Norm(), 0, 1e-6);
  Vector3D before = c.ViewDirection();
  c.SetViewDirection(Vector3D(0, 0, 0));  // ignored
  EXPECT_EQ(c.ViewDirection(), before);
  // The new up direction is at right angles to the view along x, so it can be met exactly.
  c.SetUpVector(Vector3D(0, 0, 1));
  EXPECT_NEAR((c.UpVector() - Vector3D(0, 0, 1)).Norm(), 0, 1e-6);
  // The frame's fly-up vector has to follow, since it is stored apart from the camera's
  // orientation.
  EXPECT_NEAR((c.GetFrame()->FlyUpVector() - Vector3D(0, 0, 1)).Norm(), 0, 1e-6);
}

TEST(Camera, CopyTakesParametersAndEye) {
  Camera a = CameraAtDistance(7);
  // Values away from the defaults, so that a parameter the copy missed would be noticed.
  a.SetOrientation(0.3f, 0.2f);
  a.SetType(Camera::ORTHOGRAPHIC);
  a.SetZNearCoefficient(0.01f);
  a.SetScreenWidthAndHeight(300, 300);
  Camera b(a);
  EXPECT_EQ(b.GetType(), Camera::ORTHOGRAPHIC);
  EXPECT_EQ(b.ZNearCoefficient(), 0.01f);
  EXPECT_EQ(b.ScreenWidth(), 300);
  EXPECT_NEAR((b.Position() - a.Position()).Norm(), 0, 1e-6);
  // The eye is copied by value into a separate frame; a shared one would make both cameras move
  // together.
  EXPECT_NE(b.GetFrame(), a.GetFrame());
  EXPECT_FLOAT_EQ(b.OrthoCoefficient(), a.OrthoCoefficient());
}

TEST(Camera, ParametersWithoutAttributesRestoreDefaults) {
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Camera");
  // An empty Parameters node resets the parameters to their defaults, unlike the axis settings,
  // where a missing attribute keeps the present value.
  n.AddChild("Parameters");
  Camera c = CameraAtDistance(3);
  c.SetFieldOfView(1.0f);
  c.SetZNearCoefficient(0.1f);
  c.SetZClippingCoefficient(3);
  c.SetType(Camera::ORTHOGRAPHIC);
  c.InitFromConfig(n);
  EXPECT_FLOAT_EQ(c.FieldOfView(), float(M_PI / 4));
  EXPECT_FLOAT_EQ(c.ZNearCoefficient(), 0.005f);
  EXPECT_FLOAT_EQ(c.ZClippingCoefficient(), kSqrt3);
  EXPECT_FLOAT_EQ(c.OrthoCoefficient(), std::tan(float(M_PI / 8)));
  EXPECT_EQ(c.GetType(), Camera::PERSPECTIVE);
  n.GetChild("Parameters").SetAttribute("Type", "perspective");  // not exact: orthographic
  n.GetChild("Parameters").SetAttribute("fieldOfView", "bad");   // damaged: default
  c.InitFromConfig(n);
  EXPECT_EQ(c.GetType(), Camera::ORTHOGRAPHIC);
  EXPECT_FLOAT_EQ(c.FieldOfView(), float(M_PI / 4));
}

TEST(Camera, SettingsRoundTripIsStable) {
  Camera c = CameraAtDistance(4);
  c.SetOrientation(0.4f, -0.3f);
  c.SetType(Camera::ORTHOGRAPHIC);
  c.SetRevolveAroundPoint(Vector3D(0.5f, 0.25f, 0));
  c.GetFrame()->SetFlyUpVector(Vector3D(0, 0, 1));
  c.GetFrame()->SetWheelSensitivity(2);
  ConfigObj doc;
  ConfigNode plot = GetPlotConfigNode(&doc);
  ConfigNode node = plot.AddChild("Camera");
  c.SaveToConfig(node);
  std::string first = doc.ToString();

  ConfigObj doc2;
  ASSERT_TRUE(doc2.Parse(first));
  Camera d;
  d.InitFromConfig(GetPlotConfigNode(&doc2).GetChild("Camera"));
  EXPECT_EQ(d.GetType(), Camera::ORTHOGRAPHIC);
  // Positions pass through text on the way, hence the tolerance, while the saved text itself must
  // come out identical below.
  EXPECT_NEAR((d.Position() - c.Position()).Norm(), 0, 1e-4);
  EXPECT_EQ(d.GetFrame()->FlyUpVector(), Vector3D(0, 0, 1));
  EXPECT_EQ(d.GetFrame()->WheelSensitivity(), 2.0f);
  EXPECT_NEAR((d.RevolveAroundPoint() - c.RevolveAroundPoint()).Norm(), 0, 1e-5);

  ConfigObj doc3;
  ConfigNode n3 = GetPlotConfigNode(&doc3).AddChild("Camera");
  d.SaveToConfig(n3);
  EXPECT_EQ(doc3.ToString(), first);
  EXPECT_NE(first.find("Type=\"ORTHOGRAPHIC\""), std::string::npos);
  EXPECT_NE(first.find("<flyUpVector x=\"0\" y=\"0\" z=\"1\" />"), std::string::npos);
}

// ---- against Mesa's GLU, in an off-screen context ---------------------------

namespace {

// Selects software rendering without a window system, so that results do not depend on the
// machine's display. It has to run before a context is created, because these variables are read
// when the libraries start up.
void PinSoftwareRenderer() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("EGL_PLATFORM", "surfaceless", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  const char* mesaVendor = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";
  // The last argument 0 keeps a value already set in the environment; the calls above overwrite
  // theirs.
  if (std::filesystem::exists(mesaVendor)) setenv("__EGL_VENDOR_LIBRARY_FILENAMES", mesaVendor, 0);
}

constexpr int kW = 120, kH = 80;

// The bitmap is a member because the context draws into it: TearDown releases the context before
// the fixture's members are destroyed.
class CameraGL : public testing::TestWithParam<OvGL::Backend> {
protected:
  void SetUp() override {
    PinSoftwareRenderer();
    OvGL::SetBackend(GetParam());
    PIXELFORMATDESCRIPTOR want = OvGL::EmptyDescriptor();
    want.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | PFD_STEREO_DONTCARE;
    want.cColorBits = 24;
    want.cDepthBits = 32;
    int format = OvGL::ChoosePixelFormat(&bitmap_, &want);
    ASSERT_GT(format, 0);
    ASSERT_TRUE(OvGL::SetPixelFormat(&bitmap_, format, &want));
    context_ = OvGL::CreateContext(&bitmap_);
    // A machine without this backend skips the test instead of failing it.
    if (!context_) GTEST_SKIP() << "no off-screen context: " << OvGL::LastError();
    ASSERT_TRUE(OvGL::MakeCurrent(&bitmap_, context_)) << OvGL::LastError();
  }
  void TearDown() override {
    // TearDown also runs after a skipped or failed SetUp, when there is no context to remove.
    if (context_) {
      // The context is released from the thread before it is deleted.
      OvGL::MakeCurrent(nullptr, nullptr);
      OvGL::DeleteContext(context_);
    }
    // The backend choice is shared by the whole process, so it is put back for the tests that
    // follow.
    OvGL::SetBackend(OvGL::Backend::Auto);
  }
  OvGLBitmapSurface bitmap_{kW, kH};
  OvGLContext* context_ = nullptr;
};

}  // namespace

TEST_P(CameraGL, MatricesEqualThoseGluBuilds) {
  for (Camera::Type type : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
    Camera c = CameraAtDistance(5);
    c.SetScreenWidthAndHeight(kW, kH);
    c.SetPosition(Vector3D(2, 1, 4));
    c.LookAt(Vector3D(0, 0, 0));
    c.SetType(type);
    c.LoadProjectionMatrix(true);
    c.LoadModelViewMatrix(true);
    double mine[16], mineMv[16], glu[16], gluMv[16];
    // Reads back what the camera loaded into OpenGL, before GLU's matrices replace it below.
    glGetDoublev(GL_PROJECTION_MATRIX, mine);
    glGetDoublev(GL_MODELVIEW_MATRIX, mineMv);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (type == Camera::PERSPECTIVE) {
      // gluPerspective wants the vertical angle in degrees, while the camera keeps radians.
      gluPerspective(c.FieldOfView() * 180.0 / M_PI, double(kW) / kH, c.ZNear(), c.ZFar());
    } else {
      double hw, hh;
      c.GetOrthoWidthHeight(hw, hh);
      glOrtho(-hw, hw, -hh, hh, c.ZNear(), c.ZFar());
    }
    glGetDoublev(GL_PROJECTION_MATRIX, glu);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Vector3D up = c.UpVector();
    // The same eye and target as given to the camera above, with its own up vector, so the two
    // matrices should agree.
    gluLookAt(2, 1, 4, 0, 0, 0, up.x, up.y, up.z);
    glGetDoublev(GL_MODELVIEW_MATRIX, gluMv);
    for (int i = 0; i < 16; ++i) {
      EXPECT_NEAR(mine[i], glu[i], 1e-5) << "projection " << i << " type " << type;
      EXPECT_NEAR(mineMv[i], gluMv[i], 1e-5) << "model-view " << i << " type " << type;
    }
    // gluProject with the matrices read back, against the camera's own.
    GLint vp[4] = {0, kH, kW, -kH};
    double x, y, z;
    gluProject(0.3, -0.2, 0.5, gluMv, glu, vp, &x, &y, &z);
    Vector3D s = c.ProjectedCoordinatesOf(Vector3D(0.3f, -0.2f, 0.5f));
    EXPECT_NEAR(s.x, x, 1e-3);
    EXPECT_NEAR(s.y, y, 1e-3);
    EXPECT_NEAR(s.z, z, 1e-5);
  }
}

TEST_P(CameraGL, PointUnderPixelFindsWhatWasDrawn) {
  Camera c = CameraAtDistance(5);
  c.SetScreenWidthAndHeight(kW, kH);
  glViewport(0, 0, kW, kH);
  glClearColor(0, 0, 0, 1);
  // Depth 1 is the far plane, so a pixel still holding it after drawing has had nothing drawn on
  // it.
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  c.LoadProjectionMatrix(true);
  c.LoadModelViewMatrix(true);
  // A red square of half-size 0.5 in the plane z = 0, right of the centre.
  glColor3f(1, 0, 0);
  glBegin(GL_QUADS);
  glVertex3f(0.5f, -0.5f, 0);
  glVertex3f(1.5f, -0.5f, 0);
  glVertex3f(1.5f, 0.5f, 0);
  glVertex3f(0.5f, 0.5f, 0);
  glEnd();
  glFinish();
  Vector3D s = c.ProjectedCoordinatesOf(Vector3D(1, 0, 0));
  // Hand-computed: 60 + 1 / (5 tan(pi/8)) * 40 pixels (the height governs both scales).
  EXPECT_NEAR(s.x, 60 + 40 / (5 * std::tan(M_PI / 8)), 1e-3);
  EXPECT_NEAR(s.y, 40, 1e-3);
  bool found = false;
  // The coordinates are cut to whole pixels, about 79.3 to 79, so the point found is slightly left
  // of x = 1.
  Vector3D p = c.PointUnderPixel(OvPoint(int(s.x), int(s.y)), found);
  EXPECT_TRUE(found);
  EXPECT_NEAR(p.z, 0, 2e-2);
  // Column 79 is 19 pixels from the centre: 19 * 5 * 0.4142 / 40 is about 0.984.
  EXPECT_NEAR(p.x, float(int(s.x) - 60) * 5 * std::tan(M_PI / 8) / 40, 0.05);
  // Pixel (10, 10) lies left of and above the square, on bare background, so no point is reported.
  c.PointUnderPixel(OvPoint(10, 10), found);
  EXPECT_FALSE(found);
  // The colour there, in the bitmap read back (bottom-up rows).
  OvGLDib dib = OvGL::ReadBack();
  ASSERT_EQ(dib.width, kW);
  // Window rows count from the top and bitmap rows from the bottom, so row 10 becomes 80 - 1 - 10
  // = 69.
  EXPECT_EQ(dib.Pixel(int(s.x), kH - 1 - int(s.y)), 0xFF0000u);
  EXPECT_EQ(dib.Pixel(10, kH - 1 - 10), 0x000000u);
}

INSTANTIATE_TEST_SUITE_P(Backends, CameraGL, testing::Values(OvGL::Backend::Egl, OvGL::Backend::OsMesa),
                         [](const testing::TestParamInfo<OvGL::Backend>& i) {
                           // Google Test allows only letters, digits and underscores in these
                           // names, and they must differ between the backends.
                           return std::string(i.param == OvGL::Backend::Egl ? "EGL" : "OSMesa");
                         });
