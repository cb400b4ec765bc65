#pragma once
// Moving-window least-squares polynomial filter (Savitzky-Golay): fits a
// quadratic or cubic to every window of w consecutive values and returns the
// first, second or third derivative of the fit, or the fitted value, at
// every position; the first and last windows also cover the series ends.
// Windows with missing values (-99) are fitted to the values they have.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"

template <typename T>
class Derivate {
public:
  enum PolynomialOrder { Quadratic = 2, Cubic = 3 };

  // The window must hold more points than the order; p is 2 or 3.
  Derivate(PolynomialOrder p, int w);
  Derivate(const Derivate& other);
  Derivate& operator=(const Derivate& other);
  ~Derivate();

  // result = the k-th derivative (1, 2 or 3) at every position divided by
  // step^k; -99 where no window could be fitted. Raises Exception "Illegal
  // derivate order" for any other k.
  void DoDerivate(const NCDataVector<T>& values, NCDataVector<T>& result, int k, float step) const;
  // result = the fitted values.
  void Smooth(const NCDataVector<T>& values, NCDataVector<T>& result) const;
  // Position (1-based index within the window, times step) of the vertex of
  // the parabola fitted to the first window, its fitted value in fitted;
  // -99 when the fit fails, the parabola opens the wrong way or the vertex
  // lies beyond the window (before it too when insideOnly is set).
  float GetOptima(const NCDataVector<T>& values, float step, bool minimum, bool insideOnly, float& fitted) const;

  int GetOrder() const { return order; }
  int GetWindow() const { return window; }

private:
  // One fitted window: yhat(u) = yBar + b1 u + b2 (u^2 - c2) + b3 (u^3 - c3)
  // with u = t - tBar; b1 = -99 when the window could not be fitted.
  struct Fit {
    double b[3];
    double yBar;
    double c2;
    double tBar;
    double c3;
  };

  void Estimate(const NCDataVector<T>& values, int first, Fit& fit) const;
  void EstimateWithMisVal(const NCDataVector<T>& values, int first, Fit& fit) const;
  float GetYHat(const Fit& fit, double t) const;
  float GetDerivate(const Fit& fit, double t, int k) const;
  template <typename ValueOf>
  void Filter(const NCDataVector<T>& values, NCDataVector<T>& result, ValueOf valueOf) const;
  static float Square(float x) { return x * x; }
  static float Cube(float x) { return x * x * x; }

  int order;
  int window;
  NCDataMatrix<float> projection;  // order x window: (X'X)^-1 X' of a full window
  float c2;
};

extern template class Derivate<float>;
