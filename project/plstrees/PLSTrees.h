#pragma once
// Top-down trees of models: the observations of a fitted model are sorted
// along its first score and cut where the spread of score and Y falls most
// without making the two groups too unequal. This holds the cut search: the
// cut weight of every position and the optimal cut of one model's data.
// Column j of the score and Y matrices belongs to the j-th observation in
// score order.
#include "model/info/PLSTreeProperties.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"

class NCProject;

class PLSTrees {
public:
  // How the windowed search covers x = N - 2m + 1 candidate positions:
  // window g, passes p, pass offset unit u, step v within a window.
  struct SearchPlan {
    int g = 0;
    int p = 0;
    int u = 0;
    int v = 0;
  };

  // The defaults apply when properties is null.
  PLSTrees(NCProject* project, const PLSTreeProperties* properties);

  const PLSTreeProperties& GetProperties() const { return properties; }

  // The cut weight at every observation position (-99 outside the allowed
  // range and where it cannot be computed).
  NCDataVector<float> GetAllCutWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t,
                                       int varianceKind) const;
  // The position of the first observation of the right group. Throws
  // Exception "The model contains too few observations." or "There was no
  // significant minimum where the model could be split.".
  int FindOptimalCutByPolynom(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t) const;
  // The windowed search for x candidate positions (x of 36 or more).
  static SearchPlan PlanWindowedSearch(int x);

private:
  float GetMean(const NCDataMatrix<float>& m, int c1, int c2) const;
  float GetVariance(const NCDataMatrix<float>& m, int c1, int c2, int varianceKind) const;
  float CalculateCutVeight(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t, int a, float vy,
                           float vt) const;
  // Weights at first, first + step, ... (count of them).
  NCDataVector<float> WindowWeights(const NCDataMatrix<float>& y, const NCDataMatrix<float>& t, int first,
                                    int step, int count, float vy, float vt) const;
  int TestCut(const NCDataMatrix<float>& y, int cut, float vy) const;

  NCProject* project;
  PLSTreeProperties properties;
  int varianceKind = 2;
};
