#pragma once
// The command-line record: what the program was asked to do at start-up
// (the shell command), the file to open and the server flags. The parser
// (CWinApp::ParseCommandLine) hands it every token in order, the token
// without a leading "/" or "-" and whether it had one; a program's record
// derives from it to take switches of its own and hands the rest on.
//
// Linux paths begin with "/": a "switch" this record does not know whose
// text holds another "/" (or names an existing file) is taken as the file
// name, whole, so that "/home/user/data.otp" opens that file.
#include "platform/classlib/CString.h"

class CCommandLineInfo {
public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

  CCommandLineInfo();
  virtual ~CCommandLineInfo();

  // param: the token without its leading "/" or "-"; isSwitch: it had one;
  // isLast: no token follows.
  virtual void ParseParam(const char* param, BOOL isSwitch, BOOL isLast);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
  // The token being parsed as it was written (set by the parser).
  CString m_strToken;

protected:
  void ParseParamFlag(const char* param);
  void ParseParamNotFlag(const char* param);
  void ParseLast(BOOL isLast);
};
