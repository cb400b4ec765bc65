#include "glplotviews/symbols/SymbolStyleControl.h"

#include <GL/gl.h>

#include "glplot/camera/Camera.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/styles/SymbolStyle.h"

namespace OvPlot {

void SymbolStyleControl::SetSymbolStyle(const boost::shared_ptr<SymbolStyle>& style) {
  m_style = style;
  if (Camera* camera = GetCamera()) camera->ShowEntireScene();
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void SymbolStyleControl::Init() {
  GLViewControl::Init();
  glSetClearColor(GetBackgroundColor());
  InitLight();
  // The default light tints only the ambient part with the symbol's
  // colour; a lone symbol on a white ground then looks white. The preview
  // shows the colour the user is choosing.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  // The filled cube and the polyhedra draw from client-side arrays.
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
}

void SymbolStyleControl::Draw() {
  if (m_style) m_style->Draw();
}

}  // namespace OvPlot
