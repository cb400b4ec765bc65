#include "app/project/ModelChange.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/core/feedback/RunStage.h"
#include "app/project/OzmiraModel.h"
#include "app/project/ObservationGroups.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectConfiguration.h"
#include "app/project/ProjectUtilities.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/pca/NCPCModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/MessageBox.h"
#include "project/core/NCProject.h"
#include "project/models/WorksetCreator.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "utilities/Exception.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/system/OvSystemInfo.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

bool IsDiscriminantType(int type) { return type >= 80 && type <= 95; }

// A term added to the workset is scaled to unit variance until a scaling
// change says otherwise.
const ScaleStruct& NewTermScale() {
  static const ScaleStruct unitVariance(1, 2, 1.0f, 0, 0, -99.0f);
  return unitVariance;
}

int TypeFromClasses(const std::vector<int>& classes, bool opls) {
  int first = 0, second = 0;
  for (int c : classes) {
    if (c == 0 || c == first || c == second) continue;
    if (first == 0)
      first = c;
    else if (second == 0)
      second = c;
    else
      return 82;  // a third class: PLS-DA whatever the objective
  }
  if (second == 0) return 17;
  return opls ? 88 : 82;
}

typedef OvPointer<PSPipe, MemberFuncDeleter<PSPipe>> PipePtr;
typedef OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> ModelPtr;

typedef OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>> DataSetHold;

// The primary dataset with the use the project counts for the caller.
DataSetHold PrimaryDataSet(const NCProject* project) {
  return DataSetHold(project ? project->GetDataSet(1) : nullptr);
}

// The term made of the single dataset variable with that ID.
std::unique_ptr<ModelTerm> SingleVariableTerm(unsigned long id, const NCProject* project) {
  NCIntegralVector<unsigned long, 0> mothers(1, id);
  return std::make_unique<ModelTerm>(&mothers, nullptr, project->GetVariables());
}

unsigned long VariableID(const NCProject* project, int variable) {
  const DataSetHold dataSet = PrimaryDataSet(project);
  const NCIntegralVector<unsigned long, 0>* ids = dataSet.Get() ? dataSet->GetVarIDs() : nullptr;
  if (!ids || variable < 1 || variable > ids->Size()) return 0;
  return (*ids)[variable];
}

std::vector<int> ToVector(const NCIntegralVector<int, -99>* values) {
  std::vector<int> list;
  if (values)
    for (int i = 1; i <= values->Size(); ++i) list.push_back((*values)[i]);
  return list;
}

NCIntegralVector<int, -99> ToIntegral(const std::vector<int>& values) {
  NCIntegralVector<int, -99> vector;
  for (int value : values) vector.push_back(value);
  return vector;
}

// The model's records could not be stored. Where the project file refused
// a write (a full disk, a bound on file sizes) that is no fault of the
// program: the creation that runs this tells the system's reason after it.
Exception ModelNotStored(const NCProject* project) {
  const auto* source =
      dynamic_cast<const CompoundFileStreamSource*>(project != nullptr ? project->GetDataSource() : nullptr);
  if (source != nullptr && source->GetFileWriteError() != 0)
    return Exception("The model could not be created and saved.");
  return Exception("Internal error: the model could not be created and saved.");
}

}  // namespace

int ModelTypeForChange(const std::vector<int>& includedClasses, bool hasClassNames, bool classesOnlyForDA,
                       int modelType, bool opls, int numberOfY, bool batchObservationLevel) {
  int type = 255;
  if (hasClassNames && (!classesOnlyForDA || IsDiscriminantType(modelType)))
    type = TypeFromClasses(includedClasses, opls);
  return OplsTypeForChange(type, opls, numberOfY, batchObservationLevel);
}

int OplsTypeForChange(int type, bool opls, int numberOfY, bool batchObservationLevel) {
  // The batch model of a batch project is a PLS model (its record is
  // marked batch model only for a PLS type): made OPLS, the observation
  // level would get a plain model of one phase, without the batch model's
  // alignment, control charts and phase models.
  if (opls && numberOfY == 1 && !batchObservationLevel) return 8;
  return type;
}

// ---- Starting a change ------------------------------------------------------

ModelChange::ModelChange(OzmiraModel& model, const TemplateConfiguration* configuration)
    : project(model.GetProject()),
      ncProject(model.GetNCProject()),
      model(&model),
      templateSettings(std::make_unique<TemplateConfiguration>()) {
  if (project && project->GetActiveModel().get() == &model) keptModel = project->GetActiveModel();
  modelWorkset = model.GetWorksetSpec();
  if (modelWorkset.Get()) workset = WorksetPtr(new WorksetSpec(*modelWorkset));
  modelType = model.GetModelType(false);
  failureTitle = "The project could not be updated.";
  if (configuration) {
    *templateSettings = *configuration;
  } else if (ncProject) {
    // No document to hold the template: the one stored with the model.
    StoredModelSettings stored;
    LoadProjectConfiguration(ncProject->GetDataSource(), model.GetModelNumber(), stored, *templateSettings);
  }
}

ModelChange::ModelChange(OzmiraProject& project, const TemplateConfiguration& configuration)
    : project(&project),
      ncProject(project.GetProject()),
      model(nullptr),
      templateSettings(std::make_unique<TemplateConfiguration>(configuration)) {
  modelType = 255;
  failureTitle = "The project could not be created.";
}

ModelChange::~ModelChange() = default;

bool ModelChange::PrepareWorkset(bool keepPlotWindows, bool clearWorkset) {
  // Lists of prediction sets (and plots, unless kept) show the model that is
  // about to be replaced; they would go on showing the old one.
  CloseModelResultWindows(keepPlotWindows);
  if (!workset.Get()) {
    const DataSetHold dataSet = PrimaryDataSet(ncProject);
    if (!dataSet.Get()) return false;
    workset = WorksetPtr(new WorksetSpec(dataSet.Get(), nullptr));
    workset->MakeDefaultWorkset(true);
  }
  if (!clearWorkset) return true;
  if (ncProject->IsBatchProject()) {
    CString text;
    text.Format("Modifying batch model is not supported in this version of %s.",
                OvSystemInfo::GetApplicationName().GetString());
    throw Exception(text);
  }
  workset->SetClasses(nullptr);
  workset->SetClassNames({});
  for (int n = workset->SizeTerms(); n >= 1; --n) workset->RemoveTerm(n);
  return true;
}

// ---- Changing the editable workset -------------------------------------------

void ModelChange::AddVariables(int block, const std::vector<int>& variables) {
  if (!workset.Get()) return;
  const BlockE::Block target = block == 1 ? BlockE::YBlock : BlockE::XBlock;
  for (int v : variables) {
    const unsigned long id = VariableID(ncProject, v);
    if (id == 0) continue;
    const int index = workset->AddTerm(SingleVariableTerm(id, ncProject).release(), target);
    if (index < 1) continue;
    workset->SetScale(index, &NewTermScale());
    if (target == BlockE::YBlock && ncProject->IsBatchProject() && !workset->GetBatchYVarTreatment(id)) {
      const BatchYVarTreatment treatment(BatchYVarTreatment::GetDefaultTreatment(id, workset->GetDataSet()));
      workset->SetBatchYVarTreatment(id, &treatment);
    }
  }
}

void ModelChange::RemoveVariables(const std::vector<int>& variables) {
  if (!workset.Get()) return;
  std::vector<int> terms;
  for (int v : variables) {
    const unsigned long id = VariableID(ncProject, v);
    if (id == 0) continue;
    const std::unique_ptr<ModelTerm> term = SingleVariableTerm(id, ncProject);
    const int index = workset->GetIndex(term.get());
    if (index > 0) terms.push_back(index);
  }
  RemoveTerms(terms);
}

void ModelChange::SetLags(int variable, const std::vector<int>& lags) {
  if (!workset.Get()) return;
  const unsigned long id = VariableID(ncProject, variable);
  if (id == 0) return;
  std::vector<int> old;
  for (int n = 1; n <= workset->SizeTerms(); ++n) {
    const ModelTerm* term = workset->GetModelTerm(n);
    if (term != nullptr && term->GetTermOrder() == 1 && term->HasLags() && term->GetMotherVariable(1) == id &&
        workset->GetBlock(n) == BlockE::XBlock)
      old.push_back(n);
  }
  RemoveTerms(old);
  for (int lag : lags) {
    if (lag < 1) continue;
    NCIntegralVector<unsigned long, 0> mothers(1, id);
    NCIntegralVector<int, -99> lagged(1, lag);
    // The workset gives a new lagged copy the scaling that weighs it as its
    // unlagged variable: scaled to its own spread, a lag that shifts an
    // outlier out of (or into) the rows would weigh differently from the
    // variable it copies.
    workset->AddTerm(new ModelTerm(&mothers, &lagged, ncProject->GetVariables()), BlockE::XBlock);
  }
}

void ModelChange::RemoveTerms(std::vector<int> terms) {
  if (!workset.Get()) return;
  std::sort(terms.begin(), terms.end());
  terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
  for (auto it = terms.rbegin(); it != terms.rend(); ++it)
    if (*it >= 1 && *it <= workset->SizeTerms()) workset->RemoveTerm(*it);
}

void ModelChange::RemoveYTerms() {
  if (!workset.Get()) return;
  std::vector<int> terms;
  const auto yTerms = workset->GetModelTerms(BlockE::YBlock, -1);
  if (yTerms)
    for (const ModelTerm* term : *yTerms) terms.push_back(workset->GetIndex(term));
  RemoveTerms(terms);
}

void ModelChange::IncludeObservations(std::vector<int> observations) {
  if (!workset.Get() || observations.empty()) return;
  std::vector<int> included;
  if (observations.front() == -1) {
    const DataSetHold dataSet = PrimaryDataSet(ncProject);
    const int count = dataSet.Get() ? dataSet->SizeObservations() : 0;
    for (int i = 1; i <= count; ++i) included.push_back(i);
  } else {
    included = ToVector(workset->GetObservations());
    std::sort(observations.begin(), observations.end());
    for (int obs : observations) {
      const auto at = std::lower_bound(included.begin(), included.end(), obs);
      if (at == included.end() || *at != obs) included.insert(at, obs);
    }
  }
  const NCIntegralVector<int, -99> list = ToIntegral(included);
  workset->SetObservations(&list);
}

void ModelChange::ExcludeObservations(const std::vector<int>& observations) {
  if (!workset.Get() || observations.empty()) return;
  NCIntegralVector<int, -99> included(*workset->GetObservations());
  std::set<int> positions;
  const bool samePositions = model && model->GetNumObservations() == included.Size();
  for (int obs : observations) {
    if (samePositions || !model) {
      if (obs >= 1 && obs <= included.Size()) positions.insert(obs);
      continue;
    }
    const int datasetObservation = model->ModelToDatasetObservation(obs, 0);
    for (int i = 1; i <= included.Size(); ++i)
      if (included[i] == datasetObservation) {
        positions.insert(i);
        break;
      }
  }
  if (positions.empty()) return;
  included.Remove(ToIntegral(std::vector<int>(positions.begin(), positions.end())));
  workset->SetObservations(&included);
}

void ModelChange::ApplyGroupBy(const GroupBySettings& groupBy) {
  std::vector<CString> names;
  std::vector<int> classes;
  const CString& column = groupBy.column;
  // The cells become classes by the group-by's rules; a quantitative
  // column gives none.
  if (project && !column.IsEmpty()) {
    if (!ObservationIDLabelExists(*project, column)) {
      const int v = project->FindVariable(column);
      if (v > 0) {
        if (!GroupsFromVariable(*project, 1, groupBy, names, classes)) classes.clear();
        // The grouping variable is no term of the model.
        RemoveVariables({v});
      }
    } else if (!GroupsFromObservationIDColumn(*project, 1, groupBy, names, classes)) {
      classes.clear();
    }
  }
  SetWorksetClasses(classes, names);
  templateSettings->groupBy = groupBy;
}

void ModelChange::ApplyObservationClasses(const std::vector<CString>& classOfObservation,
                                          const std::vector<CString>& classNames, const GroupBySettings& groupBy) {
  if (!workset.Get()) return;
  std::vector<int> classes;
  for (const CString& name : classOfObservation) {
    int c = 0;
    if (!name.IsEmpty()) {
      const auto at = std::find(classNames.begin(), classNames.end(), name);
      // A name outside the list counts as no class rather than a class
      // the workset has no name for.
      if (at != classNames.end()) c = 1 + static_cast<int>(at - classNames.begin());
    }
    classes.push_back(c);
  }
  const NCIntegralVector<int, -99> vector = ToIntegral(classes);
  workset->SetClasses(&vector);
  workset->SetClassNames(classNames);
  RemoveYTerms();
  if (project && !groupBy.column.IsEmpty()) {
    const int v = project->FindVariable(groupBy.column);
    if (v > 0) RemoveVariables({v});
  }
  templateSettings->groupBy = groupBy;
}

void ModelChange::SetWorksetClasses(const std::vector<int>& classes, const std::vector<CString>& classNames) {
  if (!workset.Get()) return;
  if (classes.empty()) {
    workset->SetClasses(nullptr);
    workset->SetClassNames({});
    return;
  }
  const NCIntegralVector<int, -99> vector = ToIntegral(classes);
  workset->SetClasses(&vector);
  workset->SetClassNames(classNames);
  RemoveYTerms();
}

void ModelChange::ApplyScaling(const ScalingSettings& settings) {
  if (workset.Get()) {
    const int terms = workset->SizeTerms();
    const int xTerms = workset->SizeX(-1);
    const NCVariables* variables = ncProject ? ncProject->GetVariables() : nullptr;
    for (int i = 1; i <= terms; ++i) {
      ScaleStruct scale(1, 2, 1.0f, 0, 0, -99.0f);
      if (settings.kind == ScalingSettings::Individual) {
        const ModelTerm* term = workset->GetModelTerm(i);
        const auto found = term ? settings.variables.find(CString(term->GetUserID(variables, 1).c_str()))
                                : settings.variables.end();
        scale = found != settings.variables.end() ? found->second : settings.defaultScaling;
      } else if (i <= xTerms) {
        switch (settings.kind) {
          case ScalingSettings::PercentOfMean: scale = ScaleStruct(5, 2, settings.percent, 0, 0, -99.0f); break;
          case ScalingSettings::Center: scale = ScaleStruct(0, 2, 1.0f, 0, 0, -99.0f); break;
          case ScalingSettings::Pareto: scale = ScaleStruct(2, 2, 1.0f, 0, 0, -99.0f); break;
          case ScalingSettings::None: scale = ScaleStruct(0, 0, 1.0f, 0, 0, -99.0f); break;
          default: break;  // unit variance
        }
      }
      // Y terms keep unit variance with mean centring whatever the kind.
      workset->SetScale(i, &scale);
    }
  }
  templateSettings->scaling = settings;
  // The record stores only the default scaling and reads the kind back
  // from it: it must be the scaling the X terms got, whichever form of a
  // template set the kind (the older "Scale" text sets the kind alone).
  if (settings.kind != ScalingSettings::Individual) templateSettings->scaling.MatchDefaultToKind();
}

void ModelChange::ApplyTransforms(const TransformSettings& settings) {
  if (workset.Get()) {
    if (settings.kind == TransformSettings::Automatic) workset->SetAutoTransform(false, nullptr);
    if (settings.kind == TransformSettings::AutomaticConditional) workset->SetAutoTransform(true, nullptr);
    const NCVariables* variables = ncProject ? ncProject->GetVariables() : nullptr;
    for (int i = 1; i <= workset->SizeTerms(); ++i) {
      if (settings.kind == TransformSettings::Individual) {
        const ModelTerm* term = workset->GetModelTerm(i);
        // A lagged copy takes its mother's transformation when the mother's
        // is set; the workset refuses one of its own.
        if (term != nullptr && term->GetLag(1) != 0) continue;
        const auto found = term ? settings.variables.find(CString(term->GetUserID(variables, 1).c_str()))
                                : settings.variables.end();
        const TransformStruct& transform =
            found != settings.variables.end() ? found->second : settings.defaultTransform;
        workset->SetTransform(i, &transform);
      } else if (settings.kind == TransformSettings::None) {
        workset->SetTransform(i, nullptr);
      } else if (settings.c2 != -99.0f) {
        if (const TransformStruct* existing = workset->GetTransform(i)) {
          TransformStruct changed(*existing);
          changed.SetConstant(2, settings.c2);
          workset->SetTransform(i, &changed);
        }
      }
    }
  }
  templateSettings->transform = settings;
}

void ModelChange::ApplyScalingAndTransforms(const TemplateConfiguration& configuration) {
  ApplyScaling(configuration.scaling);
  ApplyTransforms(configuration.transform);
}

// ---- Finishing --------------------------------------------------------------

namespace {

// The name the project shows for model n ("M3"), or "M" and its number
// when it has no record.
CString ModelNameOf(NCProject& project, int n) {
  const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
  CString name = info ? CString(info->name) : CString();
  if (name.IsEmpty()) name.Format("M%d", n);
  return name;
}

}  // namespace

int ModelChange::ApplySteps(bool opls, int maxComponents, bool classesOnlyForDA, bool keepPrevious,
                            const char* description, int& oldNumber) {
  if (!ncProject || !workset.Get()) throw Exception("Internal error: the model could not be created and saved.");
  CString text = description ? description : "";
  // A new batch project whose rows name their phases gets one batch model
  // per phase, each fitted on its phase's rows alone.
  if (!model && ncProject->IsBatchProject() && !ncProject->IsUpperLevel() && !workset->GetUsedClassNums().empty())
    return ApplyPhaseModels(maxComponents);
  workset->SetModelNumber(ncProject->GetNextFreeModelNumber());
  if (model) {
    oldNumber = model->GetModelNumber();
    workset->NewUniqueID();
    if (text.IsEmpty()) {
      const std::unique_ptr<ModelInfo> info(ncProject->GetModelInfo(oldNumber));
      if (info) text = info->GetDescription();
    }
  }

  // The pipe is built from a copy, so the checks cannot change what is
  // stored beyond what they report.
  WorksetPtr pipeWorkset(new WorksetSpec(*workset));
  OvPointer<PSData> data;
  PipePtr pipe;
  int type = 255;
  // A table whose stored record holds it (a new project's, or an opened
  // project's not edited since) lets its values go as soon as the pipe's
  // front shares them, so the pipe scales that one table where it is and the
  // fit never meets two; the values come back from the record on first use.
  // An edited dataset keeps them here (the pipe copies the table); the save
  // that stores the new model stores the edit as well, and the release after
  // it lets them go. The ask ends with the pipe.
  struct LetGoOncePiped {
    const NCProject* project;
    explicit LetGoOncePiped(const NCProject* asking) : project(asking) {
      if (project != nullptr) project->LetPrimaryValuesGoOncePiped(true);
    }
    ~LetGoOncePiped() {
      if (project != nullptr) project->LetPrimaryValuesGoOncePiped(false);
    }
  };
  {
    const LetGoOncePiped letGo(ncProject);
    const bool hasClassNames = !workset->GetClasses().empty();
    if (hasClassNames && (!classesOnlyForDA || IsDiscriminantType(modelType))) {
      std::vector<int> included;
      const NCIntegralVector<int, -99>* classes = pipeWorkset->GetObservationClasses();
      const NCIntegralVector<int, -99>* observations = pipeWorkset->GetObservations();
      for (int i = 1; classes && observations && i <= observations->Size(); ++i) {
        const int obs = (*observations)[i];
        included.push_back(obs >= 1 && obs <= classes->Size() ? (*classes)[obs] : 0);
      }
      type = ModelTypeForChange(included, true, classesOnlyForDA, modelType, opls, 0);
      WorksetSpec::CheckMisValContext context;
      pipe = PipePtr(pipeWorkset->GetPipeAndCheckMisVal(&data, &context, 0,
                                                        static_cast<ModelTypeE::CombinedType>(type), true, true,
                                                        true, false, nullptr));
    } else {
      bool changed = false;
      pipe = PipePtr(pipeWorkset->GetDefaultPipe(&data, &changed, 0));
    }
  }
  if (!pipe.Get()) {
    throw Exception(ExpandLingo(
        "The model could not be created using the data."
        " This problem can be caused by variety of issues, including:\n\n"
        "* There are less than three included $(Observation;pl) or only one included $(XVariable;lc)\n"
        "* There are too many missing values in your $(XVariable;pl) or $(YVariable;pl)\n"
        "\nNote that $(Observation;pl) and variables that contain more than 50% missing values and variables "
        "that have no variance are automatically excluded."));
  }
  type = OplsTypeForChange(type, opls, pipeWorkset->SizeY(-1),
                           ncProject->IsBatchProject() && !ncProject->IsUpperLevel());

  const int n = workset->GetModelNumber();
  if (!ncProject->SaveWorkSet(workset.Get(), pipe.Get(), data.Get(), 0, nullptr, text,
                              static_cast<ModelTypeE::CombinedType>(type), true, 0))
    throw ModelNotStored(ncProject);
  // The project hands the stored data on to the model it makes: a hold
  // kept here through the fit would make the fit's first deflation copy the
  // whole table instead of working on it in place.
  data.Reset();
  // The pipe has its own copy: a dataset its record holds lets its values go
  // for the fit; they come back on first use.
  ncProject->ReleaseKeptPrimaryDataSet();
  // The model this one replaces is read from its record again should the
  // change fail (Apply binds it anew). A run from the command line shows it
  // in no window meanwhile, so its results need not sit beside the fit.
  if (model && modelWorkset.Get() && !keepPrevious && oldNumber > 0 && RunProgress::Current() != nullptr) {
    model->Reset();
    ncProject->ReleaseActiveModelHold();
  }
  const int maximum = FitNewModel(n, maxComponents);
  ncProject->SetActiveModel(n, false);
  StoreSettingsOfNewModel(n, maximum);

  if (!model) return n;
  if (project) project->SetActiveModel(n);
  if (modelWorkset.Get() && !keepPrevious && oldNumber > 0) {
    const CString oldName = ModelNameOf(*ncProject, oldNumber), newName = ModelNameOf(*ncProject, n);
    bool asked = true;
    if (!ncProject->DeleteModel(oldNumber, asked)) return -n;
    DeleteModelReport(oldNumber, ncProject);
    // The refit takes the next free number: a user who knew the model by
    // its old name (a report, a list, a script) is told what it is now.
    if (oldNumber != n) {
      m_replacementNote.Format("%s was refitted as %s; %s is no longer in the project.", oldName.GetString(),
                               newName.GetString(), oldName.GetString());
      SetMessageBarText(m_replacementNote);
    }
  }
  return n;
}

int ModelChange::FitNewModel(int n, int maxComponents) {
  const ModelPtr fitted(ncProject->GetModel(n));
  if (!fitted.Get()) throw ModelNotStored(ncProject);
  const int maximum = maxComponents == 0 ? templateSettings->autoFitMaxNumComponents : maxComponents;
  // No components follow here: the record that ends the fit is written
  // without the fit's deflated table beside it.
  auto* onion = dynamic_cast<OnionModel*>(fitted.Get());
  if (onion != nullptr) onion->SetReleaseFitterAfterAutoFit(true);
  OzmiraModelUtilities::AutoFit(maximum, fitted.Get());
  if (onion != nullptr) onion->SetReleaseFitterAfterAutoFit(false);
  if (OzmiraModelUtilities::FitTwoComponents(fitted.Get()) < 2) {
    CString message;
    message.Format("Could not calculate two components on the data. Two components is the minimum for %s.",
                   OvSystemInfo::GetApplicationName().GetString());
    throw Exception(message);
  }
  // The fit's deflated copy of the table is as large as the dataset's and
  // would stay through the predictions and plots that follow.
  if (auto* pca = dynamic_cast<NCPCModel*>(fitted.Get())) pca->ReleaseFitKernel();
  return maximum;
}

void ModelChange::StoreSettingsOfNewModel(int n, int maximum) {
  const std::vector<int> activeSets = project ? project->GetActivePredictionSets() : std::vector<int>{0};
  if (!StoreNewModelConfiguration(ncProject->GetDataSource(), n, activeSets, maximum, *templateSettings))
    throw Exception("The settings of the new model could not be stored in the project.");
}

int ModelChange::ApplyPhaseModels(int maxComponents) {
  // The workset becomes the mother of the group: it describes every phase,
  // and the workset creator makes one class model of each phase from it
  // (restricted to the phase's rows, checked for missing values).
  const auto type = workset->SizeY(-1) > 0 ? ModelTypeE::PLS_Class : ModelTypeE::PCA_Class;
  const WorksetCreator::WorksetHold mother(new WorksetSpec(*workset));
  WorksetCreator creator(mother, WorksetCreator::ConstWorksetHold(), *ncProject, WorksetCreator::NewWorkset, 0, type);
  if (!creator.Execute() || !mother->GetIsMotherWorkset())
    throw Exception("Internal error: the model could not be created and saved.");
  const std::vector<int> phases = ncProject->ClassGroupModels(-std::abs(mother->GetModelNumber()), false);
  if (phases.empty()) {
    throw Exception(ExpandLingo(
        "No model could be made for any $(Phase;lc): each needs at least three $(Observation;pl) and two "
        "$(XVariable;pl) without too many missing values."));
  }
  ncProject->ReleaseKeptPrimaryDataSet();
  int maximum = 0;
  int step = 0;
  for (int n : phases) {
    CString stage;
    stage.Format("Fitting the model of phase %d of %d", ++step, static_cast<int>(phases.size()));
    RunStage fitting(stage);
    maximum = FitNewModel(n, maxComponents);
  }
  // The stored settings name the model stored last as the one to open
  // with: the first phase's.
  for (auto n = phases.rbegin(); n != phases.rend(); ++n) StoreSettingsOfNewModel(*n, maximum);
  ncProject->SetActiveModel(phases.front(), false);
  return phases.front();
}

bool ModelChange::Apply(bool opls, int maxComponents, bool classesOnlyForDA, bool keepPrevious,
                        const char* description, bool propagateErrors) {
  int oldNumber = model ? model->GetModelNumber() : 0;
  try {
    return ApplySteps(opls, maxComponents, classesOnlyForDA, keepPrevious, description, oldNumber) > 0;
  } catch (const Exception& e) {
    const CString message = e.Why();
    // A run from the command line tells of its own break, in one line.
    const bool runBroken = RunProgress::Current() != nullptr && NCProgress::IsBreakRequested();
    if (!propagateErrors && !runBroken) ReportFailure(message);
    if (model && oldNumber > 0) {
      SetMessageBarText("Restoring previous model...");
      try {
        // The project's active-model object, which a failure after the
        // switch has replaced already.
        std::shared_ptr<OzmiraModel> active = project ? project->GetActiveModel() : nullptr;
        OzmiraModel* target = active ? active.get() : model;
        if (ncProject && ncProject->GetActiveModel() != oldNumber) ncProject->SetActiveModel(oldNumber, false);
        target->SetModel(oldNumber);
      } catch (const Exception&) {
        // The failure is reported already; an old model that cannot be bound
        // again leaves the object empty.
      }
      ResetMessageBarText();
    }
    if (propagateErrors) throw Exception(message);
    return false;
  }
}

void ModelChange::ReportFailure(const CString& message) const {
  const CString application = OvSystemInfo::GetApplicationName();
  if (message.IsEmpty()) {
    OvMessageBox(nullptr, failureTitle, application, MB_OK | MB_ICONERROR);
    return;
  }
  const CString expanded = ExpandLingo(message);
  TaskDialogRequest request;
  request.caption = application;
  request.mainInstruction = failureTitle;
  const int bar = expanded.Find('|');
  if (bar >= 0) {
    request.content = expanded.Left(bar);
    request.expandedInformation = expanded.Mid(bar + 1);
  } else {
    request.content = expanded;
  }
  request.buttons = {IDOK};
  ShowTaskDialog(request);
}
