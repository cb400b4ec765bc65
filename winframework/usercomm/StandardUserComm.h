#pragma once
// User communication on screen: StandardUserComm shows every question and
// message; MuteInformUserComm asks the same way but collects information
// messages into a text; MemoryUserComm installs itself for a batch
// operation, remembers "to all" answers and hands the messages it
// collected to the previous user communication when it ends.
//
// Messages with an id can be suppressed by the user: the current user's key
// "<registry base key>\UserCommInformUser" keeps one DWORD per id ("%u"),
// 0 meaning "do not show again".
#include "platform/classlib/CString.h"
#include "utilities/usercomm/UserComm.h"

class StandardUserComm : public UserComm {
public:
  StandardUserComm() = default;
  StandardUserComm(const StandardUserComm&) = default;
  StandardUserComm& operator=(const StandardUserComm&) = default;

  int AskUserYesNo(const char* question, const char* details, const char* caption, int defaultAnswer) override;
  int AskUserYesNo(const char* text, const char* caption, int defaultAnswer) override;
  int AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details, const char* caption,
                                        int defaultAnswer) override;
  int AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                               int defaultAnswer) override;
  int AskUserYesCancel(const char* question, const char* details, const char* caption, int defaultAnswer) override;
  void FatalError(const char* text, const char* caption) override;
  void InformUser(const char* text, const char* caption, ULONG messageId) override;
  void HourGlassOn() override;
  void HourGlassOff() override;

  int GetUsage() const { return m_usage; }
  void ResetUsage() { m_usage = 0; }

  // 1 + the line feeds from the second character on; 0 for null.
  static int LineCount(const char* text);
  // Whether the message of id was suppressed (its stored value is 0), and
  // suppressing it.
  static bool IsSuppressed(ULONG messageId);
  static void Suppress(ULONG messageId);
  // The progress window is hidden while a box or dialog is on screen and
  // shown again afterwards; the progress display installs how (null:
  // nothing to hide).
  using ProgressVisibility = void (*)(bool show);
  static void SetProgressVisibility(ProgressVisibility hook);
  // Likewise the program's wait notice over the main window (null: none),
  // which would otherwise lie over the box's text.
  static void SetWaitNoticeVisibility(ProgressVisibility hook);

protected:
  int AskWithButtons(const char* question, const char* details, const char* caption, int defaultAnswer,
                     bool yesToAll, bool no, bool noToAll, bool cancel);
  int m_usage = 0;
};

class MuteInformUserComm : public StandardUserComm {
public:
  MuteInformUserComm() = default;
  MuteInformUserComm(const MuteInformUserComm&) = default;
  MuteInformUserComm& operator=(const MuteInformUserComm&) = default;

  void InformUser(const char* text, const char* caption, ULONG messageId) override;
  virtual CString GetInformUserMessages() const { return m_messages; }

  void SetHeader(const char* header) {
    m_header = header ? header : "";
    m_headerAdded = false;
  }
  void SetPrefix(const char* prefix) { m_prefix = prefix ? prefix : ""; }
  void AddString(const char* text) { m_messages += text ? text : ""; }
  void Empty() { m_messages.Empty(); }

protected:
  CString m_header;
  CString m_messages;
  CString m_prefix;
  bool m_headerAdded = false;
};

class MemoryUserComm : public MuteInformUserComm {
public:
  MemoryUserComm();
  ~MemoryUserComm() override;
  MemoryUserComm(const MemoryUserComm&) = delete;
  MemoryUserComm& operator=(const MemoryUserComm&) = delete;

  int AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details, const char* caption,
                                        int defaultAnswer) override;
  int AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                               int defaultAnswer) override;
  int AskUserYesCancel(const char* question, const char* details, const char* caption, int defaultAnswer) override;
  CString GetInformUserMessages() const override { return CString(); }
  int GetLastAnsver() const { return m_lastAnswer; }

private:
  int Remembered();
  int m_lastAnswer = -1;
  UserComm* m_previous = nullptr;
};
