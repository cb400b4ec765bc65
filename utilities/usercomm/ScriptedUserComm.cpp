#include "utilities/usercomm/ScriptedUserComm.h"

size_t ScriptedUserComm::QuestionsAsked() const {
  size_t count = 0;
  for (const Entry& entry : entries)
    if (entry.kind != Entry::Fatal && entry.kind != Entry::Inform) ++count;
  return count;
}

int ScriptedUserComm::Ask(Entry::Kind kind, const char* text, const char* details, const char* caption,
                          int defaultAnswer) {
  int answer = defaultAnswer;
  if (!answers.empty()) {
    answer = answers.front();
    answers.pop_front();
  }
  entries.push_back(Entry{kind, CString(text), CString(details), CString(caption), defaultAnswer, answer, 0});
  return answer;
}

int ScriptedUserComm::AskUserYesNo(const char* question, const char* details, const char* caption,
                                   int defaultAnswer) {
  return Ask(Entry::YesNo, question, details, caption, defaultAnswer);
}

int ScriptedUserComm::AskUserYesNo(const char* text, const char* caption, int defaultAnswer) {
  return Ask(Entry::YesNoCombined, text, nullptr, caption, defaultAnswer);
}

int ScriptedUserComm::AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details,
                                                        const char* caption, int defaultAnswer) {
  return Ask(Entry::YesYesToAllNoNoToAllCancel, question, details, caption, defaultAnswer);
}

int ScriptedUserComm::AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                                               int defaultAnswer) {
  return Ask(Entry::YesYesToAllCancel, question, details, caption, defaultAnswer);
}

int ScriptedUserComm::AskUserYesCancel(const char* question, const char* details, const char* caption,
                                       int defaultAnswer) {
  return Ask(Entry::YesCancel, question, details, caption, defaultAnswer);
}

void ScriptedUserComm::FatalError(const char* text, const char* caption) {
  entries.push_back(Entry{Entry::Fatal, CString(text), CString(), CString(caption), 0, 0, 0});
}

void ScriptedUserComm::InformUser(const char* text, const char* caption, ULONG messageId) {
  entries.push_back(Entry{Entry::Inform, CString(text), CString(), CString(caption), 0, 0, messageId});
}
