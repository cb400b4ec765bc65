#pragma once
// Orthogonal signal correction: removes from X the systematic variation that
// is orthogonal to Y. The filter keeps the transformations and scalings of X
// and Y learnt at fitting, the fitted Y-orthogonal PLS model and, per
// component, the angle to Y, the remaining sum of squares and the
// eigenvalue. Its owner adds components one at a time. Record "OSCMODEL" 2.
#include <memory>
#include <vector>

#include "spectral/SpectralModel.h"

template <typename T>
class NCDataVector;
class NCScale;
class NCScaleError;
class NCStringVector;
class NCTransform;
class NCTransformError;
class NCYOrthogonalPLS;

class OSCModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::vector<NCStringVector*> NameLists;

  // An empty filter (the catalogue's prototype, or about to read itself).
  OSCModel();
  explicit OSCModel(std::istream& is);
  // Fits a filter with no component yet. The name lists are copied. Raises
  // NCError (texts 21002 to 21008) without leaving a partial filter.
  OSCModel(const NCDataMatrix<float>* x, const NCDataMatrix<float>* y, const NameLists& xNames,
           const NameLists& yNames, const NameLists& obsNames, const NCTransform* xTransform,
           const NCTransform* yTransform, const NCScale* xScale, const NCScale* yScale, int plsComponents);
  OSCModel(const OSCModel& other);
  ~OSCModel() override;

  // One more orthogonal component; errors leave the filter as it was.
  void NextComponent();
  // Takes the last component back; nothing without one.
  void RemoveComponent();
  int GetComponents() const;
  float GetTAngle(int k) const;
  // The sum of squares left after k components (k = 0: before any).
  float GetRemainingSS(int k) const;
  float GetEigenValue(int k) const;
  const NCYOrthogonalPLS* GetOSC() const { return m_osc.get(); }

  std::string GetModelSummary(const ModelProject* project) const override;
  std::string GetModelSummaryBody() const;
  const OSCModel* GetOSCModel() const override { return this; }
  CString GetTransformedVariablePreefix(int) const override { return CString("OSC:"); }
  const char* GetTransformName() const override { return "OSC"; }
  // The rows transformed and scaled as at fitting, every component removed.
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  EFilterType GetFilterType() const override { return FilterOSC; }
  int GetMinNumObservations() const override { return 3; }
  int GetMinNumYVariables() const override { return 1; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  void Init();
  void Clear();
  bool ReadStreamDirectory(std::istream& is);
  bool ReadVersion1(std::istream& is);
  static CString NameAt(const NameLists& lists, int index);
  [[noreturn]] static void ThrowPlainTextError(const NCTransformError& error, const NCStringVector* obsNames,
                                               const NCStringVector* varNames);
  [[noreturn]] static void ThrowPlainTextError(const NCScaleError& error, const NCStringVector* varNames);

  bool m_oscStarted = false;
  NameLists m_xNames;
  NameLists m_yNames;
  NameLists m_obsNames;
  std::unique_ptr<NCTransform> m_xTransform;
  std::unique_ptr<NCTransform> m_yTransform;
  std::unique_ptr<NCScale> m_xScale;
  std::unique_ptr<NCScale> m_yScale;
  std::unique_ptr<NCYOrthogonalPLS> m_osc;
  std::unique_ptr<NCDataVector<float>> m_angles;
  std::unique_ptr<NCDataVector<float>> m_remainingSS;
  std::unique_ptr<NCDataVector<float>> m_eigenValues;
};
