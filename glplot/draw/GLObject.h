#pragma once
// The drawable bases: something that draws itself, a drawable recorded once
// into an OpenGL display list of the current context, and an item drawn into
// a rectangle of a context in three phases.

#include <memory>

namespace OvPlot {

class GLContext;
class OvRectF;

class GLObject {
public:
  virtual ~GLObject() = default;
  virtual void Draw() const = 0;
  virtual void DrawToGLContext(GLContext& context) const = 0;
  virtual void DrawToCache() const = 0;
  // What the naming pass of picking draws: the object itself unless it
  // says otherwise.
  virtual void DrawForPicking() const { Draw(); }
  // How far from its origin what DrawForPicking draws goes, in model units;
  // below zero when that is not known, and the naming pass then always
  // draws it.
  virtual float PickReach() const { return -1.0f; }
  virtual bool IsVisible() const { return visible_; }
  virtual void SetVisible(bool v) { visible_ = v; }

private:
  bool visible_ = true;
};

class GLCachedObject : public GLObject {
public:
  GLCachedObject() = default;
  // A copy never shares the list: it starts uncached.
  GLCachedObject(const GLCachedObject& o);
  GLCachedObject& operator=(const GLCachedObject& o);
  ~GLCachedObject() override;

  void Draw() const override { CallList(); }
  // In feedback and selection mode (the vector export) the shape is drawn
  // as it is where there is one: Mesa's software renderer crashes running
  // display lists in those modes.
  void DrawToGLContext(GLContext& context) const override;
  void DrawToCache() const override { CallList(); }
  // The pick shape drawn as it is, else the list. Mesa's software renderer
  // crashes running the lists of some quadrics (spheres, disks) in
  // selection mode, so picking does without lists where it can.
  void DrawForPicking() const override;
  float PickReach() const override { return pickShape_ ? pickShape_->PickReach() : -1.0f; }
  // The shape alone (a symbol without its highlight halo) that picking
  // draws in place of the list, until the list is cleared.
  void SetPickShape(std::shared_ptr<const GLObject> shape) const { pickShape_ = std::move(shape); }

  // Needs the context the list belongs to current.
  void BeginCache() const;
  void EndCache() const;
  void ClearCache() const;
  void CacheObject(const GLObject& object) const;
  bool IsCached() const { return list_ != 0; }
  unsigned DisplayList() const { return list_; }

private:
  void CallList() const;
  mutable unsigned list_ = 0;
  mutable std::shared_ptr<const GLObject> pickShape_;
};

class GLContextItem {
public:
  virtual ~GLContextItem() = default;
  // PreDrawGLContext, DrawToGLContext, PostDrawGLContext, once each.
  virtual void DrawGL(GLContext& context, const OvRectF& rect);
  virtual void InitGLContext(GLContext& context) = 0;
  virtual void PreDrawGLContext(GLContext& context) = 0;
  virtual void PostDrawGLContext(GLContext& context) = 0;
  virtual void DrawToGLContext(GLContext& context, const OvRectF& rect) = 0;
};

}  // namespace OvPlot
