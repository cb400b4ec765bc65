#pragma once
// Contributions of the variables to the scores and distances of
// observations, of groups of observations and of points of batches (batch
// name, maturity): the difference from a reference, or the residual, of
// every variable times a weight that says how much the variable matters to
// the model. Everything is read through the source interfaces; every
// result is a new vector, one value per X term (per Y term for DModY), -99
// where it is missing. Failures raise NCError.
#include <list>
#include <utility>
#include <vector>

#include "model/contributions/ContributionSources.h"
#include "model/reconstruction/WeightTypeE.h"
#include "platform/classlib/CString.h"

namespace Contributions::Detail {

// Positions (from 1) of the source's observations, or component numbers.
using IntList = std::list<int>;
// A batch point: batch name and maturity. An empty name in a reference
// list stands for the model's average batch; "$FirstBatch" for the
// source's observations from the first on.
using BatchPoint = std::pair<CString, float>;
using BatchPoints = std::vector<BatchPoint>;

NCDataVector<float> GetDModXContribution(DataSource& data, const IntList* observations, WeightTypeE::WeightType type,
                                         int a);
NCDataVector<float> GetDModXContribution(DataSource& data, PredictiveSource& predictive, const IntList* observations,
                                         WeightTypeE::WeightType type, int a, int yColumn);
NCDataVector<float> GetDModYContribution(DataSource& data, PredictiveSource& predictive, const IntList* observations,
                                         WeightTypeE::WeightType type, int a);
NCDataVector<float> GetSingleWeightScoreContribution(DataSource& data, const IntList* reference,
                                                     const IntList* observations, WeightTypeE::WeightType type, int a);
NCDataVector<float> GetSingleWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                     const IntList* reference, const IntList* observations,
                                                     WeightTypeE::WeightType type, int a, int yColumn);
NCDataVector<float> GetMultiPScoreContribution(DataSource& data, const IntList* reference,
                                               const IntList* observations, const IntList* components);
NCDataVector<float> GetMultiWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                    const IntList* reference, const IntList* observations,
                                                    WeightTypeE::WeightType type, const IntList* components);

NCDataVector<float> GetBatchDModXContribution(DataSource& data, PredictiveSource& predictive, BatchSource& batch,
                                              const BatchPoints& points, WeightTypeE::WeightType type, int a,
                                              int yColumn);
NCDataVector<float> GetBatchDModYContribution(DataSource& data, PredictiveSource& predictive, BatchSource& batch,
                                              const BatchPoints& points, WeightTypeE::WeightType type, int a);
NCDataVector<float> GetBatchSingleWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                          BatchSource& batch, const BatchPoints& reference,
                                                          const BatchPoints& points, WeightTypeE::WeightType type,
                                                          int a, int yColumn);
NCDataVector<float> GetBatchMultiWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                         BatchSource& batch, const BatchPoints& reference,
                                                         const BatchPoints& points, WeightTypeE::WeightType type,
                                                         const IntList* components);
NCDataVector<float> GetBatchMultiWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                         BatchSource& batch, int referenceObservation, int observation,
                                                         WeightTypeE::WeightType type, const IntList* components,
                                                         float maturity);

// The positions (lower, upper) of the source rows around maturity x in the
// named batch (a blank name: all rows), searched from position start;
// (-1, -1) when the batch does not exist or no maturity can be placed.
std::pair<int, int> PlaceBatchPoint(const NCObservations* observations, const NCIntegralVector<unsigned long, 0>* ids,
                                    const NCDataVector<float>& maturity, const char* name, float x, int start);

}  // namespace Contributions::Detail
