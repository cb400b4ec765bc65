/*
 * Holds the computed predictions by dataset position, in one list for the state's own model and
 * one per other model. Store and Find choose the list by the same rule and take indexes from 1,
 * while the vectors count from 0. The active marks cover the own list only, with the workset kept
 * apart as index 0.
 */
#include "app/project/OzmiraPredictions.h"

#include <algorithm>

#include "model/predictions/NCPredictions.h"
#include "project/core/NCProject.h"

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// A negative count becomes 0; converted to the vector's unsigned size it would ask for a huge
// list.
OzmiraPredictions::OzmiraPredictions(int count, int model) : sources_(std::max(count, 0)), modelNumber_(model) {}

OzmiraPredictions::~OzmiraPredictions() {
  // The holders go first (each drops its use of its predictions), then the
  // sources of other models.
  sources_.clear();
  otherModels_.clear();
}

OzmiraPredictions::SourcePtr OzmiraPredictions::Store(NCPredictions* predictions, NCProject* project, int index,
                                                      int model) {
  // The pointer takes over the caller's use even when the index is refused.
  const PredictionSetSource::PredictionsPtr held(predictions);
  if (index < 1) return nullptr;
  const int datasetNumber = project ? project->GetDataSetNumber(index) : -1;
  // A new source starts inactive, so SetActive has to follow Store for it to show in GetActive.
  auto source = std::make_shared<PredictionSetSource>(held, project, datasetNumber);
  std::vector<SourcePtr>* list = &sources_;
  if (model != 0 && model != modelNumber_) {
    auto found = otherModels_.find(model);
    if (found == otherModels_.end()) found = otherModels_.emplace(model, std::vector<SourcePtr>(sources_.size())).first;
    list = &found->second;
  }
  // Storing at index 4 in a list of 2 leaves position 3 empty, which Find reports as null.
  if (static_cast<int>(list->size()) < index) list->resize(index);
  (*list)[index - 1] = source;
  return source;
}

// The pointer is borrowed: it lasts only as long as some SourcePtr holds the source.
PredictionSetSource* OzmiraPredictions::Find(int index, int model) const {
  const std::vector<SourcePtr>* list = &sources_;
  if (model != 0 && model != modelNumber_) {
    const auto found = otherModels_.find(model);
    if (found == otherModels_.end()) return nullptr;
    list = &found->second;
  }
  if (index < 1 || static_cast<int>(list->size()) < index) return nullptr;
  return (*list)[index - 1].get();
}

std::vector<int> OzmiraPredictions::GetActive() const {
  std::vector<int> active;
  if (worksetActive_) active.push_back(0);
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i] && sources_[i]->active) active.push_back(static_cast<int>(i) + 1);
  return active;
}

void OzmiraPredictions::SetActive(const std::vector<int>& indexes) {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i]) sources_[i]->active = Contains(indexes, static_cast<int>(i) + 1);
  // An empty list turns the workset on, so GetActive then returns just 0.
  worksetActive_ = indexes.empty() || Contains(indexes, 0);
}

// After removing index 2 of three, the old third source answers to index 2, so indexes kept by
// callers are out of date.
void OzmiraPredictions::Remove(const std::vector<int>& indexes) {
  std::vector<SourcePtr> kept;
  for (size_t i = 0; i < sources_.size(); ++i)
    if (i == 0 || !Contains(indexes, static_cast<int>(i) + 1)) kept.push_back(sources_[i]);
  sources_.swap(kept);
  // Other models' lists are numbered the old way; they are computed again.
  otherModels_.clear();
}
