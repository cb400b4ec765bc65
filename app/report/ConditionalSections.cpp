// Conditional sections of report templates: a condition on the model's
// results decides whether a piece of HTML is written, once, once per
// observation of a prediction set or once per Y variable.
#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/report/OzmiraReportHelper.h"
#include "dataset/dataset/NCDataSet.h"
#include "numeric/containers/TaskTeam.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "app/report/ReportVectors.h"
#include "reportgen/ConditionalCalculator.h"
#include "utilities/Exception.h"

namespace {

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
  // Dataset 1 is counted without its values being read and kept.
  if (predictionSet <= 1) return project->GetNumObservations();
  NCDataSet* dataSet = project->GetDataSet(predictionSet);
  return dataSet ? dataSet->SizeObservations() : 0;
}

// The observation a distance term's argument names among count: the last
// one when the argument is no number or out of range.
int FixedObservation(const std::string& argument, int count) {
  int given = -1;
  try {
    given = std::stoi(argument);
  } catch (const std::exception&) {
    given = -1;
  }
  return given < 0 || given >= count ? count - 1 : given;
}

// A section's text with its observation marks: "iObs1" stands for the
// observation's index from 0, "iObs" for its number from 1.
class ObservationText {
public:
  explicit ObservationText(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t at = text.find("iObs"); at != std::string::npos; at = text.find("iObs", start)) {
      const bool index = text.compare(at, 5, "iObs1") == 0;
      m_pieces.push_back({text.substr(start, at - start), index ? 0 : 1});
      start = at + (index ? 5 : 4);
    }
    m_tail = text.substr(start);
  }
  void AppendTo(std::string& out, int observation) const {
    char digits[16];
    for (const Piece& piece : m_pieces) {
      out += piece.text;
      const auto end = std::to_chars(digits, digits + sizeof digits, observation + piece.add).ptr;
      out.append(digits, end);
    }
    out += m_tail;
  }
  std::string Text(int observation) const {
    std::string out;
    AppendTo(out, observation);
    return out;
  }

private:
  struct Piece {
    std::string text;
    int add;  // what the mark adds to the observation's index
  };
  std::vector<Piece> m_pieces;
  std::string m_tail;
};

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
    count = std::min(count, static_cast<int>(cache.distances.size()));
    // Every other term holds the same value for each observation: only the
    // distances of the observation change between the copies, and the copy's
    // text is put together from its pieces.
    std::vector<PolishGroup*> following;
    int fixedObservation = -1;
    for (PolishGroup& term : calculator.postfix) {
      if (term.type != stTerm || !EqualsNoCase(term.text, "DModXPS+")) continue;
      if (term.argument.empty()) {
        following.push_back(&term);
        fixedObservation = -1;
      } else {
        // The last distance term names the observation of the text.
        fixedObservation = FixedObservation(term.argument, count);
      }
    }
    // An observation's condition depends on its distances alone: runs of
    // observations are evaluated on the thread team, each with a calculator
    // of its own, and the copies' text is put together in their order.
    std::vector<char> holds(static_cast<std::size_t>(std::max(count, 0)), 0);
    constexpr int kObservationsPerTask = 16384;
    NCMultiThreading::RunTasks((count + kObservationsPerTask - 1) / kObservationsPerTask, [&](int task) {
      ConditionalCalculator own = calculator;
      std::vector<PolishGroup*> terms;
      for (const PolishGroup* term : following)
        terms.push_back(&own.postfix[static_cast<std::size_t>(term - calculator.postfix.data())]);
      const int last = std::min(count, (task + 1) * kObservationsPerTask);
      for (int i = task * kObservationsPerTask; i < last; ++i) {
        for (PolishGroup* term : terms) term->value = cache.distances[static_cast<std::size_t>(i)];
        holds[static_cast<std::size_t>(i)] = own.Evaluate() ? 1 : 0;
      }
    });
    const ObservationText text(contents.GetString());
    std::string out;
    for (int i = 0; i < count; ++i)
      if (holds[static_cast<std::size_t>(i)] != 0) text.AppendTo(out, fixedObservation >= 0 ? fixedObservation : i);
    return CString(out.c_str());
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
      if (!cache.distancesMade) {
        std::shared_ptr<OzmiraModel> model = ActiveModel();
        std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("DModXPS+"));
        if (!request || !model) throw Exception("The distance to the model could not be computed.");
        request->miComponent1 = OzmiraModelUtilities::GetComponents(model->GetModel());
        // Without a chosen set the observations counted are those of
        // dataset 1, so its predictions are the ones compared.
        request->miPredictionSet = cache.predictionSet >= 0 ? cache.predictionSet : 1;
        // The distances alone are compared: where the rows can be predicted
        // a block at a time, a large set is never held scaled whole.
        OzmiraProject* project = GetCurrentProject();
        if (project == nullptr ||
            !project->PredictDModXCombinedByBlocks(request->miPredictionSet, request->miComponent1, cache.distances)) {
          std::unique_ptr<ProjectData> data = request->GetData();
          if (!data) throw Exception("The distance to the model could not be computed.");
          std::shared_ptr<ProjectData>& vector = cache.vectors["DModXPS+"];
          vector = std::move(data);
          cache.distances.resize(static_cast<std::size_t>(VectorLength(*vector)));
          for (std::size_t k = 0; k < cache.distances.size(); ++k)
            cache.distances[k] = VectorElement(*vector, static_cast<int>(k) + 1);
        }
        cache.distancesMade = true;
      }
      const int length = static_cast<int>(cache.distances.size());
      if (!term.argument.empty()) {
        observation = FixedObservation(term.argument, std::min(ObservationCount(cache.predictionSet), length));
      } else if (index >= 0) {
        observation = index;
      }
      term.value = observation >= 0 && observation < length ? cache.distances[static_cast<std::size_t>(observation)]
                                                            : ozreport::kMissing;
    } else if (EqualsNoCase(term.text, "DCrit")) {
      if (term.value == ozreport::kMissing) {
        OzmiraProject* project = GetCurrentProject();
        std::shared_ptr<OzmiraModel> model = ActiveModel();
        if (project == nullptr || !model) throw Exception("The critical distance could not be computed.");
        GetProjectDataMatrix matrix(project->GetProject(), nullptr, false);
        term.value = matrix.GetDModXCrit(model->GetModelNumber(),
                                         OzmiraModelUtilities::GetComponents(model->GetModel()), kDCritLevel,
                                         TriState::State(2));
      }
    } else if (EqualsNoCase(term.text, "NumYVariables")) {
      if (term.value == ozreport::kMissing) term.value = static_cast<float>(YVariableCount());
    }
  }
  if (contents.IsEmpty() || !calculator.Evaluate()) return CString();
  return CString(ObservationText(contents.GetString()).Text(observation).c_str());
}
