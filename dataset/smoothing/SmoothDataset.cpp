// Smoothing that writes into datasets: the phase-by-phase smoothing of one
// variable and the derived variables made from it (smoothed copy, relative
// form, relative time), with their bookkeeping in the batch settings.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "dataset/smoothing/Smooth.h"
#include "dataset/smoothing/SmoothSupport.h"
#include "numeric/containers/MissingValue.h"
#include "utilities/OvPointer.h"
#include "utilities/strings/OvString.h"

namespace {

const char* PrimaryID(const NCVariables* variables, unsigned long id) {
  // An absent list or variable gives an empty string instead of null, so callers can compare the
  // result directly.
  const VariableInfo* info = variables != nullptr ? (*variables)[id] : nullptr;
  return info != nullptr ? info->GetUserID(1) : "";
}

// +1 or -1 per phase from the first stretch of each phase of a smoothed
// reference column; stretches with fewer than two known values give none.
std::map<int, int> DirectionsFromReference(const NCDataVector<float>& values,
                                           const NCIntegralVector<int, -99>* phaseStarts,
                                           const NCIntegralVector<int, -99>* phaseOfObservation, int phases) {
  std::map<int, int> directions;
  const int n = values.Size();
  const std::vector<int> starts = Smooth::support::SegmentStarts(phaseStarts, n);
  // A phase count below 1 is taken as one phase, and the loop ends as soon as that many directions
  // are found.
  const std::size_t wanted = static_cast<std::size_t>(std::max(phases, 1));
  for (std::size_t s = 0; s < starts.size() && directions.size() < wanted; ++s) {
    const int from = starts[s];
    const int to = s + 1 < starts.size() ? starts[s + 1] - 1 : n;
    // Without phase numbers the first segment alone is used, as phase 1. With them, a segment
    // takes the number of its first observation, and segments starting past the end of the numbers
    // are passed over.
    int phase = 1;
    if (phaseOfObservation != nullptr) {
      if (from > phaseOfObservation->Size()) continue;
      phase = (*phaseOfObservation)[from];
    } else if (s > 0) {
      break;
    }
    // The first usable stretch settles a phase. A stretch skipped below for want of two known
    // values leaves no entry, so a later stretch of the same phase can still decide.
    if (directions.count(phase) != 0) continue;
    int first = 0, last = 0;
    for (int p = from; p <= to; ++p)
      if (!IsNCMisVal(values[p])) {
        if (first == 0) first = p;
        last = p;
      }
    if (first == 0 || first == last) continue;
    // Known ends 2 and 9 give +1; equal ends count as falling.
    directions[phase] = values[last] > values[first] ? 1 : -1;
  }
  return directions;
}

// Appends one variable named name and sets its column; the new ID when the
// dataset took both the column and its values, else the no-ID value.
unsigned long AddColumn(NCDataSet* dataSet, const CString& name, const NCDataVector<float>& values) {
  const int before = dataSet->SizeVariables();
  dataSet->AddVariables(1, name.GetString(), true, false);
  const int column = dataSet->SizeVariables();
  // The column count shows whether the variable was added: exactly one more means the new column
  // is the last one, which is what the index below relies on.
  if (column != before + 1) return NCNoUniqueID;
  // The dataset is handed one value per observation, so rows beyond the end of values stay missing
  // and surplus values are dropped.
  std::vector<float> data(static_cast<std::size_t>(dataSet->SizeObservations()), NCMisVal<float>);
  for (std::size_t r = 0; r < data.size() && static_cast<int>(r) < values.Size(); ++r)
    data[r] = values[static_cast<int>(r) + 1];
  if (!dataSet->SetColValues(data.data(), column)) return NCNoUniqueID;
  return (*dataSet->GetVarIDs())[column];
}

}  // namespace

namespace Smooth {

NCDataVector<float> SmoothVariableByPhase(const NCDataVector<float>& values, int phases,
                                          const NCIntegralVector<int, -99>* phaseOfObservation,
                                          const NCIntegralVector<int, -99>* batchStarts,
                                          const NCIntegralVector<int, -99>* phaseStarts,
                                          BatchImportSettings* settings, const NCVariables* variables,
                                          unsigned long variableID, NCDataVector<float>* relative,
                                          const std::map<int, int>* directions) {
  const int n = values.Size();
  NCDataVector<float> smoothed(n);
  if (relative != nullptr) *relative = NCDataVector<float>(n);
  // A time variable keeps a window of 1 further down, so SmoothSegment fills its gaps and enforces
  // the step but fits nothing.
  const bool isTime = Smooth::support::IsTimeName(PrimaryID(variables, variableID));

  // At least one pass is made, so data without a phase count are handled as phase 1.
  for (int phase = 1; phase <= std::max(phases, 1); ++phase) {
    const std::vector<std::pair<int, int>> segments =
        CollectPhaseSegments(n, phaseOfObservation, batchStarts, phaseStarts, phase);
    // A phase that occurs in no batch writes nothing to either result and leaves the settings
    // alone.
    if (segments.empty()) continue;
    double length = 0.0;
    // Both ends belong to the stretch, hence the + 1: (1, 10) and (21, 34) count 10 and 14, a mean
    // of 12.
    for (const auto& [from, to] : segments) length += to - from + 1;
    length /= static_cast<double>(segments.size());

    // The settings remember the length a phase had the first time it was
    // smoothed, so that later variables and datasets get the same window.
    if (settings != nullptr) {
      BatchImportSettings::PhaseList* list = settings->GetDefaultClassInfoVector(false);
      if (list != nullptr) {
        if (static_cast<std::size_t>(phase) <= list->size() && (*list)[phase - 1].Get() != nullptr) {
          ClassInfo* info = (*list)[phase - 1].Get();
          // A remembered length below 1 counts as not set yet. Once set, it replaces the mean of
          // this call, so the window no longer depends on the stretches at hand.
          if (info->GetAverageLength() < 1)
            info->SetAverageLength(static_cast<int>(length));
          else
            length = info->GetAverageLength();
        }
      } else if (settings->GetPhaseID() <= 0) {
        // With no list in the settings, one with a single entry is built to hold the length just
        // computed.
        BatchImportSettings::PhaseList fresh(1, OvPointer<ClassInfo>(new ClassInfo(nullptr)));
        fresh[0]->SetAverageLength(static_cast<int>(length));
        settings->SetDefaultClassInfoVector(&fresh);
      }
    }

    int window = 1;
    bool quadratic = false;
    if (!isTime) {
      if (length > 30.0) {
        // The window is made odd so that it has a middle position: length 100 gives 10.49999, cut
        // to 10, then raised to 11.
        window = static_cast<int>(std::sqrt(length) + 0.49999);
        if (window % 2 == 0) ++window;
        quadratic = true;
      } else if (length >= 5.0) {
        window = 5;
      } else {
        window = static_cast<int>(length);
      }
    }

    float start = 0.0f, stop = 0.0f;
    // If no stretch holds two known values both ends stay 0, and SmoothSegment then treats the
    // stretches as rising.
    GetMedianEndValues(segments, values, start, stop);
    if (directions != nullptr) {
      // The ends tell SmoothSegment the direction and a fallback slope, so swapping them is enough
      // to turn it round. With a recorded direction of -1, start 2 and stop 8 become 8 and 2; ends
      // that already agree are left alone.
      const auto known = directions->find(phase);
      if (known != directions->end() &&
          ((known->second == -1 && stop >= start) || (known->second == 1 && stop <= start)))
        std::swap(start, stop);
    }

    // One matrix serves all stretches of the phase; SmoothSegment builds its own for a stretch
    // shorter than the window.
    const NCDataMatrix<float> hat = GetHatMatrix(std::max(window, 1), quadratic);
    for (const auto& [from, to] : segments) {
      const int count = to - from + 1;
      // SmoothSegment changes its input, so each stretch is copied into a buffer whose slot 0 is
      // unused, and values stays as it was.
      std::vector<float> y(static_cast<std::size_t>(count) + 1, 0.0f);
      for (int k = 1; k <= count; ++k) y[k] = values[from + k - 1];
      const std::vector<float> r = SmoothSegment(y, count, start, stop, hat);
      for (int k = 1; k <= count; ++k) smoothed(from + k - 1, r[k]);
      if (relative == nullptr) continue;
      // Leading gaps stay missing, so the relative values start at the
      // first smoothed value the stretch has.
      int base = 0;
      for (int k = 1; k <= count && base == 0; ++k)
        if (!IsNCMisVal(r[k])) base = k;
      // Smoothed values missing, 5, 7, 8 have base = 2 and give missing, 0, 2, 3. If the stretch
      // has no smoothed value, base stays 0 and the whole stretch is set to missing.
      for (int k = 1; k <= count; ++k) {
        const bool known = base != 0 && !IsNCMisVal(r[k]);
        (*relative)(from + k - 1,
                    known ? NCFiniteOrMisVal<float>(static_cast<double>(r[k]) - r[base]) : NCMisVal<float>);
      }
    }
  }
  return smoothed;
}

int CreateAndInsertSmoothedYs(NCDataSet* dataSet, BatchImportSettings* settings, unsigned long responseID,
                              std::vector<CString>* createdNames) {
  if (dataSet == nullptr || settings == nullptr || dataSet->GetProject() == nullptr) return 0;
  NCProjectBase* project = dataSet->GetProject();
  NCVariables* variables = project->GetVariables();
  const NCObservations* observations = project->GetObservations();
  const NCIntegralVector<unsigned long, 0>* obsIDs = dataSet->GetObsIDs();

  int phases = 0;
  // The vectors returned by the settings are owned here and freed on every return path. Phase
  // numbers may be absent, in which case the smoothing works without them, but phase and batch
  // starts are required.
  const std::unique_ptr<NCIntegralVector<int, -99>> obsPhases(settings->GetObsPhases(phases, observations, *obsIDs));
  const std::unique_ptr<NCIntegralVector<int, -99>> phaseStarts(settings->GetPhaseBeginnings(observations, obsIDs));
  const std::unique_ptr<NCIntegralVector<int, -99>> batchStarts(settings->GetBatchBeginnings(observations, obsIDs));
  if (!phaseStarts || !batchStarts) return 0;

  // A later dataset follows the directions the first dataset's smoothing
  // took, so that both describe the batches alike.
  // A dataset handed out by the project holds one use count for the caller.
  OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>> reference;
  std::unique_ptr<NCIntegralVector<int, -99>> refPhaseStarts, refObsPhases;
  int refPhases = 0;
  // The first dataset has nothing to follow and takes its directions from its own median ends.
  if (dataSet->GetNumber() > 1) {
    reference.Reset(project->GetDataSet(1));
    if (reference.Get() == nullptr) return 0;
    refPhaseStarts.reset(settings->GetPhaseBeginnings(observations, reference->GetObsIDs()));
    refObsPhases.reset(settings->GetObsPhases(refPhases, observations, *reference->GetObsIDs()));
  }

  const bool single = responseID != NCNoUniqueID;
  // The IDs are taken before any column is added, so the loop covers the variables present at the
  // start and not the ones it creates.
  const NCIntegralVector<unsigned long, 0> candidates(*dataSet->GetVarIDs());
  if (single && candidates.Find(responseID, Unsorted, 1, -1) < 1) return 0;

  int smoothedCount = 0, relativeCount = 0;
  for (int c = 1; c <= candidates.Size(); ++c) {
    const unsigned long id = candidates[c];
    if (single && id != responseID) continue;
    const VariableInfo* info = (*variables)[id];
    if (info == nullptr || !info->IsY()) continue;
    const CString primary(info->GetUserID(1));
    // Names beginning with "$" mark derived variables, so a second call does not derive new
    // variables from the results of the first.
    if (primary == BatchInfo::GetGeneratedTimeVariableName() || primary.Left(1) == "$") continue;

    std::map<int, int> directions;
    bool haveDirections = false;
    if (reference.Get() != nullptr) {
      // The settings link a variable to its smoothed copy. If there is none, or the first dataset
      // has no such column, haveDirections stays false and the median ends alone set the
      // direction.
      const unsigned long made = settings->GetSmoothed(id);
      const int refColumn = made != NCNoUniqueID ? reference->GetVarIDs()->Find(made, Unsorted, 1, -1) : -1;
      if (refColumn >= 1) {
        directions = DirectionsFromReference(reference->GetData()->GetColumn(refColumn), refPhaseStarts.get(),
                                             refObsPhases.get(), refPhases);
        haveDirections = true;
      }
    }

    const int column = dataSet->GetVarIDs()->Find(id, Unsorted, 1, -1);
    if (column < 1) continue;
    const NCDataVector<float> values = dataSet->GetData()->GetColumn(column);
    NCDataVector<float> relative;
    const NCDataVector<float> smoothed =
        SmoothVariableByPhase(values, phases, obsPhases.get(), batchStarts.get(), phaseStarts.get(), settings,
                              variables, id, &relative, haveDirections ? &directions : nullptr);

    dataSet->ReserveVars(dataSet->SizeVariables() + (single ? 2 : 3));
    // The form of the name matters: GetVariableTreatment recognises the bracketed part and
    // RemoveSmoothedVars the "$name [" in front. For a variable Temp this gives "$Temp
    // [smoothed]".
    const CString smoothedName = OvString::Format("$%s [smoothed]", primary.GetString());
    const unsigned long smoothedID = AddColumn(dataSet, smoothedName, smoothed);
    const bool smoothedTaken = smoothedID != NCNoUniqueID;
    if (smoothedTaken) {
      settings->IncludeNewVar(smoothedID, id, variables, true, false, false);
      // The name is looked up again by the new ID, so the list shows what the variable is
      // registered under.
      if (createdNames != nullptr) createdNames->push_back(PrimaryID(variables, smoothedID));
      ++smoothedCount;
    }

    // The name depends on whether the smoothed column was taken: "$Temp [Rel.smoothed]" beside a
    // smoothed copy, "$Temp [Relative]" when it stands alone. GetVariableTreatment reports these
    // as 4 and 3.
    const CString relativeName =
        OvString::Format(smoothedTaken ? "$%s [Rel.smoothed]" : "$%s [Relative]", primary.GetString());
    const unsigned long relativeID = AddColumn(dataSet, relativeName, relative);
    if (relativeID != NCNoUniqueID) {
      // The fourth argument is the opposite of smoothedTaken, so the settings learn whether a
      // smoothed copy was recorded for this variable just before.
      settings->IncludeNewVar(relativeID, id, variables, !smoothedTaken, true, false);
      if (createdNames != nullptr) createdNames->push_back(PrimaryID(variables, relativeID));
      ++relativeCount;
    }
  }
  if (smoothedCount > 0 && relativeCount > 0) return 2;
  return relativeCount > 0 ? 1 : 0;
}

bool CreateAndInsert_DollarTime(NCDataSet* dataSet, BatchImportSettings* settings) {
  if (dataSet == nullptr || settings == nullptr || dataSet->GetProject() == nullptr) return false;
  NCProjectBase* project = dataSet->GetProject();
  NCVariables* variables = project->GetVariables();
  const int n = dataSet->SizeObservations();
  const std::unique_ptr<NCIntegralVector<int, -99>> phaseStarts(
      settings->GetPhaseBeginnings(project->GetObservations(), dataSet->GetObsIDs()));
  if (!phaseStarts) return false;

  // Every position starts as missing, but SegmentStarts covers 1 to n without a break, so the loop
  // below overwrites them all.
  NCIntegralVector<int, -99> time(n, -99);
  const std::vector<int> starts = Smooth::support::SegmentStarts(phaseStarts.get(), n);
  for (std::size_t s = 0; s < starts.size(); ++s) {
    const int to = s + 1 < starts.size() ? starts[s + 1] - 1 : n;
    // The count restarts at each phase start: starts 1 and 5 with n = 7 give 0, 1, 2, 3, 0, 1, 2.
    for (int p = starts[s]; p <= to; ++p) time(p) = p - starts[s];
  }

  const char* timeName = BatchInfo::GetGeneratedTimeVariableName();
  int column = 0;
  const NCIntegralVector<unsigned long, 0>& ids = *dataSet->GetVarIDs();
  // An existing time column is reused and its values replaced, so repeated calls do not add a
  // second one. The comparison is exact, including case.
  for (int c = 1; c <= ids.Size() && column == 0; ++c)
    if (std::strcmp(PrimaryID(variables, ids[c]), timeName) == 0) column = c;
  if (column == 0) {
    const int before = dataSet->SizeVariables();
    dataSet->AddVariables(1, timeName, true, false);
    if (dataSet->SizeVariables() != before + 1) return false;
    column = dataSet->SizeVariables();
    // The recipe is set just for a newly added variable; a reused one keeps the recipe it has.
    if (VariableInfo* added = (*variables)[(*dataSet->GetVarIDs())[column]]) added->SetRecipe("IndexByPhase(0)");
  }
  const unsigned long id = (*dataSet->GetVarIDs())[column];
  VariableInfo* info = (*variables)[id];
  if (info == nullptr || !dataSet->SetColValues(time, column)) return false;
  settings->IncludeNewVar(id, NCNoUniqueID, variables, false, false, true);

  // The relative time serves as Y of the phases no included Y covers.
  info->SetIncluded(false);
  // The time variable was switched off just above so that it is not counted itself when the
  // included Y variables are collected.
  std::set<int> covered;
  if (variables->IncludedYExsists(covered)) {
    // A 0 in the set is taken as covering every phase, so the time variable then stays excluded.
    if (covered.count(0) == 0) {
      const int classes = static_cast<int>(project->GetClassNames().size());
      // With three classes and covered = {1}, missing becomes {2, 3} and the time variable is
      // included for those two.
      std::set<int> missing;
      for (int k = 1; k <= classes; ++k)
        if (covered.count(k) == 0) missing.insert(k);
      if (!missing.empty()) {
        info->SetIncluded(true);
        // When none of the classes is covered, an empty set is passed instead of a list of them
        // all.
        info->SetClasses(static_cast<int>(missing.size()) == classes ? std::set<int>() : missing);
      }
    }
  } else {
    // With no included Y at all, the time variable is switched on without touching its classes.
    info->SetIncluded(true);
  }
  return true;
}

NCIntegralVector<unsigned long, 0> RemoveSmoothedVars(NCDataSet* dataSet, const VariableInfo* variable,
                                                      BatchImportSettings* settings, bool ask) {
  NCIntegralVector<unsigned long, 0> removed;
  if (dataSet == nullptr || variable == nullptr || dataSet->GetProject() == nullptr) return removed;
  NCVariables* variables = dataSet->GetProject()->GetVariables();
  // The space and bracket belong to the prefix, so removing what was derived from Temp finds
  // "$Temp [smoothed]" but not "$Temp2 [smoothed]".
  const CString prefix = CString("$") + variable->GetUserID(1) + " [";
  const std::size_t prefixLength = std::strlen(prefix.GetString());

  // Positions and IDs are gathered side by side: the removal works on positions and may change
  // that vector, while the IDs are still needed afterwards for the settings and the result.
  NCIntegralVector<int, -99> positions;
  NCIntegralVector<unsigned long, 0> derived;
  const NCIntegralVector<unsigned long, 0>& ids = *dataSet->GetVarIDs();
  for (int c = 1; c <= ids.Size(); ++c)
    if (std::strncmp(PrimaryID(variables, ids[c]), prefix.GetString(), prefixLength) == 0) {
      positions.push_back(c);
      derived.push_back(ids[c]);
    }
  // Nothing matched, so RemoveVariable is not called and no question can arise from it.
  if (positions.Size() == 0) return removed;
  dataSet->RemoveVariable(&positions, ask, false);
  if (positions.Size() == 0) return removed;  // declined or vetoed
  // The settings are updated after the removal has gone through, so a declined removal leaves
  // their records as they were.
  for (int k = 1; k <= derived.Size(); ++k) {
    if (settings != nullptr) settings->ExcludeVar(derived[k], variables);
    removed.push_back(derived[k]);
  }
  return removed;
}

}  // namespace Smooth
