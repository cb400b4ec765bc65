/*
 * Turns the start-up tokens into a shell command, server flags and the names of a file and a
 * printer. ParseParam takes one token at a time, files it as a switch or a name, and lets
 * ParseLast settle the outcome after the last one. Order matters: names after the first are kept
 * only once the pt switch has been seen.
 */
#include "platform/window/CCommandLineInfo.h"

#include <sys/stat.h>

#include <cstring>

CCommandLineInfo::CCommandLineInfo() = default;
CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const char* param, BOOL isSwitch, BOOL isLast) {
  if (param == nullptr) param = "";
  if (isSwitch) ParseParamFlag(param);
  else ParseParamNotFlag(param);
  ParseLast(isLast);
}

void CCommandLineInfo::ParseParamFlag(const char* param) {
  const CString text(param);
  if (text.CompareNoCase("pt") == 0) {
    m_nShellCommand = FilePrintTo;
  } else if (text.CompareNoCase("p") == 0) {
    m_nShellCommand = FilePrint;
  } else if (text.CompareNoCase("dde") == 0) {
    m_nShellCommand = FileDDE;
  } else if (text.CompareNoCase("Register") == 0 || text.CompareNoCase("Regserver") == 0) {
    m_nShellCommand = AppRegister;
  } else if (text.CompareNoCase("Unregister") == 0 || text.CompareNoCase("Unregserver") == 0) {
    m_nShellCommand = AppUnregister;
  } else if (text.CompareNoCase("Automation") == 0) {
    m_bRunAutomated = TRUE;
  } else if (text.CompareNoCase("Embedding") == 0) {
    m_bRunEmbedded = TRUE;
  } else if (m_strToken.GetLength() > 1 && m_strToken[0] == '/') {
    // An absolute path rather than a switch: keep it whole.
    struct stat st;
    // For "/home/a.otp" param is "home/a.otp" and its inner slash marks a path; "/data" has none
    // left and must exist on disk.
    if (std::strchr(param, '/') != nullptr || ::stat(m_strToken, &st) == 0) ParseParamNotFlag(m_strToken);
  }
}

void CCommandLineInfo::ParseParamNotFlag(const char* param) {
  if (m_strFileName.IsEmpty()) m_strFileName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) m_strPrinterName = param;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty()) m_strDriverName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty()) m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL isLast) {
  if (!isLast) return;
  // A name alone means open; a command set by a switch stays.
  if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
  m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
