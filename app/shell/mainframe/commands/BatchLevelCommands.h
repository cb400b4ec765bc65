#pragma once
// "Create Batch Level Project" of the main window: for an observation-level
// batch project whose active model is a batch model, the dialog of the
// batch level's contents and file (its defaults without a screen, the
// choice written on standard error), then the new project made, linked to
// the phase models and opened beside the observation level as the
// document's batch level, so that the batch-level plots and "Batch
// Variable Importance" read it.
#include "platform/window/CCmdTarget.h"

class CCmdUI;
class OzmiraDoc;
struct BatchLevelRequest;

class BatchLevelCommands : public CCmdTarget {
public:
  enum : UINT { kCreateBatchLevel = 33059 };

  // What the command does once the request is chosen: the project made and
  // opened as the document's batch level, the report refreshed. False
  // after a failure that was shown.
  static bool CreateAndOpen(OzmiraDoc& document, const BatchLevelRequest& request);

protected:
  void OnCreateBatchLevel();
  void OnUpdateCreateBatchLevel(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};
