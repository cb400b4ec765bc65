#pragma once
// Local centring of imported values: the reference level of each variable
// per batch (and phase) is subtracted before a new dataset enters the
// project. The import's table (LocalCenteringInfo) gives the levels by batch
// name, phase name and variable primary ID; the averaged levels of the
// primary dataset (AVGLocalCenteringInfo, by phase and variable ID) serve
// batches that a later table does not cover. The project keeps those
// averages in its local-centring stream number 1.
class AVGLocalCenteringInfo;
class DatasetComponents;
class OvStreamSource;

class ImportLocalCentering {
public:
  // Subtracts the levels from the components' values. For a secondary
  // dataset storedAverages are the project's averages (may be null); a
  // primary dataset whose table is keyed by the batch column gets averages
  // built from its table. Returns the averages in play (a new object owned
  // by the caller) or null when there is neither a table nor averages, in
  // which case nothing changes. The values are centred on a copy that
  // replaces the components' values only when every cell is done: on an
  // exception the values are as imported.
  static AVGLocalCenteringInfo* Subtract(DatasetComponents& components, const AVGLocalCenteringInfo* storedAverages,
                                         bool secondary);

  // Writes averages to the local-centring stream number 1, or deletes that
  // stream for null; false when the stream cannot be written.
  static bool Save(const OvStreamSource& source, const AVGLocalCenteringInfo* averages, int projectVersion);
  // The averages of local-centring stream number n (owned by the caller);
  // null when the stream is missing or cannot be read.
  static AVGLocalCenteringInfo* Load(const OvStreamSource& source, int number, int projectVersion);
};
