#pragma once
// What a dataset merge tells its listeners (message 8): which dataset
// receives the merge, where the merged data come from and whether columns
// or rows are added. A listener reads it from the sending dataset
// (NCDataSet::GetMergeRecord) while the merge is announced and until its
// post-operations have run; a listener that queues work for later keeps a
// copy.
#include "platform/classlib/CString.h"

class NCProjectBase;

struct DataSetMergeRecord {
  int dataSetNumber = 0;               // the receiving dataset's number
  CString dataSetName;                 // the receiving dataset's name
  CString sourceName;                  // name of the components or of the other dataset
  NCProjectBase* project = nullptr;    // the receiving dataset's project
  bool variablesAdded = false;         // true: columns are merged; false: rows
};
