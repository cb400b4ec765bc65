// The batch variable importance of a batch-level model, carried back to the
// variables of the observation-level model of one phase, and the step
// response of the first Y variable to a lagged X variable over a lag range.
//
// The texts carry, after the four leading fields, the phase (a second
// number) or the lag range ("start-end"). A text that stops before those
// fields, or whose lag range has no minus sign, names no series.
#include <memory>
#include <string>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/SeriesTypeFamilies.h"
#include "project/seriestypes/SeriesTypeSupport.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using ImportanceModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

constexpr int kPredictiveBatchLevelModels = ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS;

// One prototype per number type: the predictive batch-level models read a
// Y variable from the number, PCA models read nothing from it.
class ProjectBatchVIPVector : public ProjectVector {
public:
  ProjectBatchVIPVector(int models, NumberType numberType) {
    Init("BatchVIP", ObservationsAndLoadings, Model, models, Predictive, numberType, NOSCORELOADING, Observed, true);
    ComponentSensitive = true;
    SetLongName("Batch Variable Importance");
  }

  // Only a batch-level project has phases whose scores it models.
  bool IsValidProject(const NCProject& project) const override { return project.IsUpperLevel(); }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields) || fields.component < GetFirstComponent()) return nullptr;
    const int n = fields.n, component = fields.component;
    const Number number = fields.number, phase = fields.secondNumber;
    const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
    if (!info) return nullptr;
    std::unique_ptr<ColumnTerms> yTerm;
    if ((info->modelType & kPredictiveBatchLevelModels) != 0) {
      yTerm = GetYColumnTerm(project, n, number);
      // The number comes from a series text: a position outside the
      // model's Y terms names no series.
      if (yTerm->Size() != 1) return nullptr;
    }
    GetProjectData access(&project, nullptr);
    return access.GetBatchVariableImportance(n, component, yTerm ? &(*yTerm)[1] : nullptr,
                                             static_cast<int>(phase));
  }

  // The columns depend on the phase alone.
  ColumnIDs CreateColumnIDsRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    ParseModelFields(project, text, fields);
    if (fields.next == -1) return ColumnIDs(nullptr);
    GetProjectData access(&project, nullptr);
    return access.GetBatchVariableImportanceColumnIDs(static_cast<int>(fields.secondNumber));
  }
};

// The number is the X term's position among the model's X terms; the lag
// range follows the four leading fields.
class ProjectImpRespVector : public ProjectVector {
public:
  ProjectImpRespVector() {
    Init("StepResp", FLag, Model, kPredictiveBatchLevelModels, Predictive, XVariable, NOSCORELOADING, Observed, false);
    SetLongName("Step Response");
    SetImpulseResponse(true);
  }

  Data CreateVectorRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    if (!ParseModelFields(project, text, fields) || fields.component < GetFirstComponent()) return nullptr;
    const int n = fields.n, component = fields.component;
    int startLag = 0, endLag = 0;
    if (!ParseLagRange(text.Mid(fields.next), startLag, endLag)) return nullptr;
    const ImportanceModelHold model(project.GetModel(n));
    const ColumnTerm* x = XTerm(model.Get(), fields.number);
    if (x == nullptr) return nullptr;
    // The response of the first Y variable only.
    const GetProjectData::List firstResponse{1};
    GetProjectData access(&project, nullptr);
    return access.GetImpulseResponse(n, component, *x, startLag, endLag, &firstResponse);
  }

  // The source is not checked: a source that names no model fails in the
  // project's model look-up.
  ColumnIDs CreateColumnIDsRaw(const NCProject& project, const CString& text) const override {
    ModelSeriesFields fields;
    ParseModelFields(project, text, fields);
    if (fields.next == -1) return ColumnIDs(nullptr);
    const int n = fields.n;
    const ImportanceModelHold model(project.GetModel(n));
    const ColumnTerm* x = XTerm(model.Get(), fields.number);
    int startLag = 0, endLag = 0;
    if (x == nullptr || !ParseLagRange(text.Mid(fields.next), startLag, endLag)) return ColumnIDs(nullptr);
    GetProjectData access(&project, nullptr);
    return access.GetImpulseResponseColumnIDs(n, endLag, *x);
  }

private:
  // The model's X term at a position a text gives; null outside its terms.
  static const ColumnTerm* XTerm(const ProjectionModel* model, Number position) {
    const ColumnTerms* xTerms = model != nullptr ? model->GetXTerms() : nullptr;
    if (xTerms == nullptr || position < 1 || position > static_cast<Number>(xTerms->Size())) return nullptr;
    return &(*xTerms)[static_cast<int>(position)];
  }

  // "start-end" up to the next comma: the start lag is the number at its
  // beginning, the end lag the number after its first minus sign. Both
  // builders read the range the same way, so that the columns always
  // match the values. False without a minus sign.
  static bool ParseLagRange(const CString& text, int& startLag, int& endLag) {
    const std::string& all = text.str();
    const std::string range = all.substr(0, all.find(','));
    const std::size_t minus = range.find('-');
    if (minus == std::string::npos) return false;
    ParseInteger(CString(range), startLag);
    ParseInteger(CString(range.substr(minus + 1)), endLag);
    return true;
  }
};

}  // namespace

void RegisterBatchImportanceSeriesTypes() {
  static const ProjectBatchVIPVector batchVIP(kPredictiveBatchLevelModels, ProjectVector::YVariableAndPhase);
  static const ProjectBatchVIPVector batchVIPOfPCA(ModelTypeE::PCA, ProjectVector::PhaseOnly);
  static const ProjectImpRespVector stepResponse;
}
