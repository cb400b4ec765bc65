#pragma once
// The main window's page, window and list commands: the start page, the
// report and the plots-and-spreadsheets workspace, closing child windows,
// the dataset and descriptive-statistics lists; and the text of the main
// window's title bar.
#include "platform/classlib/CString.h"
#include "platform/window/CCmdTarget.h"

class CCmdUI;
class CMainFrame;

class ViewCommands : public CCmdTarget {
public:
  enum : UINT {
    kGettingStarted = 33029,
    kStartPage = 33030,
    kReport = 33036,
    kPlotsAndSpreadsheets = 33033,
    kClosePlotsAndSpreadsheets = 33021,
    kClose = 33045,
    kCloseAll = 33046,
    kCloseAllButThis = 33107,
    kDataset = 33026,
    kDescriptiveStatistics = 33084,
  };

  explicit ViewCommands(CMainFrame& frame) : m_frame(frame) {}

  // The title bar's text: the program's title (the application name when it
  // is empty or the plain program name), then " - <file title>" of an open
  // project with a path and " (read-only)" for a read-only one.
  static CString ComposeFrameTitle(const char* applicationTitle);

protected:
  DECLARE_MESSAGE_MAP()

private:
  void OnGettingStarted();
  void OnStartPage();
  void OnReport();
  void OnClosePlotsAndSpreadsheets();
  void OnPlotsAndSpreadsheets();
  void OnClose();
  void OnCloseAll();
  void OnCloseAllButThis();
  void OnDataset();
  void OnDescriptiveStatistics();
  void OnUpdateGettingStarted(CCmdUI* ui);
  void OnUpdateReport(CCmdUI* ui);
  void OnUpdatePlotsAndSpreadsheets(CCmdUI* ui);
  void OnUpdateClosePlots(CCmdUI* ui);
  void OnUpdateClose(CCmdUI* ui);
  void OnUpdateCloseAll(CCmdUI* ui);
  void OnUpdateDataset(CCmdUI* ui);
  void OnUpdateDescriptiveStatistics(CCmdUI* ui);
  // Closes the visible result windows (plots, lists, 3D plots), all but
  // the active one when keepActive.
  void CloseResultChildren(bool keepActive);

  CMainFrame& m_frame;
};
