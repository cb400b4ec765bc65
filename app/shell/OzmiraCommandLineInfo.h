#pragma once
// The program's command-line record: the class library's record (shell
// command, file to open, server flags) plus the switches of the unattended
// runs, creating a project from a data file ("/i", "/o", "/a", "/Y", "/t",
// "/r") and opening a project ("/u", "/p", "/po", "/r"), "/hide" and the
// title of the run ("/n").
//
// On Linux a path begins with "/", so a token that begins with "/" is a
// switch only when it names one this record or the class library knows;
// any other such token is a plain token when a value is pending ("/i
// /home/u/data.csv" reads a path) or when it looks like a path (it holds
// another "/" or names an existing file), and an unknown switch otherwise.
// "-" always starts a switch.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CCommandLineInfo.h"

class OzmiraCommandLineInfo : public CCommandLineInfo {
public:
  // Which field the next plain token fills.
  enum Pending {
    PendingInputFile = 1,
    PendingOutputFile = 2,
    PendingReportFile = 3,
    PendingTemplate = 4,
    PendingProject = 5,
    PendingPredictionSet = 6,
    PendingApplicationName = 7,
    PendingNone = 8
  };

  OzmiraCommandLineInfo();
  ~OzmiraCommandLineInfo() override;

  void ParseParam(const char* param, BOOL isSwitch, BOOL isLast) override;

  // Whether the token (without its leading "/") names a switch of this
  // record or of the class library.
  static bool IsKnownSwitch(const char* name);

  // A quiet record shows nothing (the program's first look at its command
  // line, made before it knows whether it has a screen).
  void SetQuiet(bool quiet) { m_quiet = quiet; }

  // How often a switch came where a value was expected, and whether a value
  // was still pending when the command line ended.
  int GetMissingValueCount() const { return m_missingValues; }
  bool IsValueLeftPending() const { return m_valueLeftPending; }

  // Why the command line cannot run as written, "" when it can: a switch
  // that neither this record nor the class library knows, or a word that
  // fills no switch (a second file to open, or a file to open beside the
  // unattended runs "/i" and "/u", which would silently take its place).
  CString GetRefusal() const;

  CString m_inputFile;
  CString m_outputFile;
  CString m_reportFile;
  CString m_template;
  bool m_usageShown = false;
  bool m_overwrite = false;
  bool m_onlyActive = false;
  bool m_tabSeparated = false;
  bool m_hide = false;
  CString m_project;
  CString m_predictionSet;
  CString m_applicationName;
  int m_pending = PendingNone;

private:
  void ParseOwnParam(const char* param, bool isSwitch, BOOL isLast);
  void ShowMessage(const char* text) const;

  bool m_quiet = false;
  int m_missingValues = 0;
  bool m_valueLeftPending = false;
  std::vector<CString> m_unknownSwitches;
  std::vector<CString> m_strayWords;
};

// The usage text of "/?".
const char* GetCommandLineUsageText();
// The text shown for a switch where a value was expected.
const char* GetMissingCommandLineValueText();

// A plain message box without an owner window, captioned with the
// application name, with an OK button: for the texts of the command line,
// shown before any window exists.
void ShowCommandLineMessage(const char* text);
