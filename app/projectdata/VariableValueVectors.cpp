/*
 * Fetches the observed, predicted and cross-validated values of one Y variable, and the X values,
 * for the observations of the workset or of a prediction set. Each GetData opens a Context, which
 * finds the project and active model and keeps one use of the model until the method returns. It
 * then checks the request, usually turns miIndex1 into a one-term list, and hands that to a
 * GetProjectData accessor that builds the result. A Y index above the number of terms is lowered,
 * while an X index above it throws. The model has to be taken before its term lists are read,
 * because they are reached through it.
 */
#include "app/projectdata/VariableValueVectors.h"

#include "app/projectdata/VectorSupport.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"

using namespace ozvectors;

namespace variablevaluevectors_local {
// Initialising this constant is what registers the ten prototypes. RegisterPrototype returns true
// on every path that returns, so the && chain runs to its end; an operand that gave false would
// leave the ones after it unregistered. The Y vectors pass index type 1 and requiresY, the X
// vectors index type 0 and the default false.
const bool registered = RegisterPrototype<ProjectYVarVector>(1, VECT_X_OBS, 1, kI1, true) &&
                        RegisterPrototype<ProjectYPredVector>(1, VECT_X_OBS, 1, kC1 | kI1, true) &&
                        RegisterPrototype<ProjectYVarPSVector>(1, VECT_X_OBS, 1, kI1 | kPS, true) &&
                        RegisterPrototype<ProjectYPredPSVector>(1, VECT_X_OBS, 1, kC1 | kI1 | kPS, true) &&
                        RegisterPrototype<ProjectYPredcvVector>(1, VECT_X_OBS, 1, kC1 | kI1 | kCV, true) &&
                        RegisterPrototype<ProjectYPredcvPSVector>(1, VECT_X_OBS, 1, kC1 | kI1 | kPS | kCV, true) &&
                        RegisterPrototype<ProjectYPredPScvSEVector>(1, VECT_X_OBS, 1, kC1 | kI1 | kPS, true) &&
                        RegisterPrototype<ProjectXVarVector>(1, VECT_X_OBS, 0, kI1) &&
                        RegisterPrototype<ProjectXVarPSVector>(1, VECT_X_OBS, 0, kI1 | kPS) &&
                        RegisterPrototype<ProjectCodedXVarPSVector>(1, VECT_X_OBS, 0, kI1 | kPS);

// The Y term list of the request, miIndex1 lowered to the number of Y terms.
std::unique_ptr<ColumnTerms> YTerms(OzProjectData& request, const ColumnTerms* yTerms) {
  // A null list counts as zero terms. With 3 Y terms, an miIndex1 of 7 becomes 3; with none it
  // becomes 0 and the result is null. The request itself is changed, so later reads of miIndex1
  // see the lowered number. An index below 1 is left alone and also gives null.
  const int count = yTerms != nullptr ? yTerms->Size() : 0;
  if (request.miIndex1 > count) request.miIndex1 = count;
  return request.miIndex1 > 0 ? OneTerm(yTerms, request.miIndex1) : nullptr;
}

// The cast of a null model is null too, so a missing model and one of another type fail with the
// same message. The pointer stays the context's to release: use it only while the context lives.
const NCPLSModel* PLSModel(Context& context, const char* failure) {
  const NCPLSModel* pls = dynamic_cast<const NCPLSModel*>(context.TakeModel());
  if (pls == nullptr) throw Exception(failure);
  return pls;
}

// The X term list; an index beyond the X terms fails (X is not lowered).
std::unique_ptr<ColumnTerms> XTerms(const OzProjectData& request, const ProjectionModel* model) {
  // The model must not be null, which the callers test first. With 5 X terms, index 6 throws,
  // index 5 gives a list of that one term, and 0 gives null.
  const ColumnTerms* xTerms = model->GetXTerms();
  const int count = xTerms != nullptr ? xTerms->Size() : 0;
  if (request.miIndex1 > count) throw Exception("Index is out of range");
  return request.miIndex1 > 0 ? OneTerm(xTerms, request.miIndex1) : nullptr;
}
}  // namespace variablevaluevectors_local
using namespace variablevaluevectors_local;

// The name is the given string and is not derived from the class: ProjectYPredcvPSVector answers
// "YPredPScv". The INDEX1 macro makes NeedsSingleIndex true while miIndex1 is below 1.
// ProjectYPredcvPSVector uses the NONE form, and its GetData itself throws for such an index.
OZ_VECTOR_NAME(ProjectYVarVector, "YVar")
OZ_VECTOR_NAME(ProjectYPredVector, "YPred")
OZ_VECTOR_NAME(ProjectYVarPSVector, "YVarPS")
OZ_VECTOR_NAME(ProjectYPredPSVector, "YPredPS")
OZ_VECTOR_NAME(ProjectYPredcvVector, "YPredcv")
OZ_VECTOR_NAME(ProjectYPredcvPSVector, "YPredPScv")
OZ_VECTOR_NAME(ProjectYPredPScvSEVector, "YPredPScvSE")
OZ_VECTOR_NAME(ProjectXVarVector, "XVar")
OZ_VECTOR_NAME(ProjectXVarPSVector, "XVarPS")
OZ_VECTOR_NAME(ProjectCodedXVarPSVector, "CodedXVarPS")
OZ_SINGLE_INDEX_INDEX1(ProjectYVarVector)
OZ_SINGLE_INDEX_INDEX1(ProjectYPredVector)
OZ_SINGLE_INDEX_INDEX1(ProjectYVarPSVector)
OZ_SINGLE_INDEX_INDEX1(ProjectYPredPSVector)
OZ_SINGLE_INDEX_INDEX1(ProjectYPredcvVector)
OZ_SINGLE_INDEX_NONE(ProjectYPredcvPSVector)
OZ_SINGLE_INDEX_INDEX1(ProjectYPredPScvSEVector)
OZ_SINGLE_INDEX_INDEX1(ProjectXVarVector)
OZ_SINGLE_INDEX_INDEX1(ProjectXVarPSVector)
OZ_SINGLE_INDEX_INDEX1(ProjectCodedXVarPSVector)

std::unique_ptr<ProjectData> ProjectYVarVector::GetData() {
  // Declared first, the context is destroyed last, so the model is still held while the accessor
  // runs. The term list is owned here and only lent to the accessor as a raw pointer.
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  const std::unique_ptr<ColumnTerms> terms = YTerms(*this, predictive->GetYTerms());
  return GetProjectData(context.project, nullptr).GetYVar(context.activeModel, true, true, terms.get(), -1);
}

std::unique_ptr<ProjectData> ProjectYPredVector::GetData() {
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  // Validate runs before YTerms, so it sees miIndex1 as requested, not yet lowered to the number
  // of Y terms.
  Validate(1);
  const std::unique_ptr<ColumnTerms> terms = YTerms(*this, predictive->GetYTerms());
  return GetProjectData(context.project, nullptr)
      .GetYPred(context.activeModel, ResolveComponent(miComponent1), TriState::State(1), TriState::State(1),
                terms.get(), -1);
}

std::unique_ptr<ProjectData> ProjectYVarPSVector::GetData() {
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  const std::unique_ptr<ColumnTerms> terms = YTerms(*this, predictive->GetYTerms());
  // The prediction-set forms give the accessor the predictions of miPredictionSet; the workset
  // forms give it null there.
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  return accessor.GetYVarPS(context.activeModel, true, true, terms.get(), -1, true);
}

std::unique_ptr<ProjectData> ProjectYPredPSVector::GetData() {
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  Validate(1);
  const std::unique_ptr<ColumnTerms> terms = YTerms(*this, predictive->GetYTerms());
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  return accessor.GetYPredPS(context.activeModel, ResolveComponent(miComponent1), TriState::State(1),
                             TriState::State(1), terms.get(), -1);
}

std::unique_ptr<ProjectData> ProjectYPredcvVector::GetData() {
  Context context(*this, kLookupStop);
  const PredictiveModel* predictive = context.Predictive();
  Validate(1);
  const std::unique_ptr<ColumnTerms> terms = YTerms(*this, predictive->GetYTerms());
  return GetProjectData(context.project, nullptr)
      .GetYPredCV(context.activeModel, ResolveComponent(miComponent1), terms.get());
}

// Needs a PLS model, a prediction set and a Y index of at least 1, and throws without any of them.
// It passes the accessor a single term instead of a list, so there is no null form to stand for a
// missing index.
std::unique_ptr<ProjectData> ProjectYPredcvPSVector::GetData() {
  Context context(*this, kLookup);
  const NCPLSModel* pls = PLSModel(context, "The model is not a PLS model.");
  if (miPredictionSet == 0) throw Exception("The model does not contain any prediction sets.");
  if (miIndex1 < 1) throw Exception("Illegal Y variable index.");
  Validate(1);
  const ColumnTerms* yTerms = pls->GetYTerms();
  const int count = yTerms != nullptr ? yTerms->Size() : 0;
  if (miIndex1 > count) miIndex1 = count;
  // The second test catches a model without Y terms: index 2 passes the first test, is lowered to
  // 0 and stops here. Without it the next use of yTerms could go through a null pointer or read
  // term 0, while terms count from 1.
  if (miIndex1 < 1) throw Exception("Illegal Y variable index.");
  const std::list<int> rounds = One(miCVRounds);
  // When ResolveCVRound gives 0 the accessor gets null in place of the list. Otherwise it gets the
  // address of the local list, which lives until the call has returned.
  const bool withRounds = ResolveCVRound(miCVRounds) != 0;
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  return accessor.GetYPredPSCV(context.activeModel, ResolveComponent(miComponent1), (*yTerms)[miIndex1],
                               TriState::State(2), TriState::State(2), withRounds ? &rounds : nullptr);
}

std::unique_ptr<ProjectData> ProjectYPredPScvSEVector::GetData() {
  Context context(*this, kLookup);
  const NCPLSModel* pls = PLSModel(context, "The model is not a PLS model");
  if (miPredictionSet == 0) throw Exception("The model does not contain any prediction sets.");
  Validate(1);
  // Unlike YPredPScv, an index below 1 is accepted here, and the accessor then gets a null term
  // list.
  const std::unique_ptr<ColumnTerms> terms = YTerms(*this, pls->GetYTerms());
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  return accessor.GetYPredPScvSE(context.activeModel, ResolveComponent(miComponent1), terms.get());
}

std::unique_ptr<ProjectData> ProjectXVarVector::GetData() {
  Context context(*this, kLookup);
  const ProjectionModel* model = context.TakeModel();
  // A missing model gives a null result in the X vectors, where the Y vectors throw. No predictive
  // side is asked for, so these also serve models that have none.
  if (model == nullptr) return nullptr;
  const std::unique_ptr<ColumnTerms> terms = XTerms(*this, model);
  return GetProjectData(context.project, nullptr).GetXVar(context.activeModel, true, true, terms.get(), -1);
}

std::unique_ptr<ProjectData> ProjectXVarPSVector::GetData() {
  Context context(*this, kLookup);
  const ProjectionModel* model = context.TakeModel();
  if (model == nullptr) return nullptr;
  const std::unique_ptr<ColumnTerms> terms = XTerms(*this, model);
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  return accessor.GetXVarPS(context.activeModel, true, true, terms.get(), -1);
}

std::unique_ptr<ProjectData> ProjectCodedXVarPSVector::GetData() {
  Context context(*this, kLookup);
  const ProjectionModel* model = context.TakeModel();
  if (model == nullptr) return nullptr;
  // Called only for its range check; the returned list is dropped at once. The accessor takes the
  // index number itself in a list of integers, or null when the index is below 1.
  XTerms(*this, model);
  GetProjectData accessor(context.project, GetPredictions(miPredictionSet));
  const std::list<int> rows = One(miIndex1);
  return accessor.GetCodedXVarPS(context.activeModel, miIndex1 > 0 ? &rows : nullptr);
}
