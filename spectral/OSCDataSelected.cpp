#include "spectral/OSCDataSelected.h"

#include "numeric/scaling/NCTransform.h"

namespace {

template <class T>
T* CopySelectionPart(const T* source) {
  return source != nullptr ? new T(*source) : nullptr;
}

}  // namespace

OSCDataSelected::OSCDataSelected(const OSCDataSelected& other) { *this = other; }

OSCDataSelected& OSCDataSelected::operator=(const OSCDataSelected& other) {
  if (this == &other) return *this;
  Clear();
  m_numObs = other.m_numObs;
  m_numX = other.m_numX;
  m_numY = other.m_numY;
  m_xIndices = CopySelectionPart(other.m_xIndices);
  m_yIndices = CopySelectionPart(other.m_yIndices);
  m_obsIndices = CopySelectionPart(other.m_obsIndices);
  m_xScale = CopySelectionPart(other.m_xScale);
  m_yScale = CopySelectionPart(other.m_yScale);
  m_xTransform = CopySelectionPart(other.m_xTransform);
  m_yTransform = CopySelectionPart(other.m_yTransform);
  return *this;
}

OSCDataSelected::~OSCDataSelected() { Clear(); }

void OSCDataSelected::Allocate(int nX, int nY, int nObs) {
  Clear();
  m_numX = nX > 0 ? nX : 0;
  m_numY = nY > 0 ? nY : 0;
  m_numObs = nObs > 0 ? nObs : 0;
  m_xIndices = new NCIntegralVector<int, -99>(m_numX, -99);
  m_yIndices = new NCIntegralVector<int, -99>(m_numY, -99);
  m_obsIndices = new NCIntegralVector<int, -99>(m_numObs, -99);
  m_xTransform = new NCTransform(m_numX);
  m_yTransform = new NCTransform(m_numY);
  SetDefaultScaling(NCScale::ScaleCenter, NCScale::ScaleUnitVariance);
}

void OSCDataSelected::SetDefaultScaling(NCScale::Scaling x, NCScale::Scaling y) {
  delete m_xScale;
  delete m_yScale;
  m_xScale = new NCScale(m_numX);
  m_yScale = new NCScale(m_numY);
  for (int k = 1; k <= m_numX; ++k) m_xScale->SetType(k, x);
  for (int k = 1; k <= m_numY; ++k) m_yScale->SetType(k, y);
}

void OSCDataSelected::SetDefaultTransform() {
  delete m_xTransform;
  delete m_yTransform;
  m_xTransform = new NCTransform(m_numX);
  m_yTransform = new NCTransform(m_numY);
}

void OSCDataSelected::Clear() {
  delete m_xIndices;
  delete m_yIndices;
  delete m_obsIndices;
  delete m_xScale;
  delete m_yScale;
  delete m_xTransform;
  delete m_yTransform;
  Release();
}

void OSCDataSelected::Release() {
  m_numObs = m_numX = m_numY = 0;
  m_xIndices = m_yIndices = m_obsIndices = nullptr;
  m_xScale = m_yScale = nullptr;
  m_xTransform = m_yTransform = nullptr;
}
