/*
 * Turns the maturity values of a project's batch models into sentences for the user.
 * BatchModelWarnings goes through the models and passes each batch model to AddWarnings, which
 * cuts the model's rows into batches, sorts the batches into lists of findings in one pass and
 * words the texts only afterwards, so that one text can name several batches. Nothing is changed
 * in the models, and a model whose data cannot be had adds no text.
 */
#include "app/project/BatchModelWarnings.h"

#include <cmath>
#include <memory>

#include "dataset/batch/BatchAlignment.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/batch/NCBatchModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"

namespace {

// Both NaN or infinity and the marker -99 count as no maturity, so neither can enter the
// comparisons below.
bool HasMaturity(float value) { return std::isfinite(value) && value != -99.0f; }

// "B1", "B1 and B2", "B1, B2 and B3".
CString NameList(const std::vector<CString>& names) {
  CString text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The conditional is evaluated before the +=. With three names, i = 1 adds ", " and i = 2, the
    // last, adds " and ".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// Rows and batches are counted from 1 here, as the containers are; only the lists of names count
// from 0. Texts are appended, so findings of earlier models stay.
void AddWarnings(const NCProject& project, const NCBatchModel& model, std::vector<CString>& warnings) {
  const NCIntegralVector<unsigned long, 0>* ids = model.GetObsIDs();
  const BatchImportSettings* settings = project.GetBatchImportSettings();
  const NCObservations* observations = project.GetObservations();
  if (ids == nullptr || settings == nullptr || observations == nullptr || ids->Size() == 0) return;
  // Holds the position of each batch's first row among the model's observations. The vector is
  // owned here and freed on every return.
  const std::unique_ptr<NCIntegralVector<int, -99>> starts(settings->GetBatchBeginnings(observations, ids));
  if (!starts || starts->Size() == 0) return;
  NCDataVector<float> maturity;
  try {
    maturity = model.GetBatchYVarDS();
  } catch (const NCError&) {
    // A model that cannot deliver its maturity is passed over, so that a mere warning does not
    // stop the caller.
    return;
  }
  // The shorter of the two lengths bounds the row loop, so neither the IDs nor the maturities are
  // read past their end.
  const int rows = std::min(ids->Size(), maturity.Size());
  const int batchColumn = observations->GetBatchID();
  const auto nameAt = [&](int position) {
    const ObservationInfo* info = (*observations)[(*ids)[position]];
    const char* name = info != nullptr ? info->GetUserID(batchColumn) : nullptr;
    return CString(name != nullptr ? name : "");
  };
  const BatchAligner* aligner = model.GetBatchAligner();
  // The sign lets one test serve both directions: for a falling maturity, 5 followed by 6 gives -1
  // * (6 - 5) = -1, which is below zero and so runs backwards.
  const float direction = aligner == nullptr || aligner->IsAscending() ? 1.0f : -1.0f;
  // fallingBatches: those whose maturity ends below where it began, which
  // the aligner took for a maturity that falls (when most of them do).
  std::vector<CString> shortBatches, backwardBatches, fallingBatches;
  int alignable = 0;
  for (int b = 1; b <= starts->Size(); ++b) {
    const int first = (*starts)[b];
    // A batch ends on the row before the next one starts, and the last batch ends with the rows.
    // Starts 1 and 41 with 100 rows give 1 to 40 and 41 to 100.
    const int last = std::min(rows, b < starts->Size() ? (*starts)[b + 1] - 1 : rows);
    if (first < 1 || first > last) continue;
    int present = 0;
    bool backwards = false;
    float previous = 0.0f, begin = 0.0f;
    for (int r = first; r <= last; ++r) {
      // Rows without a maturity are skipped before previous is set, so a value is compared with
      // the last one present: 1, 2, missing, 1.5 runs backwards because 1.5 is below 2.
      if (!HasMaturity(maturity[r])) continue;
      if (present > 0 && direction * (maturity[r] - previous) < 0) backwards = true;
      if (present == 0) begin = maturity[r];
      previous = maturity[r];
      ++present;
    }
    if (present < 2) shortBatches.push_back(nameAt(first));
    if (backwards) backwardBatches.push_back(nameAt(first));
    if (present >= 2) ++alignable;
    // By now begin and previous hold the first and last values present. Only these two count: 10,
    // 12, 4 is a falling batch in spite of its rise.
    if (present >= 2 && previous < begin) fallingBatches.push_back(nameAt(first));
  }
  const int number = static_cast<const ProjectionModel&>(model).GetModelNumber();
  CString text;
  if (starts->Size() == 1) {
    text.Format("The batch model M%d has one batch only (%s): control limits need at least two batches, so its "
                "control charts have no limits and judge no batch out of control.",
                number, nameAt((*starts)[1]).GetString());
    warnings.push_back(text);
  }
  if (!shortBatches.empty()) {
    const bool one = shortBatches.size() == 1;
    text.Format("%s %s of the batch model M%d %s fewer than two rows with a maturity value: %s cannot be aligned, "
                "and the control charts leave %s out.",
                one ? "Batch" : "Batches", NameList(shortBatches).GetString(), number, one ? "has" : "have",
                one ? "it" : "they", one ? "it" : "them");
    warnings.push_back(text);
  }
  // A maturity that falls is aligned as one, from its largest value down:
  // as likely a time written backwards as a measure that decreases, so it
  // is said, as a single batch whose maturity falls back is.
  if (direction < 0 && !fallingBatches.empty()) {
    // The falling batches are a subset of the alignable ones, so equal counts mean all of them
    // fall. Batches too short to align do not prevent the wording "every batch".
    const bool every = static_cast<int>(fallingBatches.size()) == alignable;
    const bool one = fallingBatches.size() == 1;
    const CString where = every ? CString("every batch")
                                : CString(one ? "batch " : "batches ") + NameList(fallingBatches);
    text.Format("The maturity of the batch model M%d runs backwards in %s: it was taken as a maturity that falls, "
                "and the batches were aligned from its largest value down to its smallest.",
                number, where.GetString());
    warnings.push_back(text);
  }
  if (!backwardBatches.empty()) {
    const bool one = backwardBatches.size() == 1;
    text.Format("The maturity of the batch model M%d runs backwards in %s %s: the values that fall back were moved "
                "just past the value before them, so that %s can be aligned.",
                number, one ? "batch" : "batches", NameList(backwardBatches).GetString(),
                one ? "the batch" : "the batches");
    warnings.push_back(text);
  }
}

}  // namespace

std::vector<CString> BatchModelWarnings(NCProject& project) {
  std::vector<CString> warnings;
  if (!project.IsBatchProject()) return warnings;
  for (int i = 1; i <= project.GetNumModels(); ++i) {
    // The loop index is a position in the project's list and must be turned into a model number
    // first.
    ProjectionModel* model = project.GetModel(project.GetModelNumber(i));
    if (model == nullptr) continue;
    if (const auto* batch = dynamic_cast<const NCBatchModel*>(model)) AddWarnings(project, *batch, warnings);
    // Gives back the use that GetModel counted. It applies to models of other kinds as well, hence
    // its place outside the cast's condition.
    model->DecrementUseCount();
  }
  return warnings;
}
