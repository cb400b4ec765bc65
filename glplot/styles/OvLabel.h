#pragma once
// A text at a 3D point of the plot: screen-aligned for bitmap and pixmap
// fonts, geometry for the others (turned to the viewer when billboarded, else
// in one of 64 fixed orientations).

#include "glplot/styles/OvLabelStyle.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace OvPlot {

class Camera;
class GLContext;
class OvFont;

class OvLabel : public OvLabelStyle {
public:
  enum LabelRotation { Rotation0 = 0, Rotation90 = 1, Rotation180 = 2, Rotation270 = 3 };

  OvLabel() = default;
  // The copy makes its own font object when first used.
  OvLabel(const OvLabel& o);
  OvLabel& operator=(const OvLabel& o);
  ~OvLabel() override;

  LabelRotation GetXRotation() const { return xRotation_; }
  void SetXRotation(LabelRotation r) { xRotation_ = r; }
  LabelRotation GetYRotation() const { return yRotation_; }
  void SetYRotation(LabelRotation r) { yRotation_ = r; }
  LabelRotation GetZRotation() const { return zRotation_; }
  void SetZRotation(LabelRotation r) { zRotation_ = r; }

  void SetFontInfo(const FontInfo& info) override;
  void SetFont(boost::shared_ptr<OvFont> font) { font_ = std::move(font); }
  // Made on first use; an unknown family falls back to the default font.
  boost::shared_ptr<OvFont> GetFont() const;
  OvFont* GetFontPointer() const { return GetFont().get(); }

  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;

  void BeginRender() const;
  void EndRender() const;
  void Render(const std::string& text, const Vector3D& anchor, float scale, const Camera* camera) const;
  void RenderToGLContext(GLContext& context, const std::string& text, const Vector3D& anchor, float scale,
                         const Camera* camera) const;

  // The attach point that turns a label at `point` away from the scene centre.
  static AttachEnum::AttachPoint CalculateQuadrant(const Camera* camera, const Vector3D& point);

private:
  Vector3D ScreenOffset(const Camera* camera) const;
  bool IsGeometric() const;

  LabelRotation xRotation_ = Rotation0;
  LabelRotation yRotation_ = Rotation0;
  LabelRotation zRotation_ = Rotation0;
  mutable bool rendering_ = false;
  mutable boost::shared_ptr<OvFont> font_;
};

}  // namespace OvPlot
