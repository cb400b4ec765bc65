#pragma once
// Prunes a bundle of dataset parts before it becomes a dataset: removes the
// rows of the batches and phases the user excluded, gives phases their new
// names (several original phases may share one, which merges them) and
// rebuilds the batch list and the phase list to match what is left.
//
// The batch and phase records of the bundle must already carry the chosen
// inclusion. Rows of one batch, and of one phase within a batch, are taken
// to lie together and in the order of the batch list.
class DatasetComponents;

class ConditionalDeleteBatchAndPhase {
public:
  // The bundle is not owned.
  explicit ConditionalDeleteBatchAndPhase(DatasetComponents* components);
  ConditionalDeleteBatchAndPhase(const ConditionalDeleteBatchAndPhase&) = default;
  ConditionalDeleteBatchAndPhase& operator=(const ConditionalDeleteBatchAndPhase&) = default;

  // The whole operation. Raises nothing; a bundle without data, observations
  // or batch import settings, or whose observation list does not match the
  // data's rows, is left as it is.
  void UpdateDataAccordingToBatchAndPhaseInfo();

private:
  bool DeleteSelectedPhasesAndBatches();
  void DeleteSelectedPhases();
  int RemoveBatch(const char* batchName, int start, int count);
  int RemovePhase(const char* batchName, const char* phaseName, int start, int count);
  void MergeAndRenamePhases();
  void RemoveDeletedBatchesAndPhasesFromBatchInfoVector();
  void ExcludeDuplicateMergedPhaseInfos();

  // Removes count rows from position first of the data and the observation
  // list alike, deleting the descriptors.
  void RemoveRows(int first, int count);
  const char* BatchIdentifier(int row) const;
  const char* PhaseIdentifier(int row) const;

  DatasetComponents* m_components;
};
