#pragma once
// What the vector classes share when they fetch their values: the project
// and active model of the request, one held use of the model object, the
// one-element lists the accessors take and the registration of prototypes.
#include <list>
#include <memory>

#include "app/projectdata/OzProjectData.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "workset/spec/ColumnTerms.h"

namespace ozvectors {

const char* const kLookup = "Could not get the project";
const char* const kLookupStop = "Could not get the project.";
const std::uint32_t kC1 = OzProjectData::UsesComponent1, kC2 = OzProjectData::UsesComponent2,
                    kI1 = OzProjectData::UsesIndex1, kPS = OzProjectData::UsesPredictionSet,
                    kIs1 = OzProjectData::UsesIndexes1, kCV = OzProjectData::UsesCVRounds,
                    kCP = OzProjectData::UsesConnectedProject;

// The request's project and active model, looked up once per GetData; the
// model object is held for one use until the context ends.
struct Context {
  Context(const OzProjectData& request, const char* failure) {
    if (!request.GetProject(project, activeModel)) throw Exception(failure);
  }
  ~Context() {
    if (model != nullptr) model->DecrementUseCount();
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  ProjectionModel* TakeModel() {
    if (model == nullptr) model = project->GetModel(activeModel);
    return model;
  }
  // The predictive side of the model; throws when there is none.
  const PredictiveModel* Predictive() {
    ProjectionModel* held = TakeModel();
    const PredictiveModel* predictive = held != nullptr ? held->GetPredictiveModel() : nullptr;
    if (predictive == nullptr) throw Exception("The model is not a predictive model.");
    return predictive;
  }

  NCProject* project = nullptr;
  int activeModel = 0;
  ProjectionModel* model = nullptr;
};

// One use of a model object, given back when the hold ends.
struct ModelHold {
  explicit ModelHold(ProjectionModel* held) : model(held) {}
  ~ModelHold() {
    if (model != nullptr) model->DecrementUseCount();
  }
  ModelHold(const ModelHold&) = delete;
  ModelHold& operator=(const ModelHold&) = delete;
  ProjectionModel* model;
};

inline std::list<int> One(int value) { return std::list<int>{value}; }

// A term list of one copy of term number (1-based); null for number < 1.
inline std::unique_ptr<ColumnTerms> OneTerm(const ColumnTerms* terms, int number) {
  if (terms == nullptr || number < 1 || number > terms->Size()) return nullptr;
  auto list = std::make_unique<ColumnTerms>();
  list->AppendTerm((*terms)[number]);
  return list;
}

// Sets the class settings of a prototype and registers it.
template <class C>
bool RegisterPrototype(int kind, VectorType type, int indexType, std::uint32_t required, bool requiresY = false,
                       bool requiresTwoClasses = false) {
  static C prototype;
  prototype.miKind = kind;
  prototype.meVectorType = type;
  prototype.miIndexType = indexType;
  prototype.miRequiredSettings = required;
  OzProjectDataRegistry::Instance().Register(&prototype);
  prototype.mbRequiresY = requiresY;
  prototype.mbRequiresTwoClasses = requiresTwoClasses;
  return true;
}

}  // namespace ozvectors

#define OZ_VECTOR_NAME(ClassName, Name) \
  CString ClassName::GetName() const { return CString(Name); }
#define OZ_SINGLE_INDEX_NONE(ClassName) \
  bool ClassName::NeedsSingleIndex() const { return false; }
#define OZ_SINGLE_INDEX_INDEX1(ClassName) \
  bool ClassName::NeedsSingleIndex() const { return miIndex1 < 1; }
#define OZ_SINGLE_INDEX_LIST(ClassName) \
  bool ClassName::NeedsSingleIndex() const { return mIndexes1.size() != 1; }
