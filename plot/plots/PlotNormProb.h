#pragma once
// The normal probability plot: each series' values sorted along x against
// the standard normal quantile of their plotting positions along y. Every y
// that crosses the plot's interface is a probability; the chart holds the
// quantiles.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"

class PlotNormProbImp : public Plot2DImp {
public:
  PlotNormProbImp(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style);

  void SetupPlot() override;
  // Throws Exception when a series (or, pooled, every series) has only
  // missing values.
  void TransferData() override;

  void SetNumSeries(int n) override;
  void SetNumRows(int series, int rows) override;
  // row from 1 to count + 1 (appends); else OutOfRange(row, 1, count).
  void SetXVal(int series, int row, double x) override;
  void SetXVector(int series, const float* values) override;
  void SetSizeVal(int series, int row, float size) override;
  void SetSizeVector(int series, const float* sizes) override;
  double GetYVal(int series, int row) override;
  int GetYVector(int series, float* values, int count) override;
  double GetYMin() override;
  double GetYMax() override;
  void GetIdealYScale(double& low, double& high) override;
  void SetYScale(double min, double max, double step) override;
  bool GetPixel(const double& x, const double& y, CPoint& pixel) override;
  bool GetCoord(const CPoint& pixel, double& x, double& y) override;
  void SetYLabel(int series, int row, const char* text, int anchor) override;
  void RemoveYLabel(const std::vector<std::pair<int, int>>& points) override;
  void RemoveYLabels() override;
  // Kept under (series, row) until the transfer puts it on the plotted point.
  void SetValueInfo(int series, int row, int info) override;

  void SetTreatDataAsOneSeries(bool on) { m_oneSeries = on; }
  // The raw entries of a series (after a transfer: sorted, no missing values).
  int RawCount(int series) const;

private:
  struct Entry {
    float value = -99.0f;
    float size = -99.0f;
    int series = 0, row = 0;
  };
  struct PointLabel {
    int series, row;
    std::string text;
  };
  std::vector<Entry>& Raw(int series);
  std::pair<int, int> LabelKey(int series, int row);
  void TransferPerSeries();
  void TransferOneSeries();
  void PlacePoint(int series, int position, const Entry& entry, double y, const std::pair<int, int>& labelKey);

  std::vector<std::vector<Entry>> m_raw;
  std::vector<PointLabel> m_labels;
  std::map<std::pair<int, int>, int> m_valueInfos;
  bool m_oneSeries = false;
  bool m_transferred = false;
};

class PlotNormProb : public Plot2D {
public:
  PlotNormProb(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  PlotNormProb(PlotNormProb& other);
  PlotNormProb& operator=(PlotNormProb& other);
  ~PlotNormProb() override;
  Plot* copy() override;
  void SetTreatDataAsOneSeries(bool on);

private:
  PlotNormProbImp* NormImp() const { return static_cast<PlotNormProbImp*>(GetImp2D()); }
};
