#pragma once
// Merging the variable and observation descriptions that come with a new
// dataset into the project's lists, while the dataset is created. Every
// description is taken out of the parts: it is added to a project list or
// deleted, and the parts' vectors are left empty.
template <typename T, T Missing>
class NCIntegralVector;
class DatasetComponents;
class NCProjectBase;

class ProjectIdentifierMerge {
public:
  // Adds the parts' observations to the project's list; entry i of ids
  // (1-based, sized by the caller) gets the numeric ID of observation i. A
  // primary ID that the project already has is made unique ("A1" becomes
  // "A1_1", then "A1_2"), unless the parts say their IDs are checked.
  static void AddObservationIDs(NCProjectBase& project, DatasetComponents& parts,
                                NCIntegralVector<unsigned long, 0>& ids);

  // Merges the parts' variables into the project's list; entry i of ids gets
  // the numeric ID that the dataset's column i refers to. A variable whose
  // primary ID the project has takes the existing description; a
  // qualitative column is recoded to the existing settings (matched by name
  // ignoring case, unmatched codes missing). A variable of another kind than
  // the existing one aborts: the user is told, what the merge changed in the
  // project's list is undone and the result is false.
  static bool AddVariableIDs(NCProjectBase& project, DatasetComponents& parts,
                             NCIntegralVector<unsigned long, 0>& ids);

  // Merges the parts' batch-condition variables into the project's list and
  // stores the numeric IDs in the parts' batch list. Unlike a data column, a
  // qualitative condition adds the settings that the existing variable
  // lacks, and the batches' codes follow. A variable of another kind aborts
  // as for data columns (false after telling the user) but changes nothing.
  static bool AddBatchConditionIDs(NCProjectBase& project, DatasetComponents& parts);
};
