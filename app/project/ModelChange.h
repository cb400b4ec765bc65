#pragma once
// Rebuilding a model from a changed workset. A ModelChange starts from the
// active model (or from nothing, for a new project's first model), collects
// the changes on an editable copy of the model's workset (variables,
// observations, classes, scaling, transforms), and Apply turns the result
// into a new fitted model of the project, makes it active, stores its
// settings and, unless told otherwise, deletes the model it replaces. When
// anything fails, the failure is reported and the previous model bound
// again. The model's own workset is never modified. User-interface thread
// only; a change lives on its creator's stack for one command.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

class NCProject;
class OzmiraModel;
class OzmiraProject;
class TemplateConfiguration;
class WorksetSpec;
struct GroupBySettings;
struct ScalingSettings;
struct TransformSettings;

class ModelChange {
public:
  typedef OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>> WorksetPtr;

  // A change of the model bound to that active-model object, aiming at its
  // reported type (an OPLS model generated as OPLS-DA begins as 88). The
  // template that goes with the rebuilt model is configuration, or, when
  // null (no document), the template stored for the model.
  explicit ModelChange(OzmiraModel& model, const TemplateConfiguration* configuration = nullptr);
  // A change that builds a project's first model from configuration.
  ModelChange(OzmiraProject& project, const TemplateConfiguration& configuration);
  ~ModelChange();
  ModelChange(const ModelChange&) = delete;
  ModelChange& operator=(const ModelChange&) = delete;

  // Makes the editable workset (the default workset of the primary dataset
  // when the change has none) and, with clearWorkset, empties its terms and
  // classes. False without a primary dataset; Exception for a batch project
  // that is to be cleared.
  bool PrepareWorkset(bool keepPlotWindows, bool clearWorkset);

  // Numbers are 1-based numbers of the primary dataset's variables and
  // observations unless said otherwise. block 0 X, 1 Y.
  void AddVariables(int block, const std::vector<int>& variables);
  void RemoveVariables(const std::vector<int>& variables);
  // 1-based term numbers; each removed once, from the highest down.
  void RemoveTerms(std::vector<int> terms);
  void RemoveYTerms();
  // The lagged copies of a variable in the X block become one term per lag
  // in lags (each above 0, in the order given; an empty list removes them),
  // unit-variance scaled like the variables the change adds.
  void SetLags(int variable, const std::vector<int>& lags);
  // A list starting with -1 includes every observation.
  void IncludeObservations(std::vector<int> observations);
  // Numbers of observations of the change's model.
  void ExcludeObservations(const std::vector<int>& observations);
  void ApplyGroupBy(const GroupBySettings& groupBy);
  // One class name per primary-dataset observation (empty: none).
  void ApplyObservationClasses(const std::vector<CString>& classOfObservation, const std::vector<CString>& classNames,
                               const GroupBySettings& groupBy);
  // One 1-based class per primary-dataset observation; an empty list
  // removes the workset's classes.
  void SetWorksetClasses(const std::vector<int>& classes, const std::vector<CString>& classNames);
  void ApplyScaling(const ScalingSettings& settings);
  void ApplyTransforms(const TransformSettings& settings);
  void ApplyScalingAndTransforms(const TemplateConfiguration& configuration);

  // Builds, fits and activates the model; maxComponents 0 takes the
  // template's auto-fit maximum, -1 lets the model's automatic fit decide.
  // False after a reported failure (with propagateErrors the failure is
  // thrown as Exception instead, after the old model was bound again).
  bool Apply(bool opls, int maxComponents, bool classesOnlyForDA, bool keepPrevious, const char* description,
             bool propagateErrors);

  OzmiraProject* GetProject() const { return project; }
  OzmiraModel* GetModel() const { return model; }
  WorksetSpec* GetWorkset() const { return workset.Get(); }
  TemplateConfiguration& GetTemplateSettings() { return *templateSettings; }
  // After an Apply that replaced the model by one of another number: what
  // the user was told of it ("M2 was refitted as M3; ..."); else empty.
  const CString& GetReplacementNote() const { return m_replacementNote; }

  // The type code the change aims at; callers may set it.
  int modelType = 255;
  // The main instruction of the failure dialog.
  CString failureTitle;

private:
  int ApplySteps(bool opls, int maxComponents, bool classesOnlyForDA, bool keepPrevious, const char* description,
                 int& oldNumber);
  // Fits model n (auto-fit up to maxComponents as Apply takes it, at least
  // two components); the maximum used.
  int FitNewModel(int n, int maxComponents);
  void StoreSettingsOfNewModel(int n, int maximum);
  // A new batch project with phases: the mother workset and one fitted
  // batch model per phase; the first phase's model is made active and
  // its number returned.
  int ApplyPhaseModels(int maxComponents);
  void ReportFailure(const CString& message) const;
  CString m_replacementNote;

  OzmiraProject* project;  // not owned
  NCProject* ncProject;    // not owned
  OzmiraModel* model;      // not owned; null for a first model
  // The project's active-model object while the change runs: the project
  // replaces it when the new model becomes active.
  std::shared_ptr<OzmiraModel> keptModel;
  WorksetPtr modelWorkset;
  WorksetPtr workset;
  std::unique_ptr<TemplateConfiguration> templateSettings;
};

// The type code a rebuilt model is saved with. includedClasses holds the
// class of every included observation (0: none) when the workset defines
// class names; classes count when !classesOnlyForDA or the change aims at a
// discriminant type (80-95). Two classes give 88 with OPLS, else 82; a third
// gives 82 even with OPLS; one class or none 17. With OPLS and exactly one Y
// variable the type is 8 (OplsTypeForChange). Otherwise 255: the workset
// decides.
int ModelTypeForChange(const std::vector<int>& includedClasses, bool hasClassNames, bool classesOnlyForDA,
                       int modelType, bool opls, int numberOfY, bool batchObservationLevel = false);
// type, or 8 with OPLS and exactly one Y variable, except on the
// observation level of a batch project, whose model with one Y (the
// maturity) is its batch model and keeps the type the workset gives it.
int OplsTypeForChange(int type, bool opls, int numberOfY, bool batchObservationLevel);
