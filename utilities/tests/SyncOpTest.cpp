/*
 * Tests how a change is agreed on and surrounded by queued operations. A SyncClass collects
 * operations and questions, AttemptToSynchronize asks the user and runs the operations queued for
 * before the change, and SyncDone runs those for after it. The broadcast tests add listeners that
 * receive the SyncClass through a message and queue their own operations or abort. Operations
 * write labels to a shared log, which each test that reads it clears first, and a scripted user
 * supplies the answers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "utilities/Exception.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

// Labels in the order in which operations ran; the change itself also adds an entry.
std::vector<std::string> gRun;
int gDeleted = 0;

// Logs its label when run and counts its own destruction, which lets the tests check order and
// ownership separately.
class Step : public OperationBase {
public:
  explicit Step(std::string label) : label(std::move(label)) {}
  ~Step() override { ++gDeleted; }
  void Execute() override { gRun.push_back(label); }

private:
  std::string label;
};

class Failing : public OperationBase {
public:
  void Execute() override { throw InvalidOperationException("cannot apply"); }
};

// Puts a scripted user on this thread for a scope.
class Answering {
public:
  // The member user is declared before previous and so is initialized first; swapping the
  // declarations would install an unset pointer.
  explicit Answering(std::initializer_list<int> answers)
      : user(new ScriptedUserComm(answers)), previous(UserComm::SetUserComm(user)) {}
  // Putting the previous user back returns the one installed until now, which is the scripted one
  // created here, and that is deleted.
  ~Answering() { delete UserComm::SetUserComm(previous); }
  ScriptedUserComm* user;

private:
  UserComm* previous;
};

class Variables : public ConstructDestructMessage {
public:
  static ClassID* GetClassID() {
    // A function-local static gives one identity object for the class, created on first use.
    static ClassID id("TestVariables");
    return &id;
  }
  // Level 0 is this class and each higher level is passed on to the base with one less, so the
  // levels walk up the class hierarchy.
  ClassID* IsClass(int level) const override {
    return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
  }
  // Removes a variable when every listener agrees.
  bool RemoveVariable() {
    SyncClass sync("Remove variable");
    // Listeners run inside this call, so their operations, questions and vetoes are in place
    // before the attempt below.
    BroadCast(0x40, 3, &sync);
    // Returning here skips both the change and SyncDone, so operations queued for afterwards do
    // not run either.
    if (!sync.AttemptToSynchronize()) return false;
    gRun.push_back("change");
    sync.SyncDone();
    return true;
  }
};

class Dependent : public ConstructDestructMessage {
public:
  Dependent(std::string name, int priority, bool veto = false, const char* question = nullptr)
      : name(std::move(name)), priority(priority), veto(veto), question(question) {
    // Registers for message 0x40 of the Variables class, the one RemoveVariable broadcasts.
    IWantToKnow(Variables::GetClassID(), this, 0x40);
  }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    ++messages;
    // A message may arrive without a SyncClass, and then there is nothing to queue on.
    if (message != 0x40 || !wrapper->sync) return;
    if (veto) {
      // Leaves before queueing anything, so a vetoing listener adds no operations and no question.
      wrapper->sync->Abort();
      return;
    }
    // The new operations pass to the SyncClass, which deletes them.
    wrapper->sync->QuePreOperation(new Step(name + " before"), priority);
    wrapper->sync->QuePostOperation(new Step(name + " after"), priority);
    if (question) wrapper->sync->AddConditionalMessage(question);
  }
  int messages = 0;

private:
  std::string name;
  int priority;
  bool veto;
  const char* question;
};

}  // namespace

TEST(SyncOpOrder, HighestPriorityFirstLastQueuedFirst) {
  gRun.clear();
  SyncClass sync("Change");
  // Higher priorities run first, and among equal ones the last queued runs first: the three with
  // priority 3 run as p3c, p3b, p3. Negative priorities are allowed and come after the rest.
  sync.QuePreOperation(new Step("p1"), 1);
  sync.QuePreOperation(new Step("p5"), 5);
  sync.QuePreOperation(new Step("p3"), 3);
  sync.QuePreOperation(new Step("p3b"), 3);
  sync.QuePreOperation(new Step("p3c"), 3);
  sync.QuePreOperation(new Step("neg"), -2);
  sync.QuePostOperation(new Step("post0"), 0);
  sync.QuePostOperation(new Step("post9"), 9);
  EXPECT_TRUE(sync.AttemptToSynchronize());
  EXPECT_EQ(gRun, (std::vector<std::string>{"p5", "p3c", "p3b", "p3", "p1", "neg"}));
  gRun.clear();
  sync.SyncDone();
  EXPECT_EQ(gRun, (std::vector<std::string>{"post9", "post0"}));
}

TEST(SyncOpOrder, OperationsBelongToTheSyncObject) {
  gDeleted = 0;
  gRun.clear();
  {
    SyncClass sync(nullptr);
    EXPECT_EQ(sync.GetName(), nullptr);
    sync.QuePreOperation(new Step("a"), 0);
    sync.QuePostOperation(new Step("b"), 0);
    EXPECT_TRUE(sync.AttemptToSynchronize());
    // Running them leaves them queued: a second round runs them again.
    EXPECT_TRUE(sync.AttemptToSynchronize());
    EXPECT_EQ(gRun, (std::vector<std::string>{"a", "a"}));
    // Two runs have deleted nothing; both operations go when the SyncClass leaves its scope,
    // including the post operation that was never run.
    EXPECT_EQ(gDeleted, 0);
  }
  EXPECT_EQ(gDeleted, 2);
}

TEST(SyncOpOrder, OperationQueuedWhileRunningIsKeptForLater) {
  gRun.clear();
  SyncClass sync("Change");
  class Queuer : public OperationBase {
  public:
    explicit Queuer(SyncClass& sync) : sync(sync) {}
    void Execute() override { sync.QuePreOperation(new Step("queued late"), 0); }
    SyncClass& sync;
  };
  // Each of the twenty adds an operation to the queue being run, so the run must cope with the
  // queue growing under it. The first attempt logs nothing; the second runs the twenty added
  // steps.
  for (int i = 0; i < 20; ++i) sync.QuePreOperation(new Queuer(sync), 0);
  EXPECT_TRUE(sync.AttemptToSynchronize());
  EXPECT_TRUE(gRun.empty());
  EXPECT_TRUE(sync.AttemptToSynchronize());
  EXPECT_EQ(gRun.size(), 20u);
}

TEST(SyncOpOrder, FailingOperationReachesTheCaller) {
  gRun.clear();
  SyncClass sync("Change");
  sync.QuePreOperation(new Step("ran first"), 2);
  sync.QuePreOperation(new Failing, 1);
  sync.QuePreOperation(new Step("never"), 0);
  // The exception passes through unchanged and ends the run: priority 2 has run, priority 1 throws
  // and priority 0 is not reached.
  EXPECT_THROW(sync.AttemptToSynchronize(), InvalidOperationException);
  EXPECT_EQ(gRun, (std::vector<std::string>{"ran first"}));
}

TEST(SyncOpQuestion, UserIsAskedOnceWithAllMessages) {
  // The first two cases script a No that is not used: with no message, or just an empty one, the
  // user is not asked and the change proceeds.
  struct Case {
    const char* name;
    std::vector<const char*> messages;
    int answer;
    bool proceeds;
    size_t questions;
  } cases[] = {
      {"no message", {}, UserComm::AnswerNo, true, 0},
      {"empty message", {""}, UserComm::AnswerNo, true, 0},
      {"two messages, yes", {"Model 1 will be deleted.", "Model 2 will be deleted."}, UserComm::AnswerYes, true, 1},
      {"one message, no", {"Model 1 will be deleted."}, UserComm::AnswerNo, false, 1},
      {"cancel counts as no", {"Model 1 will be deleted."}, UserComm::AnswerCancel, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gRun.clear();
    Answering answering{c.answer};
    SyncClass sync("Delete observations");
    for (const char* message : c.messages) sync.AddConditionalMessage(message);
    sync.QuePreOperation(new Step("pre"), 0);
    sync.QuePostOperation(new Step("post"), 0);
    EXPECT_EQ(sync.AttemptToSynchronize(), c.proceeds);
    // Called after a refusal as well, to show that post operations then stay unrun.
    sync.SyncDone();
    EXPECT_EQ(answering.user->QuestionsAsked(), c.questions);
    const std::vector<std::string> expected =
        c.proceeds ? std::vector<std::string>{"pre", "post"} : std::vector<std::string>{};
    EXPECT_EQ(gRun, expected);
    if (c.questions) {
      const auto& asked = answering.user->GetEntries()[0];
      EXPECT_EQ(asked.kind, ScriptedUserComm::Entry::YesNoCombined);
      std::string joined;
      // All messages go into one question, separated by line breaks.
      for (const char* message : c.messages) joined += (joined.empty() ? "" : "\n") + std::string(message);
      EXPECT_EQ(std::string(asked.text), joined);
      EXPECT_STREQ(asked.caption, "Delete observations");
      EXPECT_EQ(asked.defaultAnswer, UserComm::AnswerYes);
    }
  }
}

TEST(SyncOpQuestion, RefusalIsFinal) {
  gRun.clear();
  // The second answer is a Yes that must stay unused: after a refusal the next attempt fails
  // without asking.
  Answering answering{UserComm::AnswerNo, UserComm::AnswerYes};
  SyncClass sync("Merge");
  sync.AddConditionalMessage("Continue?");
  sync.QuePreOperation(new Step("pre"), 0);
  EXPECT_FALSE(sync.AttemptToSynchronize());
  EXPECT_TRUE(sync.IsAborted());
  EXPECT_FALSE(sync.AttemptToSynchronize());
  EXPECT_EQ(answering.user->QuestionsAsked(), 1u);
  sync.SyncDone();
  EXPECT_TRUE(gRun.empty());
}

TEST(SyncOpQuestion, AgreementIsAskedAgainOnEveryAttempt) {
  gRun.clear();
  // Unlike a refusal, a Yes is not remembered, so each attempt takes one answer and runs the
  // operations again.
  Answering answering{UserComm::AnswerYes, UserComm::AnswerYes};
  SyncClass sync("Merge");
  sync.AddConditionalMessage("Continue?");
  sync.QuePreOperation(new Step("pre"), 0);
  EXPECT_TRUE(sync.AttemptToSynchronize());
  EXPECT_TRUE(sync.AttemptToSynchronize());
  EXPECT_EQ(answering.user->QuestionsAsked(), 2u);
  EXPECT_EQ(gRun, (std::vector<std::string>{"pre", "pre"}));
}

TEST(SyncOpBroadcast, ListenersQueueAroundTheChange) {
  gRun.clear();
  Answering answering{UserComm::AnswerYes};
  Variables variables;
  // The project is created last but has the higher priority, so it goes first both before and
  // after the change.
  Dependent workset("workset", 1), project("project", 5, false, "The workset will be updated.");
  EXPECT_TRUE(variables.RemoveVariable());
  EXPECT_EQ(gRun, (std::vector<std::string>{"project before", "workset before", "change", "project after",
                                            "workset after"}));
  EXPECT_EQ(answering.user->QuestionsAsked(), 1u);
}

TEST(SyncOpBroadcast, VetoStopsTheChange) {
  // The last field tells a veto from a refusal. An abort stops the broadcast, so the second
  // listener gets no message; the user is asked after the broadcast, so by then it has got one.
  struct Case {
    const char* name;
    bool firstVetoes;
    int answer;
    bool changed;
    int lastListenerMessages;
  } cases[] = {
      {"agreed", false, UserComm::AnswerYes, true, 1},
      {"vetoed", true, UserComm::AnswerYes, false, 0},
      {"user says no", false, UserComm::AnswerNo, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gRun.clear();
    Answering answering{c.answer};
    Variables variables;
    Dependent first("first", 2, c.firstVetoes, "Are you sure?");
    Dependent second("second", 1);
    EXPECT_EQ(variables.RemoveVariable(), c.changed);
    EXPECT_EQ(second.messages, c.lastListenerMessages);
    bool changeRan = false;
    for (const std::string& step : gRun) changeRan |= step == "change";
    EXPECT_EQ(changeRan, c.changed);
    if (!c.changed) {
      EXPECT_TRUE(gRun.empty());
    }
  }
}
