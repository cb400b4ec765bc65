#pragma once
// Answers questions from a scripted list, in order, and records everything
// it was asked and told: lets tests drive code that talks to the user.
// When the list runs out, each further question gets its default answer.
#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/usercomm/UserComm.h"

class ScriptedUserComm : public UserComm {
public:
  // One record per call, in the order the calls came.
  struct Entry {
    enum Kind { YesNo, YesNoCombined, YesYesToAllNoNoToAllCancel, YesYesToAllCancel, YesCancel, Fatal, Inform };
    Kind kind;
    CString text;     // question, combined text, or message
    CString details;  // empty where the call has none
    CString caption;
    int defaultAnswer;  // 0 for Fatal and Inform
    int answer;         // what was answered; 0 for Fatal and Inform
    ULONG messageId;    // Inform only
  };

  ScriptedUserComm() = default;
  ScriptedUserComm(std::initializer_list<int> answers) : answers(answers) {}

  void AddAnswer(int answer) { answers.push_back(answer); }
  size_t RemainingAnswers() const { return answers.size(); }
  const std::vector<Entry>& GetEntries() const { return entries; }
  // The number of questions asked (informs and fatal errors not counted).
  size_t QuestionsAsked() const;
  int HourGlassDepth() const { return hourGlass; }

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
  void HourGlassOn() override { ++hourGlass; }
  void HourGlassOff() override { --hourGlass; }

private:
  int Ask(Entry::Kind kind, const char* text, const char* details, const char* caption, int defaultAnswer);

  std::deque<int> answers;
  std::vector<Entry> entries;
  int hourGlass = 0;
};
