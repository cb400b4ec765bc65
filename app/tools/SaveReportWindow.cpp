// Saves a page as the report window's "Save report as..." saves it, the
// file dialog's answer given on the command line and no screen used:
//
//   ozsavereportwindow PAGE TARGET
//
// opens PAGE in a report view and saves it to TARGET (".mht" or ".mhtml":
// a web archive; else a page with its pictures beside it). The tests run it
// with the kill-point library preloaded, to stop, fail and kill the
// window's save at each of its file-system changes. Exit status 0 when the
// report was saved, 1 otherwise (the messages on stderr).
#include <cstdio>

#include "app/report/ReportView.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ozsavereportwindow PAGE TARGET\n");
    return 2;
  }
  ui::test::Driver driver;
  CWnd frame;
  ReportView view;
  if (!frame.Create(nullptr, "report frame", 0, CRect(0, 0, 400, 300), nullptr, 0) ||
      !view.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1)) {
    std::fprintf(stderr, "The report window could not be made.\n");
    return 1;
  }
  view.SetCommandTarget(&frame);
  view.Open(argv[1], false);
  return view.SaveReportAs(argv[2]) ? 0 : 1;
}
