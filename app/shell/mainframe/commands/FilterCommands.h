#pragma once
// The spectral filter commands of the main window and the presentation
// commands beside them. A filter is never applied in place: each command
// decides from the open project and the files beside it whether to open an
// existing filtered project or to make one from the raw-data project, asks
// the filter's settings where it has any, and makes the filtered project.
// The main frame asks this target before its own message map.
#include "platform/classlib/CString.h"
#include "platform/window/CCmdTarget.h"

class CCmdUI;

class FilterCommands : public CCmdTarget {
public:
  enum : UINT {
    kChained = 32825,
    kDerivatives = 32827,
    kEWMA = 32828,
    kMSC = 32829,
    kUnfiltered = 32830,
    kRedo = 32831,
    kRowCenter = 32832,
    kSavitzkyGolay = 32833,
    kSNV = 32834,
  };

  static FilterCommands& Instance();

  // Whether a filter of kind may be made: true with the raw-data project's
  // path, after the questions about existing files; false when it was
  // opened instead, declined or the raw data are missing.
  static bool PrepareFilteredProject(int kind, CString& rawPath);
  // The command of a filter kind (kFilterSNV ...), 0 for none.
  static UINT CommandOfKind(int kind);

protected:
  void OnSNV();
  void OnMSC();
  void OnRowCenter();
  void OnDerivatives();
  void OnSavitzkyGolay();
  void OnEWMA();
  void OnChained();
  void OnUnfiltered();
  void OnRedo();
  void OnUpdateRedo(CCmdUI* ui);
  void OnSendActivePlot();
  void OnSendAllPlots();
  void OnHeaderAsTitle();
  void OnUpdatePresentation(CCmdUI* ui);
  void OnUpdateHeaderAsTitle(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

private:
  void RunPlainFilter(int kind);
  void RunFilterWithSettings(int kind);
};
