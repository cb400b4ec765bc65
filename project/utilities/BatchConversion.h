#pragma once
// Batch names where the models work with observation positions: the batches
// of a model's workset (or of its predictions) by number and name, the
// widening of an observation selection to whole batches, the batch names of
// a set of columns, the label of a batch contribution plot, and the points
// of a batch model's maturity grid that observations fall on.
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

template <typename T>
class NCDataVector;
class ColumnIDs;
class NCPredictions;
class NCProject;
class ProjectionModel;

namespace ProjectUtilities {

// Batch k (1-based) of the observation list runs from its beginning to the
// position before the next beginning; its name is the batch identifier of
// the observation at its beginning.
class BatchConverter {
public:
  // Throws NCError "Predictions could not be calculated." when predictions
  // are asked for and the project cannot compute them.
  BatchConverter(const NCProject& project, int model, bool usePredictions);
  BatchConverter(const BatchConverter&) = delete;
  BatchConverter& operator=(const BatchConverter&) = delete;
  ~BatchConverter();

  int SizeBatches() const { return beginnings != nullptr ? beginnings->Size() : 0; }
  // Case-sensitive.
  bool HasBatch(const CString& name) const;
  // Numbers outside 1 .. SizeBatches() give an empty name.
  void FromIndexToBatch(const std::vector<int>& numbers, std::vector<CString>& names) const;
  // Unknown names are skipped; of two batches with one name the later wins.
  void FromBatchToIndex(const std::vector<CString>& names, std::vector<int>& numbers) const;

private:
  CString BatchName(int k) const;

  const NCProject* project;
  const NCIntegralVector<unsigned long, 0>* observationIDs = nullptr;
  bool usePredictions;
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings;
  const ProjectionModel* model = nullptr;
  const NCPredictions* predictions = nullptr;
};

// Widens the selected observation columns to every column of their
// batches; false (selection unchanged) outside a batch project, for an
// empty selection or columns that are not observations.
bool SelectWholeBatch(const NCProject& project, const ColumnIDs& ids, std::list<int>& selection);
// When every selected column lies in one batch: the selection becomes that
// whole batch and its name is returned; else an empty name and no change.
CString SelectAllInOneBatch(const NCProject& project, const ColumnIDs& ids, std::list<int>& selection);
// The batch names of the selected (null: all) columns, as string columns
// titled "Batches", sorted and without duplicates regardless of case; null
// for null or empty ids and for columns without batch names.
std::unique_ptr<ColumnIDs> CreateBatchStrColumnIDs(const ColumnIDs* ids, const std::list<int>* selection);

using BatchPoint = std::pair<CString, float>;
// The label of a contribution plot from the first to the second group of
// batch points, e.g. "({B1:10; B2:12} - {Avg:5:6})".
CString AddContributionBatchPoints(const NCProject& project, int model, const std::vector<BatchPoint>& first,
                                   const std::vector<BatchPoint>& second);

// The points of a batch model's maturity grid on which the observations ids
// fall, ascending and each once: the model's own observations, or with
// predictions (of the model's PLS type) the predicted ones. Empty for a
// model that is not a batch model.
std::vector<float> GetAlignedMaturity(const NCProject& project, int model, const NCIntegralVector<unsigned long, 0>& ids,
                                      const NCPredictions* predictions);
// The grid walk of GetAlignedMaturity: each identifier of ids found among
// maturityIDs takes the grid point its maturity value equals or lies
// nearest to among the two around it (the earlier of two equally near);
// values compare equal within float precision. A value beyond the grid
// adds its last point only to an otherwise empty result; missing values
// and identifiers without a value add nothing.
std::vector<float> AlignedMaturityPoints(const NCDataVector<float>& grid, bool ascending,
                                         const NCDataVector<float>& maturity,
                                         const NCIntegralVector<unsigned long, 0>& maturityIDs,
                                         const NCIntegralVector<unsigned long, 0>& ids);

}  // namespace ProjectUtilities
