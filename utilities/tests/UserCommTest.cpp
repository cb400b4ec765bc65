/*
 * Checks how a thread's current UserComm object is created, swapped and destroyed, and how the
 * mute, logging and scripted kinds answer questions. The tests share the current object of the
 * thread that runs them, so those that replace it put the earlier one back, by hand or through a
 * scope object. Two tests that alter state reaching beyond their own objects hand their bodies to
 * isolated::Run. Ownership is checked with a destruction counter that is compared before and after
 * a step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/win/Resources.h"
#include "utilities/log/Log.h"
#include "utilities/tests/IsolatedRun.h"
#include "utilities/usercomm/LogUserComm.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// The program's texts for the answer codes.
const OvStringResource kAnswerTexts[] = {
    {17087, "Yes"}, {17088, "Yes to All"}, {17089, "No"},
    {17090, "No to All"}, {17091, "Cancel"}, {17092, "Unknown Default"},
};
// Constructed during static initialisation, so the answer texts are registered before a test asks
// for them; the log tests expect these very words, as in "We answered: Yes". The count is the
// array size divided by the size of one row, here 6, so an added row is counted without a change
// here.
const OvStringResourceRegistrar kRegisterAnswers(kAnswerTexts, sizeof(kAnswerTexts) / sizeof(kAnswerTexts[0]));

// Grows for the whole run, so tests compare it with a value read at their start and not with a
// fixed number. One increment comes from a worker thread as it ends, hence the atomic type.
std::atomic<int> gDestroyed{0};

// Answers like MuteUserComm and differs only in making its destruction visible, so it can stand in
// as a thread's object without side effects.
class CountingUserComm : public MuteUserComm {
public:
  // Runs for deletes through a UserComm pointer as well, since it overrides a virtual destructor.
  ~CountingUserComm() override { ++gDestroyed; }
};

// Puts a thread-local object in place for a scope and gives the previous one back.
class InstallUserComm {
public:
  // SetUserComm returns the object it replaces, so one call both installs the new object and
  // remembers the old one. On a thread that has none yet the remembered pointer is null, and
  // putting null back lets the next GetUserComm create a default.
  explicit InstallUserComm(UserComm* object) : previous(UserComm::SetUserComm(object)) {}
  // Deletes whatever is in place when the scope ends, which is normally the object given to the
  // constructor. That object must therefore come from new, and the test must not delete it or use
  // it after the scope.
  ~InstallUserComm() { delete UserComm::SetUserComm(previous); }

private:
  // Not deleted by this class; it goes back to being the thread's object when the scope ends.
  UserComm* previous;
};

}  // namespace

// Only the addresses are compared after the join. The worker's object is deleted when its thread
// ends, so it must not be dereferenced here, while the main thread's object is still alive and so
// cannot share its address.
TEST(UserCommThreads, EachThreadGetsItsOwnSilentObject) {
  UserComm* mine = UserComm::GetUserComm();
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(dynamic_cast<MuteUserComm*>(mine), nullptr);
  EXPECT_EQ(UserComm::GetUserComm(), mine);

  // Written by the worker and read after join, which orders the accesses without a lock.
  UserComm* other = nullptr;
  UserComm* otherAgain = nullptr;
  std::thread worker([&] {
    other = UserComm::GetUserComm();
    otherAgain = UserComm::GetUserComm();
  });
  worker.join();
  EXPECT_NE(other, nullptr);
  EXPECT_EQ(other, otherAgain);
  EXPECT_NE(other, mine);
}

TEST(UserCommThreads, SetUserCommHandsBackWithoutDeleting) {
  UserComm* original = UserComm::GetUserComm();
  int destroyedBefore = gDestroyed;
  auto* mine = new CountingUserComm;
  // The swap passes ownership of the former object to the caller, so from here until it is set
  // again nothing but this test holds the original.
  EXPECT_EQ(UserComm::SetUserComm(mine), original);
  EXPECT_EQ(UserComm::GetUserComm(), mine);
  EXPECT_EQ(UserComm::SetUserComm(original), mine);
  // Being replaced does not destroy an object; the count rises by one only at the explicit delete
  // below.
  EXPECT_EQ(gDestroyed, destroyedBefore);
  EXPECT_EQ(UserComm::GetUserComm(), original);
  delete mine;
  EXPECT_EQ(gDestroyed, destroyedBefore + 1);
}

// Setting null leaves the thread without an object, and the next GetUserComm fills the gap with a
// new mute one. The original is fetched first so that there is something to hand back and compare
// with.
TEST(UserCommThreads, NullLeavesRoomForAFreshDefault) {
  UserComm* original = UserComm::GetUserComm();
  EXPECT_EQ(UserComm::SetUserComm(nullptr), original);
  UserComm* fresh = UserComm::GetUserComm();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(dynamic_cast<MuteUserComm*>(fresh), nullptr);
  // Give the original back; the fresh one is then ours to delete.
  EXPECT_EQ(UserComm::SetUserComm(original), fresh);
  delete fresh;
}

TEST(UserCommThreads, ThreadEndDeletesItsCurrentObject) {
  int destroyedBefore = gDestroyed;
  // A new thread that has not called GetUserComm has no object yet, and SetUserComm does not
  // create one just to return it, hence the null. The counting object stays in place and is
  // deleted as the thread ends, before join returns.
  std::thread worker([] { EXPECT_EQ(UserComm::SetUserComm(new CountingUserComm), nullptr); });
  worker.join();
  EXPECT_EQ(gDestroyed, destroyedBefore + 1);
}

TEST(UserCommThreads, DefaultTypeChangesForEveryNewThread) {
  // The new default type holds for threads started later too, and the test does not set it back,
  // so the body runs through isolated::Run.
  isolated::Run([] {
    UserComm* before = UserComm::GetUserComm();
    // The call also takes this thread's current object out and hands it over. The caller has to
    // delete it, and the next GetUserComm here builds the new type.
    UserComm* taken = UserComm::SetDefaultUserCommType<LogUserComm>();
    EXPECT_EQ(taken, before);
    delete taken;
    EXPECT_NE(dynamic_cast<LogUserComm*>(UserComm::GetUserComm()), nullptr);
    bool workerHasLog = false;
    // The type is tested inside the worker, because its object does not outlive the thread; only
    // the bool is carried out.
    std::thread worker([&] { workerHasLog = dynamic_cast<LogUserComm*>(UserComm::GetUserComm()) != nullptr; });
    worker.join();
    EXPECT_TRUE(workerHasLog);
  });
}

TEST(UserCommMute, AnswersTheDefaultWhateverItIs) {
  MuteUserComm mute;
  // The codes 1 to 5 are the ones the log tests show as Yes to Cancel. The others show that the
  // mute object does no range check: -1 goes in and -1 comes back.
  for (int answer : {0, 1, 2, 3, 4, 5, 6, -1}) {
    EXPECT_EQ(mute.AskUserYesNo("q", "d", "c", answer), answer);
    EXPECT_EQ(mute.AskUserYesNo("q", "c", answer), answer);
    EXPECT_EQ(mute.AskUserYesYesToAllNoNoToAllCancel("q", "d", "c", answer), answer);
    EXPECT_EQ(mute.AskUserYesYesToAllCancel("q", "d", "c", answer), answer);
    // The texts are not needed for the answer, so null is accepted for them.
    EXPECT_EQ(mute.AskUserYesCancel(nullptr, nullptr, nullptr, answer), answer);
  }
  mute.FatalError("ignored", "caption");
  mute.InformUser("ignored", "caption", 7);
  mute.HourGlassOn();
  mute.HourGlassOff();
}

// A scope silences the thread for its life and gives back the object that was
// in place, also when left by an exception and when scopes nest; Restore
// hands it back early, once.
TEST(UserCommMute, AScopeSilencesTheThreadAndPutsTheEarlierObjectBack) {
  // The script says No while the questions below offer Yes as the default, so the answer tells
  // which object replied. Its single answer must still be unused at the end, which shows that the
  // muted questions did not reach it.
  auto* script = new ScriptedUserComm({UserComm::AnswerNo});
  InstallUserComm installed(script);
  try {
    MuteUserCommScope outer;
    EXPECT_NE(UserComm::GetUserComm(), script);
    EXPECT_EQ(UserComm::GetUserComm()->AskUserYesNo("q", "c", UserComm::AnswerYes), UserComm::AnswerYes);
    UserComm* outerMute = UserComm::GetUserComm();
    {
      // Remembers the outer scope's object and not the script, so nested scopes unwind one level
      // at a time.
      MuteUserCommScope inner;
      EXPECT_NE(UserComm::GetUserComm(), outerMute);
      EXPECT_EQ(inner.Restore(), outerMute);
      EXPECT_EQ(UserComm::GetUserComm(), outerMute);
      // A second Restore changes nothing and returns the same object, and the destructor of the
      // inner scope then leaves that object in place too.
      EXPECT_EQ(inner.Restore(), outerMute);
    }
    EXPECT_EQ(UserComm::GetUserComm(), outerMute);
    // Leaving by exception destroys the outer scope during unwinding, so the script is back before
    // the code after the handler runs.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(UserComm::GetUserComm(), script);
  EXPECT_EQ(UserComm::GetUserComm()->AskUserYesNo("q", "c", UserComm::AnswerYes), UserComm::AnswerNo);
}

TEST(UserCommLog, RemembersComposedTextsAndReturnsTheDefault) {
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain pointer, so one loop can drive different
    // question methods. The object and the answer have to be passed as arguments.
    int (*ask)(LogUserComm&, int);
    int answer;
    const char* remembered;
  } cases[] = {
      {"combined yes", [](LogUserComm& u, int a) { return u.AskUserYesNo("Save changes?", "Caption", a); }, 1,
       "User question: Save changes?\nWe answered: Yes"},
      {"combined unknown", [](LogUserComm& u, int a) { return u.AskUserYesNo("Save?", "Caption", a); }, 9,
       "User question: Save?\nWe answered: Unknown Default"},
      {"yes/no", [](LogUserComm& u, int a) { return u.AskUserYesNo("Delete?", "Two models use it.", "C", a); }, 3,
       "User information: Two models use it.\nUser question: Delete?\nWe answered: No"},
      {"five answers",
       [](LogUserComm& u, int a) { return u.AskUserYesYesToAllNoNoToAllCancel("Replace?", "It exists.", "C", a); },
       4, "User information: It exists.\nUser question: Replace?\nWe answered: No to All"},
      {"yes to all",
       [](LogUserComm& u, int a) { return u.AskUserYesYesToAllCancel("Go on?", "Some failed.", "C", a); }, 2,
       "User information: Some failed.\nUser question: Go on?\nWe answered: Yes to All"},
      {"yes/cancel", [](LogUserComm& u, int a) { return u.AskUserYesCancel("Proceed?", "Slow.", "C", a); }, 5,
       "User information: Slow.\nUser question: Proceed?\nWe answered: Cancel"},
      {"zero default", [](LogUserComm& u, int a) { return u.AskUserYesCancel("Proceed?", nullptr, "C", a); }, 0,
       "User information: \nUser question: Proceed?\nWe answered: Unknown Default"},
      {"percent signs", [](LogUserComm& u, int a) { return u.AskUserYesNo("100% %s %n?", "C", a); }, 1,
       "User question: 100% %s %n?\nWe answered: Yes"},
  };
  // Each case gets a new object, so a text remembered from an earlier case cannot satisfy the
  // check. Logging is off throughout: remembering does not depend on it. An answer without a text
  // of its own, such as 9, is returned unchanged but remembered as "Unknown Default".
  for (const Case& c : cases) {
    LogUserComm user;
    EXPECT_FALSE(user.GetLogging());
    EXPECT_EQ(c.ask(user, c.answer), c.answer) << c.name;
    EXPECT_STREQ(user.GetLastUserQuestion(), c.remembered) << c.name;
    EXPECT_STREQ(user.GetLastError(), "") << c.name;
  }
}

// InformUser shares its memory with the questions, while FatalError keeps a separate text, so
// neither overwrites the other.
TEST(UserCommLog, InformAndFatalErrorAreRemembered) {
  LogUserComm user;
  user.InformUser("Import finished.", "Caption", 42);
  EXPECT_STREQ(user.GetLastUserQuestion(), "User information: Import finished.");
  user.FatalError("Disk full", "Caption");
  EXPECT_STREQ(user.GetLastError(), "Disk full");
  EXPECT_STREQ(user.GetLastUserQuestion(), "User information: Import finished.");

  user.SetLogging(true);
  // The copy takes over the logging switch and both remembered texts.
  LogUserComm copy(user);
  EXPECT_TRUE(copy.GetLogging());
  EXPECT_STREQ(copy.GetLastError(), "Disk full");
  EXPECT_STREQ(copy.GetLastUserQuestion(), "User information: Import finished.");
}

TEST(UserCommLog, WritesToTheLogOnlyWhenSwitchedOnAndLevelPasses) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("usercomm.log");
    LogUserComm user;
    ASSERT_TRUE(user.SetLogFile(path.c_str()));
    // The log accepts one file; a later path is refused and writing goes on in the first, as the
    // reads below rely on.
    EXPECT_FALSE(user.SetLogFile(dir.File("other.log").c_str()));
    std::string created = isolated::ReadAll(path);

    // Logging off: nothing written although the level would pass.
    ASSERT_TRUE(user.SetLogLevel(Log::Debug));
    // Read after the level change, so that anything the change itself writes is not mistaken for
    // output of the calls below.
    std::string levelSet = isolated::ReadAll(path);
    user.AskUserYesNo("Quiet question?", "C", 1);
    user.FatalError("quiet error", "C");
    EXPECT_EQ(isolated::ReadAll(path), levelSet);

    user.SetLogging(true);
    user.AskUserYesNo("Loud question?", "Caption never logged", 3);
    user.FatalError("loud error", "Caption never logged");
    user.InformUser("loud news", "Caption never logged", 0);
    // Cuts off what was there before by length, which works because the log appends.
    std::string added = isolated::ReadAll(path).substr(levelSet.size());
    // The pattern starts in the middle of the header line, so what stands before the severity is
    // not checked.
    EXPECT_NE(added.find("] [Information]\nUser question: Loud question?\nWe answered: No\n"), std::string::npos)
        << added;
    EXPECT_NE(added.find("] [Error]\nloud error\n"), std::string::npos) << added;
    EXPECT_NE(added.find("] [Information]\nUser information: loud news\n"), std::string::npos) << added;
    EXPECT_EQ(added.find("Caption never logged"), std::string::npos);

    // The log's own filter still applies.
    ASSERT_TRUE(user.SetLogLevel(Log::Warning));
    std::string before = isolated::ReadAll(path);
    user.InformUser("filtered news", "C", 0);
    user.FatalError("kept error", "C");
    std::string tail = isolated::ReadAll(path).substr(before.size());
    EXPECT_EQ(tail.find("filtered news"), std::string::npos);
    EXPECT_NE(tail.find("kept error"), std::string::npos);
    (void)created;
  });
}

TEST(UserCommScripted, AnswersInOrderThenDefaultsAndRecordsEverything) {
  // Owned by the scope below once installed; the raw pointer stays usable only until that scope
  // ends.
  auto* scripted = new ScriptedUserComm{UserComm::AnswerNo, UserComm::AnswerCancel};
  {
    InstallUserComm scope(scripted);
    UserComm* user = UserComm::GetUserComm();
    ASSERT_EQ(user, scripted);
    EXPECT_EQ(user->AskUserYesNo("First?", "details", "Cap", UserComm::AnswerYes), UserComm::AnswerNo);
    // Information takes no answer from the script, so the second question still gets Cancel.
    user->InformUser("between", "Cap", 12);
    EXPECT_EQ(user->AskUserYesCancel("Second?", "more", "Cap", UserComm::AnswerYes), UserComm::AnswerCancel);
    EXPECT_EQ(scripted->RemainingAnswers(), 0u);
    // With the script used up, the question falls back to its default and is still recorded.
    EXPECT_EQ(user->AskUserYesNo("Third?", "Cap", UserComm::AnswerYes), UserComm::AnswerYes);
    user->FatalError("broken", "Cap");
    user->HourGlassOn();
    EXPECT_EQ(scripted->HourGlassDepth(), 1);
    user->HourGlassOff();

    // A reference into the scripted object, so the checks must stay inside the scope that deletes
    // it. Three questions, one information and one fatal error make 5 entries; the hourglass calls
    // change the depth but add none.
    const auto& entries = scripted->GetEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(scripted->QuestionsAsked(), 3u);
    EXPECT_EQ(entries[0].kind, ScriptedUserComm::Entry::YesNo);
    EXPECT_STREQ(entries[0].text, "First?");
    EXPECT_STREQ(entries[0].details, "details");
    EXPECT_EQ(entries[0].defaultAnswer, UserComm::AnswerYes);
    EXPECT_EQ(entries[0].answer, UserComm::AnswerNo);
    EXPECT_EQ(entries[1].kind, ScriptedUserComm::Entry::Inform);
    EXPECT_EQ(entries[1].messageId, 12u);
    EXPECT_EQ(entries[2].kind, ScriptedUserComm::Entry::YesCancel);
    EXPECT_EQ(entries[3].kind, ScriptedUserComm::Entry::YesNoCombined);
    EXPECT_EQ(entries[3].answer, UserComm::AnswerYes);
    EXPECT_EQ(entries[4].kind, ScriptedUserComm::Entry::Fatal);
    EXPECT_STREQ(entries[4].text, "broken");
  }
  // The scope gave the previous object back and deleted the scripted one.
  EXPECT_NE(dynamic_cast<MuteUserComm*>(UserComm::GetUserComm()), nullptr);
}
