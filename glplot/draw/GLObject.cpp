/*
 * Records a drawable's GL calls into a display list and replays them, and runs a context item's
 * three drawing phases in order. A list_ of 0 stands for "nothing cached", and the methods that
 * use, close or delete the list test for it first.
 */
#include "glplot/draw/GLObject.h"

#include <GL/gl.h>

namespace OvPlot {

GLCachedObject::GLCachedObject(const GLCachedObject& o) : GLObject(o) {}

GLCachedObject& GLCachedObject::operator=(const GLCachedObject& o) {
  // Without this test, assigning an object to itself would throw away its own list.
  if (this != &o) {
    SetVisible(o.IsVisible());
    ClearCache();
  }
  return *this;
}

GLCachedObject::~GLCachedObject() { ClearCache(); }

void GLCachedObject::BeginCache() const {
  ClearCache();
  list_ = glGenLists(1);
  if (list_ != 0) glNewList(list_, GL_COMPILE);
}

void GLCachedObject::EndCache() const {
  if (list_ != 0) glEndList();
}

void GLCachedObject::ClearCache() const {
  if (list_ != 0) glDeleteLists(list_, 1);
  list_ = 0;
  pickShape_.reset();
}

void GLCachedObject::DrawForPicking() const {
  if (pickShape_)
    pickShape_->DrawToCache();
  else
    CallList();
}

void GLCachedObject::DrawToGLContext(GLContext& context) const {
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  if (mode != GL_RENDER && pickShape_) {
    pickShape_->DrawToGLContext(context);
    return;
  }
  CallList();
}

// BeginCache also drops the pick shape through ClearCache, so SetPickShape has to come after this
// call, not before it.
void GLCachedObject::CacheObject(const GLObject& object) const {
  BeginCache();
  object.DrawToCache();
  EndCache();
}

void GLCachedObject::CallList() const {
  if (list_ != 0) glCallList(list_);
}

void GLContextItem::DrawGL(GLContext& context, const OvRectF& rect) {
  PreDrawGLContext(context);
  DrawToGLContext(context, rect);
  PostDrawGLContext(context);
}

}  // namespace OvPlot
