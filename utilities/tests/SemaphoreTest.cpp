#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CSemaphore.h"
#include "utilities/Exception.h"
#include "utilities/sync/OvSemaphore.h"

namespace {

// A name of this test alone, removed from the system when the test ends.
class UniqueName {
public:
  explicit UniqueName(const std::string& topic)
      : text("ozmira-test-" + topic + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)) {}
  ~UniqueName() { CSemaphore::Remove(text.c_str()); }
  const char* c_str() const { return text.c_str(); }

private:
  static inline int serial = 0;
  std::string text;
};

std::string WhyOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Why().GetString();
  }
  return "(no exception)";
}

}  // namespace

TEST(SemaphoreUse, FailuresBeforeAndDuringInit) {
  OvSemaphore semaphore;
  EXPECT_EQ(WhyOf([&] { semaphore.Lock(); }), "OvSemaphore is not Initialised");
  EXPECT_TRUE(semaphore.UnLock());  // holds nothing
  EXPECT_EQ(WhyOf([&] { semaphore.Init(0, nullptr); }), "OvSemaphore: Zero users");
  EXPECT_EQ(WhyOf([&] { semaphore.Init(-3, "any"); }), "OvSemaphore: Zero users");
  EXPECT_EQ(WhyOf([&] { semaphore.Lock(); }), "OvSemaphore is not Initialised");
}

TEST(SemaphoreUse, SameNameSharesTheSlots) {
  struct Case {
    LONG users;
    int holders;  // objects that get a slot before the next one is refused
  } cases[] = {{1, 1}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.users);
    UniqueName name("share");
    std::vector<std::unique_ptr<OvSemaphore>> objects;
    for (int i = 0; i <= c.holders; ++i) {
      objects.push_back(std::make_unique<OvSemaphore>());
      objects.back()->Init(c.users, name.c_str());
    }
    for (int i = 0; i < c.holders; ++i) EXPECT_TRUE(objects[i]->Lock()) << i;
    EXPECT_FALSE(objects[c.holders]->Lock());
    EXPECT_FALSE(objects[c.holders]->Lock());  // still refused, at once
    EXPECT_TRUE(objects[0]->UnLock());
    EXPECT_TRUE(objects[c.holders]->Lock());
    EXPECT_FALSE(objects[0]->Lock());
    // Ending an object gives its slot back.
    objects[c.holders].reset();
    EXPECT_TRUE(objects[0]->Lock());
  }
}

TEST(SemaphoreUse, UnnamedSemaphoresAreIndependent) {
  OvSemaphore first, second;
  first.Init(1, nullptr);
  second.Init(1, nullptr);
  EXPECT_TRUE(first.Lock());
  EXPECT_TRUE(second.Lock());
  // A second Lock of a holder takes no second slot: one UnLock frees it.
  EXPECT_TRUE(first.Lock());
  EXPECT_TRUE(first.UnLock());
  EXPECT_TRUE(first.Lock());
  EXPECT_TRUE(first.UnLock());
  EXPECT_TRUE(first.UnLock());
}

TEST(SemaphoreUse, AnyTextIsAUsableName) {
  UniqueName base("names");
  std::string prefix = base.c_str();
  const std::string names[] = {
      prefix + "/with/slashes", prefix + "\\Global\\back", prefix + "_s", prefix + std::string(300, 'x') + "1",
      prefix + std::string(300, 'x') + "2",
  };
  for (const std::string& name : names) {
    OvSemaphore a, b;
    a.Init(1, name.c_str());
    b.Init(1, name.c_str());
    EXPECT_TRUE(a.Lock()) << name;
    EXPECT_FALSE(b.Lock()) << name;
  }
  // Escaping keeps texts apart that differ only in separators, and long
  // names apart that differ only at their end.
  EXPECT_NE(CSemaphore::SystemName((prefix + "/with/slashes").c_str()),
            CSemaphore::SystemName((prefix + "_swith_sslashes").c_str()));
  EXPECT_NE(CSemaphore::SystemName(names[3].c_str()), CSemaphore::SystemName(names[4].c_str()));
  for (const std::string& name : names) {
    std::string system = CSemaphore::SystemName(name.c_str());
    EXPECT_LE(system.size(), 200u);
    EXPECT_EQ(system.find('/', 1), std::string::npos);
    CSemaphore::Remove(name.c_str());
  }
}

TEST(SemaphoreProcesses, NamedSemaphoreWorksAcrossProcesses) {
  UniqueName name("fork");
  OvSemaphore parent;
  parent.Init(1, name.c_str());
  ASSERT_TRUE(parent.Lock());

  int toChild[2], toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Exit codes tell the parent what the child saw.
    char go = 0;
    OvSemaphore child;
    child.Init(1, name.c_str());
    char first = child.Lock() ? 'y' : 'n';
    if (::write(toParent[1], &first, 1) != 1) ::_exit(10);
    if (::read(toChild[0], &go, 1) != 1) ::_exit(11);
    char second = child.Lock() ? 'y' : 'n';
    child.UnLock();
    ::_exit(first == 'n' && second == 'y' ? 0 : 1);
  }
  char first = 0;
  ASSERT_EQ(::read(toParent[0], &first, 1), 1);
  EXPECT_EQ(first, 'n');  // the parent holds the only slot
  EXPECT_TRUE(parent.UnLock());
  char go = 'g';
  ASSERT_EQ(::write(toChild[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The child gave its slot back.
  EXPECT_TRUE(parent.Lock());
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
}
