#pragma once
// The main window's prediction-set commands: importing data files as a new
// prediction set, deleting prediction sets, the list and the
// classification list of one data set, and renaming the prediction set of
// the active list. The project object keeps the data sets; the files are
// read through the tabular import and the sheet's layout detection.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CCmdTarget.h"

class CCmdUI;
class OzmiraProject;

class PredictionSetCommands : public CCmdTarget {
public:
  enum : UINT {
    kAddPredictionSet = 32921,
    kCreateNew = 32928,
    kDeletePredictionSet = 32926,
    kListFirst = 2024,
    kListLast = 2054,
    kListMenu = 33035,
    kClassificationFirst = 2074,
    kClassificationLast = 2104,
    kClassificationMenu = 33022,
    kRename = 33049,
  };

  // Steps 2-3 of the import on chosen paths (format position fileType, 0
  // to detect it): the new data set's number, or 0 when nothing was
  // imported. Errors are shown here.
  static int ImportPredictionSetFiles(OzmiraProject& project, const std::vector<CString>& paths, int fileType);
  // Step 1: the open dialog for the data files of a new prediction set,
  // started in folder (the import folder remembered last when null), with
  // the import formats. False when the user cancels; else the chosen paths
  // and the format position of the chosen filter entry.
  static bool ChoosePredictionSetFiles(const char* folder, std::vector<CString>& paths, int& filterIndex);
  // Opens the list of data set n (1 the training set).
  static void OpenDataSetList(int n);

protected:
  DECLARE_MESSAGE_MAP()

private:
  void OnAddPredictionSet();
  void OnDeletePredictionSet();
  void OnDataSetList(UINT id);
  void OnClassificationList(UINT id);
  void OnRename();
  void OnUpdateProjectOpen(CCmdUI* ui);
  void OnUpdateDelete(CCmdUI* ui);
  void OnUpdateListMenu(CCmdUI* ui);
  void OnUpdateClassification(CCmdUI* ui);
  void OnUpdateRename(CCmdUI* ui);
};
