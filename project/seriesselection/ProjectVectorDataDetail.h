#pragma once
// Helpers shared by the source files of ProjectVectorData and of the
// selection functions; not for other callers.
#include "dataset/dataset/NCDataSet.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/predset/NCPredSet.h"
#include "utilities/OvPointer.h"

class ModelInfo;
class NCProject;

namespace pvdetail {

using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;
using DataSetHold = OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>>;
using PredictionsHold = OvPointer<const NCPredictions, MemberFuncDeleter<const NCPredictions>>;
using PredSetHold = OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>>;

// Model number; empty for 0 or less and for a number the project has no
// model of. The project itself would tell the user that the model does not
// exist, while a series whose model has been deleted only has nothing to
// show.
ModelHold LoadModel(const NCProject& project, int number);
// The model's predictions of the current prediction set, empty on the same
// terms as LoadModel.
PredictionsHold LoadPredictions(const NCProject& project, int number, bool trimToPhase);

// What the series code needs of the current prediction set.
struct PredSetIDs {
  NCIntegralVector<unsigned long, 0> observations;
  NCIntegralVector<unsigned long, 0> variables;
  NCStringVector batchNames;
  NCIntegralVector<int, -99> batchIndexes;
};
PredSetIDs PredictionSetIDs(const NCProject& project);

// The components of one kind a model series may name: for the predictive
// kind every component of the model (OPLS numbers its orthogonal
// components after the predictive ones), else the count of that kind.
int ComponentCount(int kind, const ModelInfo& info);

// Equal within the single-precision rounding of the larger magnitude.
bool SameDouble(double a, double b);

}  // namespace pvdetail
