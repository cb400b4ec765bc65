/*
 * Builds two HTML tables as strings, sharing one six-column layout for headings, model rows and
 * the closing file row. The observation-level table walks the phases of the primary data set and
 * pairs each with a phase model, or falls back to one row for the active model. The batch-level
 * table lists the models of the connected project and adds what it was made from. ModelInfo
 * objects are owned through unique_ptr here, whereas a model from GetModel is a counted use that
 * has to be given back.
 */
#include "app/report/BatchSummaryTables.h"

#include <memory>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/core/Lingo.h"
#include "dataset/batch/BatchLevelInfo.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "utilities/strings/OvString.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Opens the table only; each function that starts with it appends the closing tag on every path
// that returns a table.
const char kTableStart[] = "<table class='ovtable' cellspacing='0' cellpadding='0'>";

// Six cells, the first empty above the titles. ModelRow, the excluded-phase row and the colspan of
// 6 in the full-width rows depend on this number, so a new column has to be added in all of them.
CString HeaderRow(const char* observations, const char* responses) {
  CString row;
  row.Format(
      "<tr><td class='ovtdh2'></td><td class='ovtdh2'>Components</td><td class='ovtdh2'>R2X(cum)</td><td "
      "class='ovtdh2'>%s</td><td class='ovtdh2'>X variables</td><td class='ovtdh2'>%s</td></tr>",
      observations, responses);
  return row;
}

CString FileRow(const CString& path) {
  CString row;
  row.Format("<tr><td class='ovtdc2' colspan='6' style='color:Gray'><em>File: %s</em></td></tr>", path.GetString());
  return row;
}

// One model's row: the title in bold, four right-aligned numbers and the
// response text; grey rows carry the colour in every cell.
CString ModelRow(const CString& title, const ModelInfo& info, const CString& response, bool grey) {
  // The style texts begin with a space because they are placed directly after the class attribute.
  // For a row that is not grey, the text cells get an empty string.
  const char* text = grey ? " style='color:Gray'" : "";
  const char* number = grey ? " style='color:Gray; text-align: right'" : " style='text-align: right'";
  const int a = info.SizeComponents();
  CString r2x;
  // GetR2XCum is asked only when there is a component; a model with none shows 0. Four significant
  // digits are kept, so 0.51237 is shown as 0.5124.
  r2x.Format("%.4g", static_cast<double>(a > 0 ? info.GetR2XCum(a) : 0.0f));
  CString row;
  row.Format(
      "<tr><td class='ovtdc2'%s><strong>%s</strong></td><td class='ovtdc2'%s>%d</td><td class='ovtdc2'%s>%s</td>"
      "<td class='ovtdc2'%s>%d</td><td class='ovtdc2'%s>%d</td><td class='ovtdc2'%s>%s</td></tr>",
      text, title.GetString(), number, a, number, r2x.GetString(), number, static_cast<int>(info.numObservations),
      number, static_cast<int>(info.numXColumns), text, response.GetString());
  return row;
}

// The name of a model's single response with its batch treatment, as
// "Maturity (Normalized)"; empty unless the model has exactly one.
CString ResponseOf(NCProject& nc, int number) {
  // GetModel hands out a use that is given back just before the end, so a return added between the
  // two would leave the model held. The name is copied into out before that release.
  ProjectionModel* model = nc.GetModel(number);
  if (model == nullptr) return CString();
  CString out;
  const PredictiveModel* predictive = model->GetPredictiveModel();
  const ColumnTerms* terms = predictive != nullptr ? predictive->GetYTerms() : nullptr;
  if (terms != nullptr && terms->Size() == 1) {
    const char* name = (*terms)[1].GetName(nc.GetVariables(), 1);
    out = name != nullptr ? name : "";
    // Only batch models carry a treatment; for others, or when the treatment text is empty, the
    // name stands alone.
    if (const auto* batch = dynamic_cast<const NCBatchModel*>(model)) {
      const CString treatment = BatchYVarTreatment::ToString(batch->GetYVarTreatment().GetTreatment());
      if (!treatment.IsEmpty()) out += " (" + treatment + ")";
    }
  }
  model->DecrementUseCount();
  return out;
}

}  // namespace

CString ObservationLevelSummaryTable(OzmiraProject& project) {
  NCProject* nc = project.GetProject();
  if (nc == nullptr || !project.IsBatchProject() || nc->IsUpperLevel()) return CString();
  CString out = kTableStart;
  out += HeaderRow("Observations", "Response");
  const int active = project.GetActiveModelNumber();
  // With no active model both info and mother stay null, and the table holds just its heading and
  // the file row.
  const std::unique_ptr<ModelInfo> info(active > 0 ? nc->GetModelInfo(active) : nullptr);
  const std::unique_ptr<ModelInfo> mother(info ? nc->GetMotherModelInfo(info.get()) : nullptr);
  NCDataSet* primary = project.GetPrimaryDataSet();
  const auto* phases = primary != nullptr ? primary->GetPhaseInfoVector() : nullptr;
  if (mother && phases != nullptr) {
    const ModelUtilities::ModelList models =
        ModelUtilities::FindMatchingModels(nc, mother->modelNumber, true, ModelUtilities::BatchClassModels);
    std::vector<std::unique_ptr<ModelInfo>> phaseModels;
    // Each info is owned by the vector from here on, and numbers without an info are left out.
    for (int i = 1; i <= models.Size(); ++i)
      if (ModelInfo* phase = nc->GetModelInfo(models[i])) phaseModels.emplace_back(phase);
    // Only neighbouring repeats are skipped: phases A, A, B give two rows, but A, B, A give three.
    // As previous starts empty, an unnamed phase at the front is skipped as well.
    CString previous;
    for (const auto& phase : *phases) {
      if (phase.Get() == nullptr) continue;
      const CString name = phase->GetPhaseName();
      if (name == previous) continue;
      previous = name;
      const ModelInfo* found = nullptr;
      // The loop does not stop at a match, so if several models share the phase name the last one
      // in the list is shown.
      for (const auto& m : phaseModels)
        if (m->GetClassPhaseName(m->classOrPhase) == name) found = m.get();
      if (found != nullptr) {
        out += ModelRow(name, *found, ResponseOf(*nc, found->modelNumber), false);
      } else {
        // A phase without a model still gets a row: its name and five dashes fill the six columns.
        CString row;
        row.Format("<tr><td class='ovtdc2' style='color:Gray'>%s (excluded)</td>", name.GetString());
        for (int k = 0; k < 5; ++k) row += "<td class='ovtdc2' style='color:Gray'>--</td>";
        out += row + "</tr>";
      }
    }
  } else if (info) {
    // Reached when there is no mother model or no phase list. The title is empty if the project
    // gives no active model object.
    out += ModelRow(project.GetActiveModel() ? project.GetActiveModel()->GetModelTitle() : CString(), *info,
                    ResponseOf(*nc, active), false);
  }
  out += FileRow(project.GetFilePath());
  return out + "</table>";
}

CString BatchLevelMadeFrom(OzmiraProject* project, OzmiraProject* connected) {
  NCProject* own = project != nullptr ? project->GetProject() : nullptr;
  NCProject* level = connected != nullptr ? connected->GetProject() : nullptr;
  if (own == nullptr || level == nullptr) return CString();
  const std::unique_ptr<ModelInfo> info(own->GetModelInfo(own->GetActiveModel()));
  if (!info) return CString();
  const NCIntegralVector<unsigned long, 0>& ids = info->batchLevelProjectIDs;
  // The two lists run in parallel but count differently: the IDs from 1, the creation records from
  // 0. A project found at ID position 2 is described by record 1. If the records are fewer than
  // that, the result is empty. The first matching ID decides.
  for (int i = 1; i <= ids.Size(); ++i) {
    if (ids[i] != level->GetProjectID()) continue;
    if (static_cast<std::size_t>(i) > info->batchLevelCreationInfos.size()) return CString();
    const CreateBatchLevelInfo& made = info->batchLevelCreationInfos[static_cast<std::size_t>(i) - 1];
    std::vector<CString> parts;
    if (made.Find(BatchLevelComponent::Scores)) parts.emplace_back("scores");
    if (made.Find(BatchLevelComponent::RawData)) parts.emplace_back("raw data");
    if (made.Find(BatchLevelComponent::Summary)) parts.emplace_back("summary");
    return OvString::JoinWithAnd(parts);
  }
  return CString();
}

CString BatchLevelSummaryTable(OzmiraProject* connected, OzmiraProject* project) {
  CString out = kTableStart;
  // The heading contains a $(...) term that ExpandLingo has to replace. It is added before the
  // project is checked, so the table without a batch level shows it too.
  out += ExpandLingo(HeaderRow("$(Batch;Pl)", "Responses"));
  NCProject* nc = connected != nullptr ? connected->GetProject() : nullptr;
  if (nc == nullptr || !connected->IsBatchProject() || !nc->IsUpperLevel()) {
    out += "<tr><td class='ovtdc2' colspan='6' style='color:Gray'><em>Not using a batch level project.</em></td></tr>";
    return out + "</table>";
  }
  const int active = connected->GetActiveModelNumber();
  const int count = nc->GetNumModels();
  for (int index = 1; index <= count; ++index) {
    // The loop runs over positions, while the info and the comparison with the active model need
    // the model number.
    const int number = nc->GetModelNumber(index);
    const std::unique_ptr<ModelInfo> info(nc->GetModelInfo(number));
    if (!info || number < 1) continue;
    CString title = info->name;
    const bool isActive = number == active;
    // The mark is added only when there are several models to tell apart. The other models' rows
    // are grey.
    if (isActive && count > 1) title += " (active)";
    CString responses;
    responses.Format("%d", static_cast<int>(info->numYColumns));
    out += ModelRow(title, *info, responses, !isActive);
  }
  // Empty when no project was given, and the sentence is then left out.
  const CString madeFrom = BatchLevelMadeFrom(project, connected);
  if (!madeFrom.IsEmpty()) {
    CString row;
    row.Format("<tr><td class='ovtdc2' colspan='6'>Project was created using <strong>%s</strong>.</td></tr>",
               madeFrom.GetString());
    out += row;
  }
  out += FileRow(connected->GetFilePath());
  return out + "</table>";
}
