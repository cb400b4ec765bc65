#pragma once
// Spectral wavelet compression followed by orthogonal signal correction
// ("WOSCMODEL" 2), and the reverse order, OSC followed by compression
// ("OSCWMODEL" 2). Each holds one use count on each of its two parts; both
// are made only by reading a stored record, or assembled from two parts.
#include "spectral/SpectralModel.h"

class OSCModel;
class WCSModel;

class WOSCModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Takes over the callers' references to the parts.
  WOSCModel(WCSModel* compression, OSCModel* correction);
  explicit WOSCModel(std::istream& is);
  // Shares both parts, with a use count of its own on each.
  WOSCModel(const WOSCModel& other);
  ~WOSCModel() override;

  int GetComponents() const;

  const IndexVector* GetCompressedIndex() const override;
  std::string GetModelSummary(const ModelProject* project) const override;
  const WCSModel* GetWCSModel() const override;
  const OSCModel* GetOSCModel() const override;
  CString GetTransformedVariablePreefix(int n) const override;
  const char* GetTransformName() const override { return "Wavelet-OSC"; }
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  bool TransformsToNewVariables() const override { return true; }
  void SetTransformedIDs(IDVector* ids) override;
  void SetOriginalIDs(IDVector* ids) override;
  void SetObsIDs(IDVector* ids) override;
  EFilterType GetFilterType() const override { return FilterWOSC; }
  int GetMinNumYVariables() const override { return 1; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_woscStarted = false;
  WCSModel* m_compression = nullptr;
  OSCModel* m_correction = nullptr;
};

class OSCWModel : public SpectralModel {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  OSCWModel(OSCModel* correction, WCSModel* compression);
  explicit OSCWModel(std::istream& is);
  OSCWModel(const OSCWModel& other);
  ~OSCWModel() override;

  const IndexVector* GetCompressedIndex() const override;
  std::string GetModelSummary(const ModelProject* project) const override;
  const WCSModel* GetWCSModel() const override;
  const OSCModel* GetOSCModel() const override;
  CString GetTransformedVariablePreefix(int n) const override;
  const char* GetTransformName() const override { return "OSC-Wavelet"; }
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override;
  bool TransformsToNewVariables() const override { return true; }
  void SetTransformedIDs(IDVector* ids) override;
  void SetOriginalIDs(IDVector* ids) override;
  void SetObsIDs(IDVector* ids) override;
  EFilterType GetFilterType() const override { return FilterOSCW; }
  int GetMinNumYVariables() const override { return 1; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool m_oscwStarted = false;
  OSCModel* m_correction = nullptr;
  WCSModel* m_compression = nullptr;
};
