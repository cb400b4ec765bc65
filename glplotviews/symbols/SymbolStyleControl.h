#pragma once
// The live 3D preview of a symbol style inside the symbol, region and
// highlight style pages: an OpenGL dialog control that draws one style at
// the origin, or nothing.
#include <boost/shared_ptr.hpp>

#include "glplot/view/GLViewControl.h"

namespace OvPlot {

class SymbolStyle;

class SymbolStyleControl : public GLViewControl {
public:
  SymbolStyleControl() = default;
  // The style may be empty: the preview then shows only its background.
  void SetSymbolStyle(const boost::shared_ptr<SymbolStyle>& style);
  const boost::shared_ptr<SymbolStyle>& GetSymbolStyle() const { return m_style; }

  void Init() override;
  void Draw() override;

private:
  boost::shared_ptr<SymbolStyle> m_style;
};

}  // namespace OvPlot
