#pragma once
// How any layer tells the user something or asks a question. Each thread has
// its own current object; which implementation it is decides whether a
// question is shown on screen, answered silently with its default, or
// written to the log.
#include <functional>

#include "platform/classlib/WinTypes.h"

class UserComm {
public:
  // Answer codes. A silent implementation returns the default answer it is
  // given, whatever its value.
  enum Answer { AnswerYes = 1, AnswerYesToAll = 2, AnswerNo = 3, AnswerNoToAll = 4, AnswerCancel = 5 };

  template <class Impl>
  struct GenericUserCommFactory {
    UserComm* operator()() const { return new Impl(); }
  };

  UserComm() = default;
  UserComm(const UserComm&) = default;
  UserComm& operator=(const UserComm&) = default;
  virtual ~UserComm();

  virtual int AskUserYesNo(const char* question, const char* details, const char* caption,
                           int defaultAnswer) = 0;
  virtual int AskUserYesNo(const char* text, const char* caption, int defaultAnswer) = 0;
  virtual int AskUserYesYesToAllNoNoToAllCancel(const char* question, const char* details,
                                                const char* caption, int defaultAnswer) = 0;
  virtual int AskUserYesYesToAllCancel(const char* question, const char* details, const char* caption,
                                       int defaultAnswer) = 0;
  virtual int AskUserYesCancel(const char* question, const char* details, const char* caption,
                               int defaultAnswer) = 0;
  virtual void FatalError(const char* text, const char* caption) = 0;
  // A non-zero identifier lets an on-screen implementation offer to stop
  // showing that particular message.
  virtual void InformUser(const char* text, const char* caption, ULONG messageId) = 0;
  virtual void HourGlassOn() {}
  virtual void HourGlassOff() {}

  // The calling thread's current object, created with the default type when
  // the thread has none. Never null.
  static UserComm* GetUserComm();

  // Installs object (or null) as the calling thread's current object and
  // returns the previous one (null when there was none). Neither is deleted:
  // the thread owns the new one and the caller takes back the previous one.
  static UserComm* SetUserComm(UserComm* object);

  // Makes Impl the default type of every thread that has no object yet, and
  // replaces the calling thread's own object; returns the object taken out.
  template <class Impl>
  static UserComm* SetDefaultUserCommType() {
    return PrivateSetDefaultUserCommType(std::function<UserComm*()>(GenericUserCommFactory<Impl>()));
  }

private:
  static UserComm* PrivateSetDefaultUserCommType(std::function<UserComm*()> factory);
};

// Answers every question with its default, tells nothing.
class MuteUserComm : public UserComm {
public:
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
};

// A silent user for the calling thread while the scope lives: questions are
// answered with their default, messages dropped. The object that was in
// place comes back when the scope ends (or at Restore), whatever way the
// scope is left.
class MuteUserCommScope {
public:
  MuteUserCommScope();
  ~MuteUserCommScope();
  MuteUserCommScope(const MuteUserCommScope&) = delete;
  MuteUserCommScope& operator=(const MuteUserCommScope&) = delete;

  // Puts the earlier object back now (once) and returns it: the user the
  // rest of the scope talks to again.
  UserComm* Restore();

private:
  MuteUserComm mute;
  UserComm* previous;
  bool restored = false;
};
