#pragma once
// The look of one kind of data point: a shape with colour, size, scale,
// opacity, stipples and level of detail, drawn at the current origin. Every
// look change is announced through ChangedSignal and drops the display list.

#include "glplot/draw/GLObject.h"
#include "glplot/styles/StyleEnums.h"
#include "glplot/styles/SymbolStyleFactory.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>

namespace OvPlot {

class ConfigNode;
class SymbolStyleObject;

struct DefaultStyles {
  unsigned color = 0;
  LineStyleEnum::LineStyle lineStyle = LineStyleEnum::Solid;
  FillStyleEnum::FillStyle fillStyle = FillStyleEnum::SolidFill;
  SymbolStyleFactory::DefaultSymbolStyle shape = SymbolStyleFactory::None;
  SymbolDrawStyleEnum::SymbolDrawStyle drawStyle = SymbolDrawStyleEnum::Fill;
  float size = 1.0f;
  float transparency = 1.0f;
};

// The nine looks new data series take in turn.
inline constexpr int kDefaultStyleCount = 9;
extern const DefaultStyles DefaultStyleTable[kDefaultStyleCount];

class SymbolStyle : public GLCachedObject {
public:
  SymbolStyle();
  SymbolStyle(const SymbolStyle& o);
  SymbolStyle& operator=(const SymbolStyle& o);
  ~SymbolStyle() override;
  SymbolStyle* Copy() const { return new SymbolStyle(*this); }

  unsigned GetColor() const { return style_.color; }
  LineStyleEnum::LineStyle GetLineStyle() const { return style_.lineStyle; }
  FillStyleEnum::FillStyle GetFillStyle() const { return style_.fillStyle; }
  SymbolStyleFactory::DefaultSymbolStyle GetDefaultSymbolStyle() const { return style_.shape; }
  SymbolDrawStyleEnum::SymbolDrawStyle GetDrawStyle() const { return style_.drawStyle; }
  float GetSize() const { return style_.size; }
  float GetTransparency() const { return style_.transparency; }
  float GetScale() const { return scale_; }
  int GetDetails() const { return details_; }
  std::string GetTitle() const { return title_; }
  bool HasSymbolObject() const { return object_ != nullptr; }
  // The shape object; callers check HasSymbolObject first.
  SymbolStyleObject& GetSymbolObject() { return *object_; }
  const SymbolStyleObject& GetSymbolObject() const { return *object_; }

  void SetColor(unsigned color);
  void SetLineStyle(LineStyleEnum::LineStyle style);
  void SetFillStyle(FillStyleEnum::FillStyle style);
  // Only stores the number; UpdateDefaultSymbolObject rebuilds the shape.
  void SetDefaultSymbolStyle(SymbolStyleFactory::DefaultSymbolStyle shape);
  void SetSymbolDrawStyle(SymbolDrawStyleEnum::SymbolDrawStyle style);
  void SetScale(float scale);
  void SetTransparency(float transparency);
  void SetVisible(bool visible) override;
  // Resizes the shape in place, silently.
  void SetSize(float size);
  void SetTitle(const std::string& title) { title_ = title; }
  void SetDetails(int details) { details_ = details; }
  void SetSymbolObject(SymbolStyleObject* object);
  void SetDefaultSymbolObject(SymbolStyleFactory::DefaultSymbolStyle shape,
                              SymbolDrawStyleEnum::SymbolDrawStyle drawStyle, float size);
  void UpdateDefaultSymbolObject();
  void SetStyleFromDefaultStyle(const DefaultStyles& defaults);

  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  void DrawToCache() const override;
  float PickReach() const override;

  void InitFromConfig(const ConfigNode& node);
  void SaveToConfig(ConfigNode& node) const;

  boost::signals2::signal<void(SymbolStyle*)> ChangedSignal;

private:
  void Changed();

  DefaultStyles style_;
  boost::shared_ptr<SymbolStyleObject> object_;
  float scale_ = 1.0f;
  std::string title_;
  int details_ = 15;
};

}  // namespace OvPlot
