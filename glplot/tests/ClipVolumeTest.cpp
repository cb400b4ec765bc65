// The pick pass's cull against what GL itself selects: a ball the volume
// says cannot be reached is never hit by GL, and most balls far from the
// pick region are said to be out of reach.
#include "glplot/context/ClipVolume.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace OvPlot;

TEST(ClipVolume, BallsAgainstAnOrthographicBox) {
  // glOrtho(-1, 1, -1, 1, -1, 1) and no model view: the unit cube.
  const double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
  // Matrices are in GL's column order, so the 5 in moved's thirteenth element is the x
  // translation.
  const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // A model view that moves everything 5 along x.
  const double moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
  // The z cases lie close to the faces. At z 1.2 a radius of 0.1 ends at 1.1, outside the cube,
  // while at -1.2 a radius of 0.3 gets to -0.9, inside. A zero-radius ball exactly on the corner
  // (1, 1, 1) counts as reached, so the faces belong to the volume. With moved, x = -5.9 lands at
  // -0.9.
  const struct {
    const double* modelView;
    float x, y, z, radius;
    bool reached;
  } cases[] = {
      {identity, 0, 0, 0, 0, true},         {identity, 1.5f, 0, 0, 0.4f, false},
      {identity, 1.5f, 0, 0, 0.6f, true},   {identity, 0, -1.5f, 0, 0.4f, false},
      {identity, 0, 0, 1.2f, 0.1f, false},  {identity, 0, 0, -1.2f, 0.3f, true},
      {identity, 1.0f, 1.0f, 1.0f, 0, true}, {moved, 0, 0, 0, 0.5f, false},
      {moved, -5, 0, 0, 0, true},           {moved, -5.9f, 0.9f, 0, 0.01f, true},
  };
  for (const auto& c : cases) {
    const ClipVolume volume(projection, c.modelView);
    EXPECT_EQ(volume.MayReach(c.x, c.y, c.z, c.radius), c.reached)
        << c.x << ' ' << c.y << ' ' << c.z << " r " << c.radius << (c.modelView == moved ? " moved" : "");
  }
}

TEST(ClipVolume, NoBallItRulesOutIsHitByGLsSelectionUnderAPickMatrix) {
  CurrentBitmapGL gl(200, 200);
  if (!gl.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  glViewport(0, 0, 200, 200);
  // One record with a single name takes 4 entries. 21 * 21 * 21 = 9261 balls need at most 37044 of
  // these 65536, so the buffer cannot overflow. GL wants the buffer set before selection mode is
  // entered.
  std::vector<GLuint> buffer(1 << 16);
  glSelectBuffer(GLsizei(buffer.size()), buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  // glLoadName replaces the top of the name stack and is an error on an empty one, hence this
  // placeholder.
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const GLint viewport[4] = {0, 0, 200, 200};
  // The pick matrix has to be multiplied in before the perspective, so that it narrows the
  // finished projection to 6 by 6 pixels around (120, 80).
  gluPickMatrix(120, 80, 6, 6, const_cast<GLint*>(viewport));
  gluPerspective(45, 1, 0.5, 20);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(2, 3, 5, 0, 0, 0, 0, 1, 0);
  glRotatef(20, 0, 0, 1);
  // Takes no matrices as arguments, so the projection and model view must already be set up here,
  // before the per-ball translations.
  const ClipVolume volume;
  GLUquadric* quadric = gluNewQuadric();
  std::vector<bool> ruledOut;
  const float radius = 0.08f;
  for (int i = 0; i < 21; ++i)
    for (int j = 0; j < 21; ++j)
      for (int k = 0; k < 21; ++k) {
        const float x = -2 + 0.2f * float(i), y = -2 + 0.2f * float(j), z = -2 + 0.2f * float(k);
        ruledOut.push_back(!volume.MayReach(x, y, z, radius));
        // The name is the ball's index in ruledOut, which is how a hit is traced back to the
        // volume's answer.
        glLoadName(GLuint(ruledOut.size() - 1));
        glPushMatrix();
        glTranslatef(x, y, z);
        gluSphere(quadric, radius, 8, 8);
        glPopMatrix();
      }
  gluDeleteQuadric(quadric);
  const GLint hits = glRenderMode(GL_RENDER);
  ASSERT_GT(hits, 0);
  for (GLint h = 0; h < hits; ++h) {
    // A record is the name count, the nearest and farthest depth, then the names. With one name on
    // the stack it is 4 entries long and the name is at offset 3.
    const GLuint name = buffer[std::size_t(h) * 4 + 3];
    EXPECT_FALSE(ruledOut[name]) << "ball " << name << " was hit";
  }
  std::size_t out = 0;
  for (bool o : ruledOut) out += o;
  // These two bounds keep a volume that rules out nothing from passing: at least 8335 of the 9261
  // balls must be ruled out, and those kept may be at most four times those hit.
  EXPECT_GT(out, ruledOut.size() * 9 / 10);
  EXPECT_LE(ruledOut.size() - out, std::size_t(hits) * 4) << "the volume keeps far more than GL hits";
}
