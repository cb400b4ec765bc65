#pragma once
// What changed when a model's information record is stored again; the
// project passes it on to the objects that listen to the record.
class ModelChangeInfo {
public:
  enum Changed : int {
    ComponentsChanged = 0,
    HierarchicalExportChanged = 1,
    NameChanged = 2,
    CrossValidationChanged = 3,
    FinalModelChanged = 4,
    // Stored without telling anyone.
    SilentUpdate = 5
  };
};
