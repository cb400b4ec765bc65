#pragma once
// Stepping a selection to the next or previous batch. Series that show one
// batch by its index move to the neighbouring batch each on its own; a
// selection without such series, along variables and scores, moves its
// selected batches (or the selected phase within them) instead. Nothing
// wraps around: the last batch stays the last, the first the first.
class SelectDataSeriesData;

namespace DataSeriesUtilities {

class SelectNextBatch {
public:
  // Throws what the project throws when a model, its predictions or a
  // dataset cannot be loaded.
  void operator()(SelectDataSeriesData* selection) const;
};

class SelectPrevBatch {
public:
  void operator()(SelectDataSeriesData* selection) const;
};

}  // namespace DataSeriesUtilities
