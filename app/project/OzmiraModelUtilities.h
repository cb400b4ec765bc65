#pragma once
// The operations that change the number of components of a fitted model in
// place (automatic fit, next component, two components, one component
// less), the tests that enable them, the question before the models that
// use the changed model's results are deleted, and the phase models of a
// batch model. An onion model (PCA, PLS) grows and shrinks component by
// component; an O2PLS model is refitted as a whole, its next component
// being an X-side orthogonal one. Each operation that changed the count of
// the current project's active model emits ApplicationSignals::ModelChanged.
// User-interface thread only.
#include <vector>

class ModelInfo;
class ModelProject;
class ProjectionModel;

class OzmiraModelUtilities {
public:
  OzmiraModelUtilities() = delete;

  // O2PLS: predictive plus both orthogonal counts; else the model's own.
  static int GetComponents(const ProjectionModel* model);
  static int GetTotalComponents(const ModelInfo& info);

  // The operations return the component count afterwards; a null model
  // throws Exception "Internal Error in OzmiraModelUtilities::<name>:
  // invalid arguments.". maxComponents -1 lets the model's own automatic
  // fit decide.
  static int AutoFit(int maxComponents, ProjectionModel* model);
  static int FitNextComponent(ProjectionModel* model);
  static int FitTwoComponents(ProjectionModel* model);
  static int DeleteComponent(ProjectionModel* model);

  // Whether the user declined the last change of the model's count (the
  // question about the batch-level projects built from it).
  static bool WasComponentChangeDeclined(const ProjectionModel* model);
  static bool CanAutoFit(ProjectionModel* model);
  static bool CanDeleteComponent(ProjectionModel* model);
  // When other models use results of this one: asks (Yes/No) and, on Yes,
  // deletes them from the highest number down. False when the change must
  // not go on.
  static bool ConfirmDependentModels(ProjectionModel* model);

  // The batch model of the phase in the group of model; model itself when
  // none matches.
  static int FindModelForPhase(int phase, ModelProject* project, int model);
  // The smallest component count over the phase models; 2147483647 when no
  // listed phase gives a model.
  static int GetMinComponentsOverPhases(const std::vector<int>& phases, ModelProject* project, int model);
  static bool IsMissingValue(float value);
};
