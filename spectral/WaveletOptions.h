#pragma once
// The settings with which spectra or time series are wavelet-transformed,
// copied into every wavelet filter. Record "WaveletOptions" 2 (a directory of
// nine entries); version 1 held the same values packed.
#include <iosfwd>

#include "numeric/wavelet/Wavelet.h"
#include "streams/persist/UStreamBase.h"

class WaveletOptions : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  enum DataSetCalc : int { Variablewise = 0, Observationwise = 1, NotInitialized = 2 };

  WaveletOptions() = default;
  WaveletOptions(const WaveletOptions& other) = default;
  // Copies the nine settings; the target keeps its own stream flag.
  WaveletOptions& operator=(const WaveletOptions& other);
  ~WaveletOptions() override = default;

  DataSetCalc GetDSCalc() const { return m_dsCalc; }
  void SetDSCalc(DataSetCalc v) { m_dsCalc = v; }
  Wavelet::DetrendMode GetDetrend() const { return m_detrend; }
  void SetDetrend(Wavelet::DetrendMode v) { m_detrend = v; }
  Wavelet::WaveletFunctionType GetWaveletFunction() const { return m_function; }
  void SetWaveletFunction(Wavelet::WaveletFunctionType v) { m_function = v; }
  int GetWaveletOrder() const { return m_order; }
  void SetWaveletOrder(int v) { m_order = v; }
  bool GetIsCoefficientsByDetails() const { return m_byDetails; }
  void SetIsCoefficientsByDetails(bool v) { m_byDetails = v; }
  bool GetIsBestBasis() const { return m_bestBasis; }
  void SetIsBestBasis(bool v) { m_bestBasis = v; }
  int GetTargetVariable() const { return m_target; }
  void SetTargetVariable(int v) { m_target = v; }
  bool GetIsFastPlot() const { return m_fastPlot; }
  void SetIsFastPlot(bool v) { m_fastPlot = v; }
  bool GetUsePadding() const { return m_usePadding; }
  void SetUsePadding(bool v) { m_usePadding = v; }

  // Fast plot and padding are not compared.
  bool operator==(const WaveletOptions& other) const;
  bool operator!=(const WaveletOptions& other) const { return !(*this == other); }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;

private:
  bool ReadStreamDirectory(std::istream& is);

  bool m_started = false;
  DataSetCalc m_dsCalc = Observationwise;
  Wavelet::DetrendMode m_detrend = Wavelet::DetrendMean;
  Wavelet::WaveletFunctionType m_function = Wavelet::Daubechies;
  int m_order = 1;
  bool m_byDetails = false;
  bool m_bestBasis = false;
  int m_target = 0;
  bool m_fastPlot = true;
  bool m_usePadding = true;
};
