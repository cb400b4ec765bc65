/*
 * Checks the cached lookup of string resources and the string vectors that are filled from it. A
 * static registrar enters four texts before main runs, and the cases read them back through
 * LanguageString::Get or OvLanguageStringVector. The cache, the registered resources and the
 * initialised state belong to the process, so a case can meet what an earlier one left behind.
 * Many expectations therefore compare pointers, since equal text alone would not show who owns it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"

namespace {

// Identifiers of this test only, far from the program's own.
constexpr unsigned kHello = 4190001;
constexpr unsigned kLong = 4190002;
constexpr unsigned kSecond = 4190003;
constexpr unsigned kChanged = 4190004;
constexpr unsigned kAbsent = 4190099;

// Built on first call and kept to the end of the process, because kTestStrings stores its c_str()
// during static initialisation.
const std::string& LongText() {
  static const std::string text(1500, 'L');
  return text;
}

const OvStringResource kTestStrings[] = {
    {kHello, "Hello"},
    {kLong, LongText().c_str()},
    {kSecond, "Second"},
    {kChanged, "Before"},
};
// Must stay below kTestStrings: objects of one file are constructed in the order they are written,
// and the table needs its long text first.
const OvStringResourceRegistrar kRegistrar(kTestStrings, sizeof kTestStrings / sizeof kTestStrings[0]);

}  // namespace

TEST(LanguageString, LookupIsCachedAndStable) {
  const char* first = LanguageString::Get(kHello);
  EXPECT_STREQ(first, "Hello");
  EXPECT_EQ(LanguageString::Get(kHello), first);

  // An unknown identifier gives an empty text, not null, and a second lookup returns the same
  // pointer.
  const char* absent = LanguageString::Get(kAbsent);
  ASSERT_NE(absent, nullptr);
  EXPECT_STREQ(absent, "");
  EXPECT_EQ(LanguageString::Get(kAbsent), absent);
}

TEST(LanguageString, LongResourceIsCutTo1023Characters) {
  const std::string got = LanguageString::Get(kLong);
  EXPECT_EQ(got, LongText().substr(0, 1023));
}

TEST(LanguageString, CachedTextSurvivesLaterResourceChanges) {
  // This lookup has to come before the replacement is registered, as it is what puts "Before" into
  // the cache.
  const char* before = LanguageString::Get(kChanged);
  static const OvStringResource replacement[] = {{kChanged, "After"}};
  OvRegisterStringResources(replacement, 1);
  LanguageString::SetResourceInstance(nullptr);
  EXPECT_EQ(LanguageString::Get(kChanged), before);
  EXPECT_STREQ(LanguageString::Get(kChanged), "Before");
}

TEST(LanguageString, ConcurrentFirstLookupsAgreeOnOnePointer) {
  constexpr unsigned kBase = 4191000;
  std::vector<std::thread> threads;
  std::vector<std::vector<const char*>> seen(4);
  // Each thread fills only its own element of seen, so the vectors themselves need no lock.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &seen] {
      for (unsigned id = kBase; id < kBase + 200; ++id) seen[t].push_back(LanguageString::Get(id));
    });
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < 4; ++t) EXPECT_EQ(seen[t], seen[0]);
}

TEST(OvLanguageStringVector, FilledOnlyOnceInitializeHasRun) {
  if (OvLanguageStringSubject::Instance().IsInitialized())
    GTEST_SKIP() << "another test in this process already initialised the vectors";
  // The closing 0u ends the list and is not an entry, so the size is 3.
  OvLanguageStringVector vector(OvLanguageStringVector::NullEntry, OvLanguageStringVector::EmptyEntry,
                                kHello, 0u);
  ASSERT_EQ(vector.GetSize(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(vector[i], nullptr) << i;

  OvLanguageStringVector::Initialize();
  EXPECT_EQ(vector[0], nullptr);
  ASSERT_NE(vector[1], nullptr);
  EXPECT_STREQ(vector[1], "");
  EXPECT_STREQ(vector[2], "Hello");
  // Each vector owns its copy, not the cache's text.
  EXPECT_NE(vector[2], LanguageString::Get(kHello));

  const char** texts = vector;
  EXPECT_STREQ(texts[2], "Hello");
}

TEST(OvLanguageStringVector, BuiltAfterInitializeIsFilledAtOnce) {
  OvLanguageStringVector::Initialize();
  OvLanguageStringVector vector(kHello, kSecond, 0u);
  ASSERT_EQ(vector.GetSize(), 2);
  EXPECT_STREQ(vector[0], "Hello");
  EXPECT_STREQ(vector[1], "Second");
}

TEST(OvLanguageStringVector, ListEndsAtFirstZeroButFirstIdAlwaysCounts) {
  OvLanguageStringVector::Initialize();
  // kAbsent is entry 0, the zero after it ends the list, and kHello behind that zero is never
  // counted.
  OvLanguageStringVector onlyFirst(kAbsent, 0u, kHello, 0u);
  EXPECT_EQ(onlyFirst.GetSize(), 1);
  EXPECT_STREQ(onlyFirst[0], "");
  // Index outside the table is refused rather than read.
  EXPECT_EQ(onlyFirst[1], nullptr);
  EXPECT_EQ(onlyFirst[-1], nullptr);
}

TEST(OvLanguageStringVector, DestroyedVectorLeavesRegistry) {
  // A destroyed vector that stayed registered would be written through by
  // the next Initialize; under sanitizers or by the checks below that shows.
  {
    OvLanguageStringVector temporary(kHello, 0u);
  }
  OvLanguageStringVector survivor(kSecond, 0u);
  OvLanguageStringVector::Initialize();
  EXPECT_STREQ(survivor[0], "Second");
}

TEST(OvLanguageStringVector, CopiesAreDeepAndIndependent) {
  OvLanguageStringVector::Initialize();
  // Allocated with new so that it can be deleted while both copies live; the reads after that show
  // they hold their own texts.
  auto* original = new OvLanguageStringVector(kHello, OvLanguageStringVector::NullEntry, 0u);
  OvLanguageStringVector copy(*original);
  OvLanguageStringVector assigned(kSecond, 0u);
  assigned = *original;
  EXPECT_NE(copy[0], (*original)[0]);
  delete original;
  EXPECT_STREQ(copy[0], "Hello");
  EXPECT_EQ(copy[1], nullptr);
  EXPECT_STREQ(assigned[0], "Hello");
  EXPECT_EQ(assigned.GetSize(), 2);
  // Copies are registered themselves and refilled by Initialize.
  OvLanguageStringVector::Initialize();
  EXPECT_STREQ(copy[0], "Hello");
}
