#pragma once
// The legacy-GL scene the screen test draws in a native canvas and off
// screen: flat rectangles and a smoothly shaded triangle in window pixels.
#include <GL/gl.h>

inline void DrawWxSmokeGLScene(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_DITHER);
  glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3f(1.0f, 0.5f, 0.0f);
  glRecti(16, 16, width / 2, height / 2);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex2i(width / 2, height - 16);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex2i(width - 16, 16);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex2i(width / 2 + 8, 16);
  glEnd();
  glFinish();
}
