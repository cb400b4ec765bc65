/*
 * Changes the number of components of a fitted model in place and answers from stored model
 * information whether such a change is possible. An operation notes the count, picks its way of
 * fitting by the model's class through dynamic_cast, and passes the noted count to Announce, which
 * signals the views if it moved. Where the user is asked, ComponentChangeAgreement comes before
 * ConfirmDependentModels, because the latter already deletes models on a yes. The phase functions
 * work on model numbers and read a ModelInfo for each candidate through InfoOf.
 */
#include "app/project/OzmiraModelUtilities.h"

#include <climits>
#include <memory>
#include <set>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/project/ModelProject.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/MissingValue.h"
#include "platform/win/MessageBox.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Has to run before anything else touches the model; operation is the method's bare name and ends
// up in the message.
void CheckModel(const ProjectionModel* model, const char* operation) {
  if (!model) {
    CString text;
    text.Format("Internal Error in OzmiraModelUtilities::%s: invalid arguments.", operation);
    throw Exception(text);
  }
}

// Null for a null model as well as for a project of another class, so a caller that gets a project
// back knows that model is not null either.
NCProject* NCProjectOf(ProjectionModel* model) {
  return model ? dynamic_cast<NCProject*>(model->GetProject()) : nullptr;
}

// Takes ownership of the object GetModelInfo returns, so it is freed on each return path. The
// result can be empty, and callers test it before use.
std::unique_ptr<ModelInfo> InfoOf(const ModelProject* project, int number) {
  return std::unique_ptr<ModelInfo>(project ? project->GetModelInfo(number) : nullptr);
}

// Whether model is the fitted model of the current project's active model.
bool IsActiveModel(const ProjectionModel* model) {
  const OzmiraProject* current = GetCurrentProject(false);
  if (!current) return false;
  const std::shared_ptr<OzmiraModel> active = current->GetActiveModel();
  // Compared by address: another object for the same model number does not count as the active
  // model.
  return active && active->GetModel() == model;
}

// Tells the views that the active model was refitted, when its count moved.
int Announce(const ProjectionModel* model, int before) {
  const int after = OzmiraModelUtilities::GetComponents(model);
  if (after != before && IsActiveModel(model)) ApplicationSignals::Instance().ModelChanged();
  return after;
}

// The question about a PLS model's batch-level projects, asked before the
// models built on this one are offered for deletion, so that a no to it
// comes before anything is deleted; its yes answers the model's own
// question for the change that follows.
class ComponentChangeAgreement {
public:
  // A model that is not an NCPLSModel has no such question and counts as agreed. The initializer
  // of agreed reads pls, so pls has to stay declared first.
  ComponentChangeAgreement(ProjectionModel* model, const char* caption)
      : pls(dynamic_cast<NCPLSModel*>(model)), agreed(pls == nullptr || pls->AgreeToComponentChange(caption)) {}
  // Ends the agreement on each way out of the scope, exceptions included. The object must
  // therefore live until the change it covers is done; copying is deleted so that the end is told
  // once.
  ~ComponentChangeAgreement() {
    if (pls != nullptr) pls->EndAgreedComponentChange();
  }
  ComponentChangeAgreement(const ComponentChangeAgreement&) = delete;
  ComponentChangeAgreement& operator=(const ComponentChangeAgreement&) = delete;
  bool Agreed() const { return agreed; }

private:
  NCPLSModel* pls;
  bool agreed;
};

}  // namespace

int OzmiraModelUtilities::GetComponents(const ProjectionModel* model) {
  if (!model) return 0;
  // The qualified call takes the base class's count, the predictive part alone. With 1 predictive,
  // 2 X-side and 0 Y-side orthogonal components the result is 3.
  if (const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(model))
    return o2pls->ProjectionModel::GetComponents() + o2pls->GetXSideOrthogonalComponents() +
           o2pls->GetYSideOrthogonalComponents();
  return model->GetComponents();
}

// The same sum as for an O2PLS model in GetComponents, taken from stored information, so no model
// object is needed.
int OzmiraModelUtilities::GetTotalComponents(const ModelInfo& info) {
  return info.SizeComponents() + info.SizeXSideOrthogonalComponents() + info.SizeYSideOrthogonalComponents();
}

int OzmiraModelUtilities::AutoFit(int maxComponents, ProjectionModel* model) {
  CheckModel(model, "AutoFit");
  // Lives to the end of the method, so one answer covers whichever fit runs below, including the
  // one that brings the model up to two components.
  const ComponentChangeAgreement agreement(model, "NextComponent");
  // The order matters: a no to the first question skips the second, and no dependent model has
  // been deleted yet.
  if (!agreement.Agreed() || !ConfirmDependentModels(model)) return GetComponents(model);
  const int before = GetComponents(model);
  if (maxComponents == -1) {
    model->AutoFit(nullptr);
  } else {
    const int count = GetComponents(model);
    // Already at the wanted count: nothing is refitted and no signal goes out.
    if (count == maxComponents) return count;
    if (count > maxComponents) {
      if (auto* onion = dynamic_cast<OnionModel*>(model)) onion->SetNumberOfComponents(maxComponents);
    } else if (auto* onion = dynamic_cast<OnionModel*>(model)) {
      // The model written once, after its last component.
      onion->FitComponents(maxComponents, nullptr);
    } else {
      // Only models that are not an OnionModel get here, so FitNextComponent does not put its
      // questions again. From 1 to 3 components it runs twice.
      int reached = count;
      while (reached < maxComponents) {
        const int next = FitNextComponent(model);
        // A fit that adds nothing ends the loop, which would otherwise never reach maxComponents.
        if (next <= reached) break;
        reached = next;
      }
    }
  }
  // Reads the count afresh, as the branches above may have changed it.
  if (GetComponents(model) < 2) FitTwoComponents(model);
  return Announce(model, before);
}

int OzmiraModelUtilities::FitNextComponent(ProjectionModel* model) {
  CheckModel(model, "FitNextComponent");
  const int before = GetComponents(model);
  if (auto* onion = dynamic_cast<OnionModel*>(model)) {
    // Scoped to this branch, so the agreement has ended before Announce lets the listeners run.
    const ComponentChangeAgreement agreement(model, "NextComponent");
    if (agreement.Agreed() && ConfirmDependentModels(model)) onion->NextComponent(nullptr, false, false);
  } else if (auto* o2pls = dynamic_cast<NCO2PLSModel*>(model)) {
    // All three counts are read first because Fit takes the complete set and refits the model with
    // it: 1, 0, 0 becomes 1, 1, 0.
    const int predictive = o2pls->ProjectionModel::GetComponents();
    const int x = o2pls->GetXSideOrthogonalComponents();
    const int y = o2pls->GetYSideOrthogonalComponents();
    // A fitted model's next component is an X-side orthogonal one.
    if (predictive == 0)
      o2pls->Fit(nullptr, 1, x, y);
    else
      o2pls->Fit(nullptr, predictive, x + 1, y);
  }
  return Announce(model, before);
}

int OzmiraModelUtilities::FitTwoComponents(ProjectionModel* model) {
  CheckModel(model, "FitTwoComponents");
  const int before = GetComponents(model);
  if (auto* onion = dynamic_cast<OnionModel*>(model)) {
    onion->FitComponents(2, nullptr);
  } else if (dynamic_cast<NCO2PLSModel*>(model) && before < 2) {
    FitNextComponent(model);
    // From no components the first call fits the predictive one and this one adds an X-side
    // orthogonal one, which makes two. From one component the first call is normally enough.
    if (GetComponents(model) < 2) FitNextComponent(model);
  } else {
    return before;
  }
  return Announce(model, before);
}

int OzmiraModelUtilities::DeleteComponent(ProjectionModel* model) {
  CheckModel(model, "DeleteComponent");
  const int before = GetComponents(model);
  if (auto* onion = dynamic_cast<OnionModel*>(model)) {
    // Tested before the questions, so that the user is not asked about a model with nothing to
    // remove.
    if (before >= 1) {
      const ComponentChangeAgreement agreement(model, "SetNumComponents");
      if (agreement.Agreed() && ConfirmDependentModels(model)) onion->SetNumberOfComponents(before - 1);
    }
  } else if (auto* o2pls = dynamic_cast<NCO2PLSModel*>(model)) {
    // The predictive components are never removed here.
    const int x = o2pls->GetXSideOrthogonalComponents();
    // With 1 predictive and 2 X-side components the refit asks for 1 and 1; with no X-side
    // component the model stays as it is.
    if (x > 0)
      o2pls->Fit(nullptr, o2pls->ProjectionModel::GetComponents(), x - 1, o2pls->GetYSideOrthogonalComponents());
  }
  return Announce(model, before);
}

bool OzmiraModelUtilities::WasComponentChangeDeclined(const ProjectionModel* model) {
  // The cast gives null for a null model and for other classes, and both answer false.
  const auto* pls = dynamic_cast<const NCPLSModel*>(model);
  return pls != nullptr && pls->WasComponentChangeDeclined();
}

bool OzmiraModelUtilities::CanAutoFit(ProjectionModel* model) {
  NCProject* project = NCProjectOf(model);
  if (!project || model->GetModelNumber() < 1) return false;
  // An unfitted model can be fitted whatever its information says; a fitted one also needs
  // cvRounds above 0.
  if (!project->IsModelFitted(model->GetModelNumber())) return true;
  const std::unique_ptr<ModelInfo> info = InfoOf(project, model->GetModelNumber());
  return info && info->cvRounds > 0;
}

bool OzmiraModelUtilities::CanDeleteComponent(ProjectionModel* model) {
  NCProject* project = NCProjectOf(model);
  if (!project) return false;
  const std::unique_ptr<ModelInfo> info = InfoOf(project, model->GetModelNumber());
  if (!info) return false;
  // InvalidType is ruled out before the low four bits are read, so that its value cannot pass for
  // a type. The X-side count decides here, the one DeleteComponent lowers for an NCO2PLSModel.
  if (info->modelType != ModelTypeE::InvalidType && (info->modelType & 15) == 8)
    return info->SizeXSideOrthogonalComponents() > 0;
  return info->SizeComponents() > 0;
}

bool OzmiraModelUtilities::ConfirmDependentModels(ProjectionModel* model) {
  NCProject* project = NCProjectOf(model);
  // Without a project or information the dependants cannot be known, so the answer is false and
  // the change does not go on.
  if (!project) return false;
  const int number = model->GetModelNumber();
  const std::unique_ptr<ModelInfo> info = InfoOf(project, number);
  if (!info) return false;
  // Only a model that exports its results can have models built on them.
  if (info->hierarchicalBaseType == 0) return true;
  std::set<int> dependants;
  ModelUtilities::GetModelDependencies(project, number, dependants);
  // The model itself must not be listed or deleted, should the search have put it in the set.
  dependants.erase(number);
  if (dependants.empty()) return true;

  std::vector<CString> numbers;
  for (int d : dependants) {
    CString text;
    text.Format("%d", d);
    numbers.push_back(text);
  }
  const CString list = OvString::FormatStringVector(numbers, ", ", " and ");
  CString question;
  question.Format("The following models use results from model %i: %s.", number, list.GetString());
  CString rest;
  rest.Format("\n\nThese models will be deleted if model %i is changed. Do you want to continue?", number);
  question += rest;
  if (OvMessageBox(nullptr, question, OvSystemInfo::GetApplicationName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  // One flag shared by all the DeleteModel calls, so it carries over from one to the next. The set
  // is sorted, so walking it backwards deletes 7, 5, 3 for dependants 3, 5 and 7; the first
  // refusal ends the loop.
  bool asked = false;
  for (auto it = dependants.rbegin(); it != dependants.rend(); ++it)
    if (!project->DeleteModel(*it, asked)) return false;
  return true;
}

int OzmiraModelUtilities::FindModelForPhase(int phase, ModelProject* project, int model) {
  if (!project) return model;
  const ModelUtilities::ModelList matching =
      ModelUtilities::FindMatchingModels(project, model, true, ModelUtilities::BatchClassModels);
  // ModelList counts from 1, so Size() itself is a valid index. The first match wins.
  for (int i = 1; i <= matching.Size(); ++i) {
    const std::unique_ptr<ModelInfo> info = InfoOf(project, matching[i]);
    if (info && info->classOrPhase == phase) return matching[i];
  }
  return model;
}

int OzmiraModelUtilities::GetMinComponentsOverPhases(const std::vector<int>& phases, ModelProject* project,
                                                     int model) {
  int smallest = INT_MAX;
  for (int phase : phases) {
    // FindModelForPhase falls back to model, so a phase without a match contributes that model's
    // own count. Counts of 3, 2 and 4 give 2; an empty phase list leaves INT_MAX, which callers
    // must not take for a real count.
    const std::unique_ptr<ModelInfo> info = InfoOf(project, FindModelForPhase(phase, project, model));
    if (info && info->SizeComponents() < smallest) smallest = info->SizeComponents();
  }
  return smallest;
}

bool OzmiraModelUtilities::IsMissingValue(float value) { return IsNCMisVal(value); }
