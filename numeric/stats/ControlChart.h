#pragma once
// Statistics of a statistical-process-control chart for one series of
// values: subgroup means, ranges and standard deviations, target and process
// standard deviation, Shewhart limits from the standard factors for variables
// charts, the tabular CuSum with its dead band and action limit, and the EWMA
// with a weight estimated from the data when none is given.
//
// Every scalar result is -99 until it has been computed or set; the CuSum
// vectors, the successive-difference estimate, lambda and the EWMA series and
// limits are caches filled on first request.
#include "numeric/containers/NCDataVector.h"

class ControlChart {
public:
  enum ControlType : int {
    Individual = 0,
    MeanRange = 1,
    MeanStdDev = 2,
    CuSum = 3,
    EWMA = 4,
    EWMAShewhart = 5,
  };

  // The factors of the standard table for variables control charts for a
  // subgroup size: the published three-decimal values for 2..25, computed
  // from the distributions of the range and the standard deviation of normal
  // samples beyond that. False (factors untouched) below 2.
  struct Factors {
    double A2, A3, B3, B4, c4, d2, D3, D4;
  };
  static bool GetFactors(int n, Factors& factors);
  // The same factors computed from their definitions, for any n >= 2.
  static Factors ComputeFactors(int n);

  static ControlType ToControlType(const char* name);
  static const char* FromControlType(ControlType type);

  ControlChart(ControlType type, const NCDataVector<float>& values, int n);
  ControlChart(const ControlChart& other);
  ControlChart& operator=(const ControlChart& other);
  ~ControlChart();

  ControlType GetControlType() const { return chartType; }
  double GetTarget() const { return target; }
  double GetMeanUCL() const { return meanUCL; }
  double GetMeanLCL() const { return meanLCL; }
  double GetRangeMean() const { return rangeMean; }
  double GetRangeUCL() const { return rangeUCL; }
  double GetRangeLCL() const { return rangeLCL; }
  double GetStdDevProcess() const { return stdDevProcess; }
  double GetStdDevIndividual() const { return stdDevIndividual; }
  double GetStdDevMean() const { return stdDevMean; }
  double GetStdDevUCL() const { return stdDevUCL; }
  double GetStdDevLCL() const { return stdDevLCL; }
  const NCDataVector<float>* GetMeanVector() const { return &means; }
  const NCDataVector<float>* GetRangeVector() const { return &ranges; }
  const NCDataVector<float>* GetStdDevVector() const { return &stdDevs; }

  double GetMSSD() const;
  double GetActionLimit() const;
  double GetDeadBand() const;
  const NCDataVector<float>* GetHighCuSum() const;
  const NCDataVector<float>* GetLowCuSum() const;
  const NCDataVector<float>* GetDevFromTarget() const;
  double GetEWMALambda() const;
  const NCDataVector<float>* GetEWMA() const;
  double GetEWMAUCL() const;
  double GetEWMALCL() const;
  double GetEWMAStdDev() const;

  void SetTarget(double t);
  void SetStdDevSubgroup(double s);
  void SetEWMALambda(double lambda) { ewmaLambda = lambda; }
  void SetPrevious(double z0);
  void SetPrevious(double low0, double high0);
  void ImportLimits(const ControlChart& other);

private:
  void SubgroupMean(const NCDataVector<float>& values, int n);
  void SubgroupRange(const NCDataVector<float>& values, int n);
  void SubgroupStdDev(const NCDataVector<float>& values, int n);
  void SetMeanRangeValues(double rBar);
  void SetStdDevValues(double sBar);
  void CalculateCuSum() const;
  void CalculateEWMA(NCDataVector<float>& z, double lambda) const;
  double CalculateSumErr(NCDataVector<float>& z, double lambda) const;
  double CalculateLambda(double start, double step) const;
  void CalculateEWMALimits() const;
  void ClearEWMA();

  ControlType chartType;
  int subgroupSize;
  NCDataVector<float> means;
  NCDataVector<float> ranges;
  NCDataVector<float> stdDevs;
  double target;
  double meanUCL;
  double meanLCL;
  double rangeMean;
  double rangeUCL;
  double rangeLCL;
  double stdDevProcess;
  double stdDevIndividual;
  double stdDevMean;
  double stdDevUCL;
  double stdDevLCL;
  mutable double actionLimit;
  mutable double deadBand;
  mutable NCDataVector<float> devFromTarget;
  mutable NCDataVector<float> highCuSum;
  mutable NCDataVector<float> lowCuSum;
  mutable double ewmaLambda;
  mutable NCDataVector<float> ewma;
  mutable double ewmaUCL;
  mutable double ewmaLCL;
  mutable double ewmaStdDev;
  mutable double mssd;
  double ewmaStart;
  double lowCuSumStart;
  double highCuSumStart;
};
