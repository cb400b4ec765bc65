#pragma once
// The user's selection for a filter: which observations and which X and Y
// variables of the source dataset (positions from 1, X and Y in ascending
// order), and the scaling and transformation of each selected column.
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/scaling/NCScale.h"

class NCTransform;

class OSCDataSelected {
public:
  OSCDataSelected() = default;
  // A copy owns its own vectors, scalings and transformations.
  OSCDataSelected(const OSCDataSelected& other);
  OSCDataSelected& operator=(const OSCDataSelected& other);
  virtual ~OSCDataSelected();

  // Clears, then sizes everything for nX, nY and nObs (indices all -99 for
  // the caller to fill), X centred and Y scaled to unit variance.
  void Allocate(int nX, int nY, int nObs);
  void SetDefaultScaling(NCScale::Scaling x, NCScale::Scaling y);
  void SetDefaultTransform();
  void Clear();

  const NCScale* GetXScaling() const { return m_xScale; }
  const NCScale* GetYScaling() const { return m_yScale; }

  int m_numObs = 0;
  int m_numX = 0;
  int m_numY = 0;
  NCIntegralVector<int, -99>* m_xIndices = nullptr;
  NCIntegralVector<int, -99>* m_yIndices = nullptr;
  NCIntegralVector<int, -99>* m_obsIndices = nullptr;
  NCScale* m_xScale = nullptr;
  NCScale* m_yScale = nullptr;
  NCTransform* m_xTransform = nullptr;
  NCTransform* m_yTransform = nullptr;

private:
  void Release();
};
