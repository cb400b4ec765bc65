#pragma once
// Answers every question with its default and, when logging is on, writes
// the question, its answer and any message to the process-wide log.
#include "platform/classlib/CString.h"
#include "utilities/log/Log.h"
#include "utilities/usercomm/UserComm.h"

class LogUserComm : public UserComm {
public:
  LogUserComm() = default;
  LogUserComm(const LogUserComm&) = default;
  LogUserComm& operator=(const LogUserComm&) = default;

  int AskUserYesNo(const char* question, const char* details, const char* caption,
                   int defaultAnswer) override;
  int AskUserYesNo(const char* text, const char* caption, int defaultAnswer) override;
  int AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details, const char* caption,
                                        int defaultAnswer) override;
  int AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                               int defaultAnswer) override;
  int AskUserYesCancel(const char* question, const char* details, const char* caption,
                       int defaultAnswer) override;
  void FatalError(const char* text, const char* caption) override;
  void InformUser(const char* text, const char* caption, ULONG messageId) override;

  const char* GetLastError() const { return lastError.GetString(); }
  const char* GetLastUserQuestion() const { return lastUserQuestion.GetString(); }
  void SetLogging(bool on) { logging = on; }
  bool GetLogging() const { return logging; }

  // Creates the process-wide log on path (the log decides whether it can).
  bool SetLogFile(const char* path);
  bool SetLogLevel(Log::Importance level);

protected:
  // The text that names an answer code ("Unknown Default" for any other).
  static const char* GetDefaultString(int code);

private:
  int AskWithDetails(const char* question, const char* details, int defaultAnswer);
  void Record(const CString& text, Log::Importance level);

  CString lastError;
  CString lastUserQuestion;
  bool logging = false;
};
