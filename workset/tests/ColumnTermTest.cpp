// Column terms, their lists (and a long list's record, the same whether
// formed on one thread or by runs on a team), model terms and the term
// sorter.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "numeric/containers/ThreadingControl.h"
#include "utilities/Exception.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/TermSorter.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::IDs;
using worksettest::Ints;
using worksettest::Term;

namespace {

// A project with three plain variables and one qualitative variable, shared by the naming tests.
struct NamedVariables {
  // Members are initialised in the order they are declared, so the project has to stay above the
  // identifiers, whose initialisers add variables to it.
  MemoryProject project;
  unsigned long a = datasettest::AddVariable(project, "A");
  unsigned long b = datasettest::AddVariable(project, "B");
  unsigned long d = datasettest::AddVariable(project, "D");
  // Settings count from 1 in the order listed: 2 is Red and 3 is Blue in the names expected below,
  // and 0 stands for no setting.
  unsigned long q = worksettest::AddQualitative(project, "Q", {"Green", "Red", "Blue"});
};

std::vector<int> ToVector(const std::list<int>& list) { return std::vector<int>(list.begin(), list.end()); }

}  // namespace

TEST(ColumnTermTest, NamesShowSettingsLagsAndProducts) {
  NamedVariables v;
  // Term takes the mothers, then their lags, then their settings, matched by position. Q has lag 1
  // and setting 2, giving "Q(Red).L1", while the zeros for B add nothing to its name.
  EXPECT_STREQ(Term({v.q, v.b}, {1, 0}, {2, 0}).GetName(&v.project.variables, 1), "Q(Red).L1*B");
  EXPECT_STREQ(Term({v.a, v.a}).GetName(&v.project.variables, 1), "A*A");
  EXPECT_STREQ(Term({v.a}, {2}).GetName(&v.project.variables, 1), "A.L2");
  EXPECT_STREQ(Term({v.q}, {}, {3}).GetName(&v.project.variables, 1), "Q(Blue)");
  // A mother the list does not hold would leave a name that passes for another term.
  EXPECT_STREQ(Term({v.a, 999999ul}).GetName(&v.project.variables, 1), "");
  // At an identifier index the variables do not have, every user ID is
  // empty: a plain product still shows its separators, a lagged one shows
  // its lag and the separators after the first text.
  EXPECT_STREQ(Term({v.a, v.b, v.d}).GetName(&v.project.variables, 7), "**");
  // The lag on the first factor has already produced text, so the separator follows it. On the
  // next line the first factor yields nothing, and the separator is dropped with it.
  EXPECT_STREQ(Term({v.a, v.b}, {1, 0}).GetName(&v.project.variables, 7), ".L1*");
  EXPECT_STREQ(Term({v.a, v.b}, {0, 2}).GetName(&v.project.variables, 7), ".L2");
}

TEST(ColumnTermTest, NameIsCachedPerIdIndex) {
  NamedVariables v;
  ColumnTerm term = Term({v.a});
  EXPECT_STREQ(term.GetName(&v.project.variables, 1), "A");
  // The term has already formed its name for index 1, so renaming the variable does not reach it.
  // A copy does not take the cached text along and forms the name afresh.
  v.project.variables[v.a]->SetUserID(CString("Alpha"), 1, nullptr);
  EXPECT_STREQ(term.GetName(&v.project.variables, 1), "A");
  EXPECT_STREQ(ColumnTerm(term).GetName(&v.project.variables, 1), "Alpha");
}

TEST(ColumnTermTest, DefaultAndZeroLagTerms) {
  const ColumnTerm empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetTermOrder(), 0);
  // Asking an empty term for a factor it lacks gives 0 rather than an error, for mothers and lags
  // alike.
  EXPECT_EQ(empty.GetMotherVariable(1), 0u);
  EXPECT_EQ(empty.GetLag(3), 0);
  // A lag vector holding only zeros counts as no lags, so both spellings of the unlagged term
  // compare equal. Otherwise a list could hold the same column twice.
  const ColumnTerm zeroLags = Term({7}, {0});
  EXPECT_FALSE(zeroLags.HasLags());
  EXPECT_EQ(zeroLags, Term({7}));
  EXPECT_TRUE(ColumnTerm() == ColumnTerm());
  EXPECT_TRUE(ColumnTerm() < Term({1}));
  // The order of the factors is part of a term's identity: a product with its mothers swapped is a
  // different term.
  EXPECT_NE(Term({1, 2}), Term({2, 1}));
}

TEST(ColumnTermTest, SettingsOrderBeforeLags) {
  const ColumnTerm lagged = Term({5}, {2});
  const ColumnTerm red = Term({5}, {}, {2});
  const ColumnTerm redLagged = Term({5}, {1}, {2});
  // The settings decide first: 0 against 2 puts the lagged term ahead, although its lag of 2 is
  // the larger. Only with equal settings, as on the next line, does lag 0 against 1 count.
  EXPECT_TRUE(lagged < red);
  EXPECT_TRUE(red < redLagged);
  EXPECT_FALSE(redLagged < red);
}

TEST(ColumnTermTest, SubTerms) {
  const ColumnTerm linear = Term({1});
  // Equal addresses show that a term of one factor returns itself as its sub-term, not a copy.
  EXPECT_EQ(&linear.GetSubTerm(1), &linear);
  try {
    linear.GetSubTerm(2);
    // Reached only if nothing was thrown; FAIL then returns from the test. The explicit catch is
    // needed because the message is checked as well as the type.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "Invalid sub term.");
  }
  const ColumnTerm pair = Term({1, 2});
  // The two factor numbers may come in either order, and a pair that covers the whole term is the
  // term itself.
  EXPECT_EQ(&pair.GetInteractionSubTerm(2, 1), &pair);
  const ColumnTerm triple = Term({1, 2, 4}, {0, 1, 0});
  // Only factor 2 is lagged, so picking factors 1 and 3 must leave a term without lags, equal to
  // one built without them.
  EXPECT_EQ(ColumnTerm(triple.GetInteractionSubTerm(1, 3)), Term({1, 4}));
  EXPECT_FALSE(triple.GetInteractionSubTerm(1, 3).HasLags());
  const ColumnTerm ab = triple.GetInteractionSubTerm(1, 2);
  EXPECT_EQ(ab, Term({1, 2}, {0, 1}));
  // A copy of an all-zero sub-term equals and sorts with the plain term.
  const ColumnTerm first = triple.GetSubTerm(1);
  EXPECT_EQ(first, Term({1}));
  EXPECT_FALSE(first < Term({1}) || Term({1}) < first);
  EXPECT_THROW(ColumnTerm().GetSubTerm(1), Exception);
}

TEST(ColumnTermTest, StreamVersionsReadBackEqual) {
  const ColumnTerm term = Term({3, 4}, {0, 2}, {1, 0});
  ColumnTerm back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(term), back));
  EXPECT_EQ(back, term);
  EXPECT_EQ(back.GetLag(2), 2);

  // Version 1: presence bytes and the vectors in order.
  std::ostringstream v1(std::ios::binary);
  worksettest::WriteHead(v1, "CT", 1);
  const char present = 1, absent = 0;
  v1.write(&present, 1);
  v1 << IDs({3, 4});
  v1.write(&present, 1);
  v1 << Ints({0, 2});
  // This 0 says that no settings follow, so the term read back has mothers and lags only.
  v1.write(&absent, 1);
  ColumnTerm old;
  ASSERT_TRUE(worksettest::ReadBytes(v1.str(), old));
  EXPECT_EQ(old, Term({3, 4}, {0, 2}));

  std::string bytes = worksettest::Bytes(term);
  // Offsets 0 and 1 hold the length and 2 and 3 the letters, which puts the version at offset 4.
  bytes[4] = 3;  // the version after 02 00 'C' 'T'
  ColumnTerm refused;
  EXPECT_FALSE(worksettest::ReadBytes(bytes, refused));
}

TEST(ColumnTermsTest, ALongListGivesTheSameRecordOnATeam) {
  // Plain, lagged and product terms, so that the runs of records differ in size.
  ColumnTerms list;
  // Each term starts with its own i, so none is refused as a repeat and the list holds 1500. For
  // example, 7 gets lag 2, 11 gives the product of 11 and 12, and 77, divisible by both, takes the
  // lagged branch.
  for (unsigned long i = 1; i <= 1500; ++i) {
    if (i % 7 == 0)
      list.AppendTerm(Term({i}, {static_cast<int>(i % 3) + 1}));
    else if (i % 11 == 0)
      list.AppendTerm(Term({i, i + 1}));
    else
      list.AppendTerm(Term({i}));
  }
  using NCMultiThreading::ThreadingControl;
  // The thread settings are static and outlive the call, so they are reset before returning;
  // otherwise later tests would run with the last count used here.
  const auto written = [&list](int threads, std::size_t prefix) {
    ThreadingControl::SetNumberOfProcessors(threads);
    ThreadingControl::SetThreadingIsOn(threads > 1);
    std::ostringstream out(std::ios::binary);
    // With a prefix the record starts at offset 37 instead of 0, so a writer that assumed the
    // stream began with its own record would give different bytes.
    out << std::string(prefix, 'x') << list;
    ThreadingControl::Reset();
    return out.str();
  };
  // Comparing inside EXPECT_TRUE keeps a failure from printing two long binary strings.
  for (std::size_t prefix : {0u, 37u}) EXPECT_TRUE(written(4, prefix) == written(1, prefix)) << prefix;
  ColumnTerms back;
  ASSERT_TRUE(worksettest::ReadBytes(written(4, 0), back));
  ASSERT_EQ(back.Size(), list.Size());
  for (int i = 1; i <= list.Size(); ++i) ASSERT_EQ(back[i], list[i]) << i;
}

TEST(ColumnTermsTest, AppendFindAndRemove) {
  ColumnTerms list;
  EXPECT_TRUE(list.AppendTerm(Term({1})));
  EXPECT_FALSE(list.AppendTerm(Term({1})));
  // The same variable with a lag is a term of its own, so it is accepted where the plain repeat
  // was refused.
  EXPECT_TRUE(list.AppendTerm(Term({1}, {1})));
  list.AppendTerm(Term({2}));
  list.AppendTerm(Term({3}));
  EXPECT_EQ(list.Size(), 4);
  // An absent term gives -1 from Find but 0 from the index operator. Positions start at 1, so
  // neither can be mistaken for a hit, but a caller must test for the right one.
  EXPECT_EQ(list.Find(Term({9})), -1);
  EXPECT_EQ(list[Term({9})], 0);
  // Removing the lagged term at position 2 moves the later ones down, from 3 to 2 and from 4 to 3,
  // and lookup by term must follow.
  list.RemoveTerm(2);
  EXPECT_EQ(list[Term({2})], 2);
  EXPECT_EQ(list[Term({3})], 3);
  EXPECT_EQ(list.FindFirst(3), 3);
}

TEST(ColumnTermsTest, CopiesShareUntilChanged) {
  ColumnTerms list;
  list.AppendTerm(Term({1}));
  ColumnTerms copy(list);
  // The same address shows that copying a list shares its terms. The append below must first give
  // the copy its own storage, or the original would grow too.
  EXPECT_EQ(&copy[1], &list[1]);
  copy.AppendTerm(Term({2}));
  EXPECT_EQ(list.Size(), 1);
  EXPECT_EQ(copy.Size(), 2);
  EXPECT_NE(&copy[1], &list[1]);
}

TEST(ColumnTermsTest, LaggedVariantsAndVariables) {
  ColumnTerms list;
  for (const ColumnTerm& t : {Term({1}), Term({1}, {1}), Term({1}, {2}), Term({2})}) list.AppendTerm(t);
  // The lag of the term asked for is ignored: the positions of all variants of variable 1 come
  // back, the unlagged one included. SizeLaggedTerms counts only the lagged ones, hence 2 and not
  // 3.
  EXPECT_EQ(ToVector(*list.GetLaggedTerms(Term({1}, {2}))), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list.SizeLaggedTerms(Term({1})), 2);

  ColumnTerms lagged;
  for (const ColumnTerm& t : {Term({1}, {1}), Term({1}, {2}), Term({2}, {1}), Term({1, 2})}) lagged.AppendTerm(t);
  // Each lagged term is stripped of its lags and listed once, so lags 1 and 2 of variable 1 give
  // one mother. The unlagged product adds none.
  auto mothers = lagged.GetLaggedColumnTermMothers();
  ASSERT_EQ(mothers->Size(), 2);
  EXPECT_EQ((*mothers)[1], Term({1}));
  EXPECT_EQ((*mothers)[2], Term({2}));

  ColumnTerms mixed;
  mixed.AppendTerm(Term({1, 2}));
  mixed.AppendTerm(Term({4}, {1}));
  mixed.AppendTerm(Term({5}, {}, {2}));
  // Variable 4 occurs only with a lag and is left out. Passing true also drops 5, which carries a
  // setting.
  auto all = mixed.GetVariables(false);
  EXPECT_EQ(std::vector<unsigned long>(all->begin(), all->end()), (std::vector<unsigned long>{1, 2, 5}));
  auto quantitative = mixed.GetVariables(true);
  EXPECT_EQ(std::vector<unsigned long>(quantitative->begin(), quantitative->end()),
            (std::vector<unsigned long>{1, 2}));
}

TEST(ColumnTermsTest, SubTermIndexesAndSorting) {
  ColumnTerms list;
  for (const ColumnTerm& t : {Term({1}), Term({2}), Term({1, 2})}) list.AppendTerm(t);
  int s1, s2, s3, s12, s13, s23;
  // The outputs are the positions of the three factors and then of their pairs. A product of two
  // has no third factor, so the outputs involving it are 0, while the pair 1, 2 is the product
  // itself at position 3.
  list.GetSubTermIndexes(Term({1, 2}), &s1, &s2, &s3, &s12, &s13, &s23);
  EXPECT_EQ(std::vector<int>({s1, s2, s3, s12, s13, s23}), (std::vector<int>{1, 2, 0, 3, 0, 0}));

  ColumnTerms unsorted;
  unsorted.AppendTerm(Term({2}));
  unsorted.AppendTerm(Term({1}));
  std::vector<int> former;
  unsorted.SortWithOriginalIndex(former);
  EXPECT_EQ(unsorted[1], Term({1}));
  EXPECT_EQ(unsorted[Term({2})], 2);
  EXPECT_EQ(former, (std::vector<int>{2, 1}));
  // The lagged term goes between its plain variable and variable 2, which moves from position 2 to
  // 3.
  unsorted.SortedInsert(Term({1}, {1}));
  EXPECT_EQ(unsorted[Term({1}, {1})], 2);
  EXPECT_EQ(unsorted[Term({2})], 3);
}

TEST(ColumnTermsTest, StreamRoundTripAndVersionOneDropsRepeats) {
  ColumnTerms list;
  for (const ColumnTerm& t : {Term({2}), Term({1}, {1}), Term({1, 2}, {}, {0, 3})}) list.AppendTerm(t);
  ColumnTerms back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(list), back));
  EXPECT_EQ(back, list);
  EXPECT_EQ(back[Term({1}, {1})], 2);

  std::ostringstream v1(std::ios::binary);
  worksettest::WriteHead(v1, "ColumnTerms", 1);
  // The record announces two terms that are equal; the reader keeps one, so the resulting size can
  // be smaller than the stored count.
  const std::int32_t count = 2;
  v1.write(reinterpret_cast<const char*>(&count), 4);
  v1 << Term({4});
  v1 << Term({4});
  ColumnTerms old;
  ASSERT_TRUE(worksettest::ReadBytes(v1.str(), old));
  EXPECT_EQ(old.Size(), 1);
}

TEST(ModelTermTest, ExpansionIntoColumnTerms) {
  MemoryProject project;
  const unsigned long x = datasettest::AddVariable(project, "x");
  const unsigned long p = worksettest::AddQualitative(project, "P", {"a", "b", "c"});
  const unsigned long q = worksettest::AddQualitative(project, "Q", {"u", "v"});
  const unsigned long single = worksettest::AddQualitative(project, "S", {"only"});
  const NCIntegralVector<unsigned long, 0> xs = IDs({x});
  const ModelTerm quantitative(&xs, nullptr, &project.variables);
  EXPECT_EQ(quantitative.GetNumExpandedColumns(), 1);
  EXPECT_FALSE(quantitative.GetColumnTerm(1, &project.variables)->HasQualitative());
  const NCIntegralVector<unsigned long, 0> pq = IDs({p, q});
  const ModelTerm product(&pq, nullptr, &project.variables);
  // Three settings times two give six columns. The last factor varies fastest: column 3 has
  // settings (2, 1) and column 4 has (2, 2).
  ASSERT_EQ(product.GetNumExpandedColumns(), 6);
  std::vector<std::pair<unsigned long, unsigned long>> settings;
  for (int k = 1; k <= 6; ++k) {
    auto column = product.GetColumnTerm(k, &project.variables);
    settings.emplace_back(column->GetQualSetting(1), column->GetQualSetting(2));
  }
  EXPECT_EQ(settings, (std::vector<std::pair<unsigned long, unsigned long>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}));
  // A column number past the count gives a null pointer, which callers have to check for.
  EXPECT_EQ(product.GetColumnTerm(7, &project.variables), nullptr);

  const NCIntegralVector<unsigned long, 0> s = IDs({single});
  const ModelTerm one(&s, nullptr, &project.variables);
  // A qualitative variable with a single setting expands to one column that carries no setting.
  EXPECT_EQ(one.GetNumExpandedColumns(), 1);
  EXPECT_FALSE(one.GetColumnTerm(1, &project.variables)->HasQualitative());

  // Going back from a column to its model term drops the setting, so the term stands for all three
  // columns of P again.
  const ModelTerm fromColumn(Term({p}, {}, {2}), &project.variables);
  EXPECT_EQ(fromColumn.GetNumExpandedColumns(), 3);
  EXPECT_EQ(ModelTerm(Term({x}, {2}), &project.variables).GetUserID(&project.variables, 1), "x.L2");
  EXPECT_EQ(ModelTerm(Term({x, 4242}), &project.variables).GetUserID(&project.variables, 1), "");
}

TEST(ModelTermTest, ClassesTakePartInOrderOnly) {
  const NCIntegralVector<unsigned long, 0> mothers = IDs({3});
  ModelTerm a(&mothers, nullptr, nullptr), b(&mothers, nullptr, nullptr);
  a.SetClass(1);
  b.SetClass(2);
  // Equality ignores the classes but the order does not, so two terms can be equal while one sorts
  // before the other. CompLessWithoutClasses is the comparison that agrees with equality.
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(a.CompLessWithoutClasses(b));
  ModelTerm all(&mothers, nullptr, nullptr);
  // A term without classes belongs to every class, and adding class 0 keeps it so. Once classes 1
  // and 2 are named, class 3 is excluded.
  EXPECT_TRUE(all.BelongsToClass(3));
  EXPECT_TRUE(all.ExplicitelyBelongsToClass(0));
  all.AddClass(0);
  EXPECT_TRUE(all.BelongsToClass(3));
  ModelTerm some(&mothers, nullptr, nullptr);
  some.AddClass(1);
  some.AddClass(2);
  EXPECT_FALSE(some.BelongsToClass(3));
}

TEST(ModelTermTest, StreamVersions) {
  const NCIntegralVector<unsigned long, 0> mothers = IDs({3, 5});
  const NCIntegralVector<int, -99> lags = Ints({0, 1});
  ModelTerm term(&mothers, &lags, nullptr);
  term.AddClass(2);
  term.AddClass(7);
  ModelTerm back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(term), back));
  EXPECT_TRUE(back == term);
  EXPECT_EQ(back.GetClasses(), (std::set<int>{2, 7}));
  EXPECT_EQ(back.GetNumExpandedColumns(), 1);

  // A version 1 record ends with a single class number. Even 0 is read as a set holding 0, not as
  // an empty set.
  for (int stored : {5, 0}) {
    std::ostringstream v1(std::ios::binary);
    worksettest::WriteHead(v1, "MT", 1);
    v1 << mothers;
    const char noLags = 0;
    v1.write(&noLags, 1);
    const std::int32_t expanded = 1;
    v1.write(reinterpret_cast<const char*>(&expanded), 4);
    const std::int32_t classNumber = stored;
    v1.write(reinterpret_cast<const char*>(&classNumber), 4);
    ModelTerm old;
    ASSERT_TRUE(worksettest::ReadBytes(v1.str(), old));
    EXPECT_EQ(old.GetClasses(), (std::set<int>{stored}));
  }
}

TEST(TermSorterTest, LowerOrderThenRepetitionThenDatasetOrder) {
  const unsigned long A = 30, B = 10, D = 20;  // IDs deliberately not in dataset order
  TermSorter sorter;
  sorter.SetVariableOrder({A, B, D});
  std::vector<NCIntegralVector<unsigned long, 0>> mothers = {IDs({A, B, D}), IDs({B, B}), IDs({A, A, B}),
                                                             IDs({A, B}),    IDs({B}),    IDs({A, A}),
                                                             IDs({A})};
  std::vector<ModelTerm> terms;
  for (const auto& m : mothers) terms.emplace_back(&m, nullptr, nullptr);
  std::vector<const ModelTerm*> order;
  // The pointers refer to elements of the vector, so it must be completely filled first; growing
  // it later could move the terms and leave the pointers dangling.
  for (const ModelTerm& t : terms) order.push_back(&t);
  // The sort takes its own copy of the sorter, so the variable order has to be set before this
  // call.
  std::sort(order.begin(), order.end(), sorter);
  std::vector<std::vector<unsigned long>> got;
  for (const ModelTerm* t : order) {
    std::vector<unsigned long> ids;
    for (int k = 1; k <= t->GetTermOrder(); ++k) ids.push_back(t->GetMotherVariable(k));
    got.push_back(ids);
  }
  // Fewer factors come first. Among equals, a repeated mother goes ahead, so B*B precedes A*B and
  // A*A*B precedes A*B*D. Dataset order settles the rest: A comes before B despite its larger
  // identifier.
  EXPECT_EQ(got, (std::vector<std::vector<unsigned long>>{{A}, {B}, {A, A}, {B, B}, {A, B}, {A, A, B}, {A, B, D}}));
}

TEST(TermSorterTest, LagsAndAbsentVariables) {
  TermSorter sorter;
  sorter.SetVariableOrder({1, 2});
  const NCIntegralVector<unsigned long, 0> a = IDs({1}), b = IDs({2}), absent = IDs({99});
  const NCIntegralVector<int, -99> one = Ints({1}), two = Ints({2});
  const ModelTerm aLag1(&a, &one, nullptr), aLag2(&a, &two, nullptr), plainB(&b, nullptr, nullptr);
  const ModelTerm unknown(&absent, nullptr, nullptr), unknownLagged(&absent, &one, nullptr);
  // Being unlagged outweighs dataset order here: variable 2 without a lag sorts before variable 1
  // with one.
  EXPECT_EQ(sorter.CompareTerms(&plainB, &aLag1), TermSorter::Less);
  EXPECT_EQ(sorter.CompareTerms(&aLag1, &aLag2), TermSorter::Less);
  // A variable missing from the given order sorts ahead of the known ones.
  EXPECT_EQ(sorter.CompareTerms(&unknown, &plainB), TermSorter::Less);
  // Distinct terms over the same absent variable still have an order.
  EXPECT_EQ(sorter.CompareTerms(&unknown, &unknownLagged), TermSorter::Less);
  EXPECT_EQ(sorter.CompareTerms(&unknownLagged, &unknown), TermSorter::Greater);
  // With lags switched off, terms that differ only in their lag compare as equal.
  sorter.SetUseLags(false);
  EXPECT_EQ(sorter.CompareTerms(&aLag1, &aLag2), TermSorter::Equal);
}
