// Conditional sections of report templates: a condition on the model's
// results decides whether a piece of HTML is written, once, once per
// observation of a prediction set or once per Y variable.
#include <algorithm>
#include <memory>
#include <string>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/report/OzmiraReportHelper.h"
#include "dataset/dataset/NCDataSet.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "app/report/ReportVectors.h"
#include "reportgen/ConditionalCalculator.h"
#include "utilities/Exception.h"

namespace {

using ozreport::kMissing;
using ozreport::VectorElement;
using ozreport::VectorLength;
// The confidence level of the critical distance the model's plots use.
constexpr float kDCritLevel = 0.95f;

bool EqualsNoCase(const std::string& a, const char* b) { return CString(a.c_str()).CompareNoCase(b) == 0; }

std::shared_ptr<OzmiraModel> ActiveModel() {
  OzmiraProject* project = GetCurrentProject();
  return project ? project->GetActiveModel() : nullptr;
}

int YVariableCount() {
  std::shared_ptr<OzmiraModel> model = ActiveModel();
  if (!model) return 0;
  const auto& rows = model->GetYVariables();
  return rows.empty() ? 0 : static_cast<int>(rows[0].size());
}

// The observations of the cache's dataset (dataset 1 when none is chosen).
int ObservationCount(int predictionSet) {
  OzmiraProject* project = GetCurrentProject();
  if (project == nullptr) return 0;
  NCDataSet* dataSet = project->GetDataSet(predictionSet < 0 ? 1 : predictionSet);
  return dataSet ? dataSet->SizeObservations() : 0;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

CString OzmiraReportHelper::UpdateConditionalPlaceholder(const PlaceholderItem& item, ConditionalCache& cache) {
  if (!item.GetPropertiesString().IsEmpty()) {
    const int set = PredictionSetOfProperties(item.GetPropertiesString());
    if (set >= 0) cache.predictionSet = set;
  }
  ConditionalCalculator calculator;
  if (!calculator.Convert_From_Infix_To_Postfix(item.GetData().GetString())) return CString();
  enum { Once, PerObservation, PerYVariable } repeat = Once;
  for (const PolishGroup& term : calculator.postfix) {
    if (term.type != stTerm) continue;
    if (EqualsNoCase(term.text, "DModXPS+") && term.argument.empty()) repeat = PerObservation;
    if (term.text == "NumYVariables") repeat = PerYVariable;
  }
  const CString contents = item.GetContents();
  if (repeat == Once) return EvaluateConditional(cache, calculator, contents, -1);
  CString html;
  if (repeat == PerObservation) {
    // The section runs over the chosen set's own observations: dataset 1's
    // count would read past the end of a smaller prediction set.
    EvaluateConditional(cache, calculator, CString(), -1);
    int count = ObservationCount(cache.predictionSet);
    auto found = cache.vectors.find("DModXPS+");
    if (found != cache.vectors.end() && found->second) count = std::min(count, VectorLength(*found->second));
    for (int i = 0; i < count; ++i) html += EvaluateConditional(cache, calculator, contents, i);
    return html;
  }
  for (int i = 1; i <= YVariableCount(); ++i) html += EvaluateConditional(cache, calculator, contents, i);
  return html;
}

CString OzmiraReportHelper::EvaluateConditional(ConditionalCache& cache, ConditionalCalculator& calculator,
                                                const CString& contents, int index) {
  int observation = 0;
  for (PolishGroup& term : calculator.postfix) {
    if (term.type != stTerm) continue;
    if (EqualsNoCase(term.text, "DModXPS+")) {
      std::shared_ptr<ProjectData>& vector = cache.vectors["DModXPS+"];
      if (!vector) {
        std::shared_ptr<OzmiraModel> model = ActiveModel();
        std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("DModXPS+"));
        if (!request || !model) throw Exception("The distance to the model could not be computed.");
        request->miComponent1 = OzmiraModelUtilities::GetComponents(model->GetModel());
        // Without a chosen set the observations counted are those of
        // dataset 1, so its predictions are the ones compared.
        request->miPredictionSet = cache.predictionSet >= 0 ? cache.predictionSet : 1;
        std::unique_ptr<ProjectData> data = request->GetData();
        if (!data) throw Exception("The distance to the model could not be computed.");
        vector = std::move(data);
        cache.distances.resize(static_cast<std::size_t>(VectorLength(*vector)));
        for (std::size_t k = 0; k < cache.distances.size(); ++k)
          cache.distances[k] = VectorElement(*vector, static_cast<int>(k) + 1);
      }
      const int length = static_cast<int>(cache.distances.size());
      if (!term.argument.empty()) {
        int given = -1;
        try {
          given = std::stoi(term.argument);
        } catch (const std::exception&) {
          given = -1;
        }
        const int count = std::min(ObservationCount(cache.predictionSet), length);
        observation = given < 0 || given >= count ? count - 1 : given;
      } else if (index >= 0) {
        observation = index;
      }
      term.value = observation >= 0 && observation < length ? cache.distances[static_cast<std::size_t>(observation)]
                                                            : kMissing;
    } else if (EqualsNoCase(term.text, "DCrit")) {
      if (term.value == kMissing) {
        OzmiraProject* project = GetCurrentProject();
        std::shared_ptr<OzmiraModel> model = ActiveModel();
        if (project == nullptr || !model) throw Exception("The critical distance could not be computed.");
        GetProjectDataMatrix matrix(project->GetProject(), nullptr, false);
        term.value = matrix.GetDModXCrit(model->GetModelNumber(),
                                         OzmiraModelUtilities::GetComponents(model->GetModel()), kDCritLevel,
                                         TriState::State(2));
      }
    } else if (EqualsNoCase(term.text, "NumYVariables")) {
      if (term.value == kMissing) term.value = static_cast<float>(YVariableCount());
    }
  }
  if (contents.IsEmpty() || !calculator.Evaluate()) return CString();
  std::string text = contents.GetString();
  ReplaceAll(text, "iObs1", std::to_string(observation));
  ReplaceAll(text, "iObs", std::to_string(observation + 1));
  return CString(text.c_str());
}
