// Hierarchical models: a base model exports its results as variables of the
// primary dataset, and top models use them like measured variables. A
// change of what a base model exports first removes the top models that
// read the old export, so that no model is left on variables that are gone.
#include <memory>
#include <set>
#include <vector>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "workset/spec/ColumnTerms.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// The text stored under id must take exactly one integer, because number is the sole argument
// given to Format.
CString FormatHierarchicalText(unsigned int id, int number) {
  CString text;
  text.Format(LanguageString::Get(id), number);
  return text;
}

// A queued removal of one top model, run when the listeners agreed.
class RemoveTopModelOperation : public OperationBase {
public:
  // The method to run comes as a member pointer, so the caller decides what the operation does
  // with the model number.
  RemoveTopModelOperation(NCProject& project, void (NCProject::*call)(int), int number)
      : project(project), call(call), number(number) {}
  void Execute() override { (project.*call)(number); }

private:
  // Held by reference: the project must outlive the queued operation.
  NCProject& project;
  void (NCProject::*call)(int);
  int number;
};

// Thrown for a result kind that does not fit the base model's predictions, and for most exported
// variables that cannot be found by name.
const char* const kHierarchicalInternalError = "Internal error in NCProject::AddHierarchicalData";

}  // namespace

// Puts the model numbers between two localized texts. For base model 3 with dependants 5 and 8 the
// middle part reads "5, 8", with no comma after the last number.
CString NCProject::HierarchicalDependantsText(int number, const std::vector<int>& dependants) {
  CString text = FormatHierarchicalText(10280, number);
  for (std::size_t i = 0; i < dependants.size(); ++i) {
    CString one;
    one.Format("%i", dependants[i]);
    text += one;
    if (i + 1 < dependants.size()) text += ", ";
  }
  text += FormatHierarchicalText(10281, number);
  return text;
}

// Asks before anything is changed, removes the dependent top models one by one and then exports.
// False means that the model does not exist, a deletion was refused, the user declined or a
// listener objected; in these cases nothing is exported.
bool NCProject::SetHierarchicalBaseModel(int number, int kind) {
  {
    // Tests just that the model exists; the block frees the record before models are removed.
    std::unique_ptr<ModelInfo> info(GetModelInfo(number));
    if (!info) return false;
  }
  std::set<int> found;
  ModelUtilities::GetModelDependencies(this, number, found);
  // The base model itself must not be among the models to delete, whether or not the search
  // reports it.
  found.erase(number);
  if (!found.empty()) {
    const std::vector<int> dependants(found.begin(), found.end());
    bool asked = false;
    // A refusal here ends the call before the user is asked to confirm.
    if (!CheckDeleteModel(dependants, asked)) return false;
    const CString caption = LanguageString::Get(10279);
    const CString text = HierarchicalDependantsText(number, dependants);
    const int answer = UserComm::GetUserComm()->AskUserYesNo("Do you wish to continue?", text.GetString(),
                                                              caption.GetString(), UserComm::AnswerYes);
    if (answer != UserComm::AnswerYes) return false;
    // The numbers come from a set, so the models go in ascending order and no model is removed
    // twice.
    for (int dependant : dependants) {
      SyncClass sync(caption.GetString());
      // The removal has to be queued before the announcement below, since AttemptToSynchronize is
      // what settles whether it runs.
      sync.QuePreOperation(new RemoveTopModelOperation(*this, &NCProject::UnconditionallyDeleteModel, dependant), 1);
      // Send gets the address of this copy, which stays valid until SyncDone has ended the round.
      int announced = dependant;
      Send(ModelAboutToBeDeleted, announced, &announced, &sync);
      const bool agreed = sync.AttemptToSynchronize();
      sync.SyncDone();
      // The top models removed so far stay removed: they read an export
      // that the user agreed to change.
      if (!agreed) return false;
    }
  }
  return ExportHierarchicalData(number, kind);
}

// Called by GetPredictions for a top model, and calls GetPredictions in turn for its base models,
// so a base that is itself a top model is resolved the same way. Columns of data and entries of
// variableIDs grow in step. Returns false on a null argument or a base without predictions or
// record, and throws NCError for an export that cannot be matched; columns appended before a
// failure stay.
bool NCProject::AddHierarchicalData(const ProjectionModel* top, const ModelInfo* info, NCDataMatrix<float>* data,
                                    NCIntegralVector<unsigned long, 0>* variableIDs,
                                    const NCIntegralVector<unsigned long, 0>* observationIDs,
                                    float missingTolerance, bool applyTrimming, const PipeFrontFixedData* fixed,
                                    const ColumnTerms* terms,
                                    std::map<int, PredictionsHold>* kept) const {
  if (top == nullptr || info == nullptr || data == nullptr || variableIDs == nullptr) return false;
  MuteUserCommScope mute;
  const ColumnTerms* xTerms = top->GetXTerms();
  const PredictiveModel* predictive = top->GetPredictiveModel();
  const ColumnTerms* yTerms = predictive != nullptr ? predictive->GetYTerms() : nullptr;
  // FindFirst gives positions from 1, so a result above 0 means that the top model has a term of
  // this variable, on the X or the Y side.
  auto needed = [&](unsigned long id) {
    return (xTerms != nullptr && xTerms->FindFirst(id) > 0) || (yTerms != nullptr && yTerms->FindFirst(id) > 0);
  };
  const NCVariables* variableList = GetVariables();
  const auto byName = variableList != nullptr ? variableList->GetInfosByUserID(1) : nullptr;
  // The format carries the place for the result's name. Without a variable list every lookup
  // yields NCNoUniqueID, which findOrFail turns into an error.
  auto lookUp = [&](const CString& format, const CString& resultName) {
    if (!byName) return NCNoUniqueID;
    CString name;
    name.Format(format, resultName.GetString());
    return byName->GetUniqueID(name.GetString());
  };

  std::set<int> done;
  for (int base : info->sourceModels) {
    // A base listed twice in a damaged record still gives its columns once.
    if (!done.insert(base).second) continue;
    const NCPredictions* predicted =
        GetPredictions(base, data, variableIDs, observationIDs, missingTolerance, applyTrimming, fixed, terms,
                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (predicted == nullptr) return false;
    const PredictionsHold predictions(predicted);
    // A caller that passes a map can go on using the base predictions after this call.
    if (kept != nullptr) (*kept)[base] = predictions;
    std::unique_ptr<ModelInfo> baseInfo(GetModelInfo(base));
    if (!baseInfo) return false;
    CString shortFormat, longFormat;
    ModelProject::GetHierarchicalVarNameFormatString(*baseInfo, shortFormat, true);
    ModelProject::GetHierarchicalVarNameFormatString(*baseInfo, longFormat, false);
    const auto* o2pls = dynamic_cast<const NCO2PLSPredictions*>(predicted);
    const int kinds = baseInfo->hierarchicalBaseType;
    // The kinds are bits that may be combined. For 17, the bits 1 and 16, 17 & 28 is 16, so O2PLS
    // predictions are required; for 3 the test gives 0 and other predictions will do. The o2pls
    // uses below rely on this check.
    if ((kinds & (4 | 8 | 16)) != 0 && o2pls == nullptr) throw NCError(CString(kHierarchicalInternalError));

    // Appends the column when the top model uses the variable; rows are
    // the new observations, columns of values the exported results.
    auto append = [&](unsigned long id, auto valueOf) {
      // A variable the top model does not use adds no column, though findOrFail has already
      // insisted that it exists.
      if (!needed(id)) return;
      const int rows = data->SizeRows();
      const int column = data->SizeColumns() + 1;
      data->Resize(rows, column);
      data->SetColumn(column, -99.0f);
      for (int i = 1; i <= rows; ++i) (*data)(i, column, valueOf(i));
      variableIDs->push_back(id);
    };
    // Tries the short name first and the long one second, unless shortOnly is set. reportName
    // selects an error that names the variable over the general internal one.
    auto findOrFail = [&](const CString& resultName, bool shortOnly, bool reportName) {
      unsigned long id = lookUp(shortFormat, resultName);
      if (id == NCNoUniqueID && !shortOnly) id = lookUp(longFormat, resultName);
      if (id != NCNoUniqueID) return id;
      if (!reportName) throw NCError(CString(kHierarchicalInternalError));
      CString full, text;
      full.Format(longFormat, resultName.GetString());
      text.Format("The hierarchical variable %s could not be found.", full.GetString());
      throw NCError(text);
    };
    // The score matrix has components as rows and observations as columns, so component a fills
    // one new column from T[a][1], T[a][2] and on. Observations beyond the matrix get -99.
    auto scores = [&](const NCDataMatrix<float>& T, const char* label, bool shortOnly) {
      for (int a = 1; a <= T.SizeRows(); ++a) {
        CString resultName;
        resultName.Format(label, a);
        const unsigned long id = findOrFail(resultName, shortOnly, false);
        append(id, [&](int i) { return i <= T.SizeColumns() ? T[a][i] : -99.0f; });
      }
    };
    const ColumnTerms* predictedTerms = predicted->GetXTerms();
    // Residuals lie the other way round from the scores: observations are rows and X terms are
    // columns. Column k belongs to term k of the base model's predictions, whose variable name
    // completes the label.
    auto residuals = [&](const NCDataMatrix<float>& E, const char* label, bool reportName) {
      for (int k = 1; predictedTerms != nullptr && k <= predictedTerms->Size() && k <= E.SizeColumns(); ++k) {
        CString resultName;
        resultName.Format(label, (*predictedTerms)[k].GetName(variableList, 1));
        const unsigned long id = findOrFail(resultName, false, reportName);
        append(id, [&](int i) { return i <= E.SizeRows() ? E[i][k] : -99.0f; });
      }
    };
    if ((kinds & 1) != 0) scores(predicted->GetTprim(), "t%i", false);
    if ((kinds & 16) != 0) scores(o2pls->GetTo(), "to%i", true);
    if ((kinds & 2) != 0) {
      const int a = predicted->GetComponents();
      const CString label = [&] {
        CString text;
        // The doubled percent sign leaves a place for the variable name: with 2 components the
        // label becomes "XVarRes2(%s)", and a variable Temp then gives "XVarRes2(Temp)".
        text.Format("XVarRes%i(%%s)", a);
        return text;
      }();
      residuals(predicted->GetXResiduals(a, false, false, TriState::No), label.GetString(), true);
    }
    if ((kinds & 4) != 0)
      residuals(o2pls->GetRawXResiduals(baseInfo->SizePredictiveComponents(), 0, 0), "XVarRes-YOrthogonal(%s)",
                true);
    if ((kinds & 8) != 0)
      residuals(o2pls->GetRawXResiduals(0, baseInfo->SizeXSideOrthogonalComponents(), 0), "XVarRes-YRelated(%s)",
                false);
  }
  return true;
}
