#include "utilities/usercomm/LogUserComm.h"

#include "utilities/strings/LanguageString.h"

namespace {

const char* LanguageText(unsigned id) { return LanguageString::Get(id); }

}  // namespace

const char* LogUserComm::GetDefaultString(int code) {
  switch (code) {
    case AnswerYes: return LanguageText(17087);
    case AnswerYesToAll: return LanguageText(17088);
    case AnswerNo: return LanguageText(17089);
    case AnswerNoToAll: return LanguageText(17090);
    case AnswerCancel: return LanguageText(17091);
    default: return LanguageText(17092);
  }
}

void LogUserComm::Record(const CString& text, Log::Importance level) {
  if (logging) Log::WriteMessage(nullptr, nullptr, text.GetString(), level);
  lastUserQuestion = text;
}

int LogUserComm::AskWithDetails(const char* question, const char* details, int defaultAnswer) {
  CString text("User information: ");
  text += details;
  text += "\nUser question: ";
  text += question;
  text += "\nWe answered: ";
  text += GetDefaultString(defaultAnswer);
  Record(text, Log::Information);
  return defaultAnswer;
}

int LogUserComm::AskUserYesNo(const char* question, const char* details, const char*,
                              int defaultAnswer) {
  return AskWithDetails(question, details, defaultAnswer);
}

int LogUserComm::AskUserYesNo(const char* text, const char*, int defaultAnswer) {
  CString composed("User question: ");
  composed += text;
  composed += "\nWe answered: ";
  composed += GetDefaultString(defaultAnswer);
  Record(composed, Log::Information);
  return defaultAnswer;
}

int LogUserComm::AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details, const char*,
                                                   int defaultAnswer) {
  return AskWithDetails(question, details, defaultAnswer);
}

int LogUserComm::AskUserYesYesToAllCancel(const char* question, const char* details, const char*,
                                          int defaultAnswer) {
  return AskWithDetails(question, details, defaultAnswer);
}

int LogUserComm::AskUserYesCancel(const char* question, const char* details, const char*,
                                  int defaultAnswer) {
  return AskWithDetails(question, details, defaultAnswer);
}

void LogUserComm::FatalError(const char* text, const char*) {
  lastError = text;
  if (logging) Log::WriteMessage(nullptr, nullptr, lastError.GetString(), Log::Error);
}

void LogUserComm::InformUser(const char* text, const char*, ULONG) {
  CString composed("User information: ");
  composed += text;
  Record(composed, Log::Information);
}

bool LogUserComm::SetLogFile(const char* path) { return Log::CreateInstance(path); }

bool LogUserComm::SetLogLevel(Log::Importance level) { return Log::SetLogLevel(level); }
