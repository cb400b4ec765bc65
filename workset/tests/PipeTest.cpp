// Block pipes and the pipe pair: the forward and backward path against a
// numpy reference, the stored records, and the missing-value questions of a
// load.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/testing/UserCommScope.h"
#include "numeric/scaling/TransformStruct.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/ExpandSegment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/PipeFront.h"
#include "workset/pipes/PipeYSide.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::Column;
using worksettest::Ints;
using worksettest::M;
using worksettest::Matrix;
using worksettest::Term;

namespace {

// Releases a pipe pair through its use count.
struct ReleasePipe {
  void operator()(PSPipe* pipe) const {
    if (pipe != nullptr) pipe->DecrementUseCount();
  }
};
typedef std::unique_ptr<PSPipe, ReleasePipe> PipeHolder;

// The numbers of tests/data/pipe_reference.txt (made by reference/pipe_reference.py).
struct Reference {
  std::vector<std::vector<float>> raw, piped;
  std::vector<double> weights, offsets;
  double crossWeight = 0, crossOffset = 0;

  Reference() {
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/pipe_reference.txt");
    auto readRows = [&in](int rows, int columns) {
      std::vector<std::vector<float>> m(rows, std::vector<float>(columns));
      for (auto& row : m)
        for (float& v : row) in >> v;
      return m;
    };
    raw = readRows(20, 4);
    weights.resize(4);
    offsets.resize(4);
    for (double& w : weights) in >> w;
    for (double& o : offsets) in >> o;
    in >> crossWeight >> crossOffset;
    piped = readRows(20, 5);
    EXPECT_TRUE(in.good());
  }
};

// A project with variables A, B, C, D (and E for a Y block), their IDs in
// data-column order, and observations O1.. for the rows.
struct PipeProject {
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> variables;
  NCIntegralVector<unsigned long, 0> rows;

  explicit PipeProject(int rowCount) {
    for (const char* name : {"A", "B", "C", "D", "E"})
      variables.push_back(datasettest::AddVariable(project, name));
    for (int r = 1; r <= rowCount; ++r)
      rows.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
  }
  ColumnTerm Simple(int k, int lag = 0) const {
    return lag != 0 ? Term({variables[k]}, {lag}) : Term({variables[k]});
  }
};


// log10 -> UV -> A*B -> UV of A*B, with the reference's weights and offsets.
BlockPipe* ReferencePipe(const PipeProject& p, const Reference& ref) {
  ColumnTerms simple;
  for (int k = 1; k <= 4; ++k) simple.AppendTerm(p.Simple(k));
  auto* pipe = new BlockPipe(&p.project);
  pipe->SetPipeFront(new PipeFront(&simple));
  auto* transform = new TransformSegment(&p.project);
  auto* base = new ScaleSegment(&p.project, ScaleSegment::BaseScaler);
  for (int k = 1; k <= 4; ++k) {
    transform->AddTransform(worksettest::Log10Transform(), simple[k]);
    base->AddScale(new ColumnTerm(simple[k]), static_cast<float>(ref.weights[k - 1]),
                   static_cast<float>(ref.offsets[k - 1]));
  }
  const ColumnTerm cross = Term({p.variables[1], p.variables[2]});
  auto* expand = new ExpandSegment(&p.project);
  expand->AppendTerm(cross);
  auto* second = new ScaleSegment(&p.project, ScaleSegment::ExpandedScaler);
  second->AddScale(new ColumnTerm(cross), static_cast<float>(ref.crossWeight), static_cast<float>(ref.crossOffset));
  pipe->AddPipeSegment(transform);
  pipe->AddPipeSegment(base);
  pipe->AddPipeSegment(expand);
  pipe->AddPipeSegment(second);
  pipe->SetIsCenterd(true);
  return pipe;
}

std::unique_ptr<PSData> Load(const PSPipe& pipe, const PipeProject& p, const NCDataMatrix<float>& data,
                             bool checkMissing, float threshold = 0.5f) {
  return std::unique_ptr<PSData>(pipe.Load(&data, &p.project, &p.variables, &p.rows, threshold, false, nullptr,
                                           nullptr, checkMissing, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace

TEST(PipeTest, ForwardMatchesNumpyAndBackReturnsRawValues) {
  const Reference ref;
  PipeProject p(20);
  PipeHolder pipe(new PSPipe(ReferencePipe(p, ref), nullptr, &p.project, 1, 0, nullptr));
  NCDataMatrix<float> data(20, 5, 1.0f);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) data(r, c, ref.raw[r - 1][c - 1]);
  datasettest::UserCommScope user(new ScriptedUserComm());
  auto piped = Load(*pipe, p, data, false);
  ASSERT_TRUE(piped);
  const BlockData& x = *piped->GetXData();
  ASSERT_EQ(x.values.SizeColumns(), 5);
  ASSERT_EQ(x.values.SizeRows(), 20);
  EXPECT_TRUE(x.centered);
  EXPECT_EQ(x.terms[5], Term({p.variables[1], p.variables[2]}));
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_NEAR(x.values[r][c], ref.piped[r - 1][c - 1], 1e-5) << r << "," << c;

  NCDataMatrix<float> back = x.values;
  ASSERT_TRUE(pipe->Back(&back, &x.terms, true, BlockE::XBlock, nullptr, nullptr));
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) EXPECT_NEAR(back[r][c], ref.raw[r - 1][c - 1], 1e-5 * ref.raw[r - 1][c - 1]);

  // Without the transformation the values stay in log units.
  NCDataMatrix<float> logs = x.values;
  ASSERT_TRUE(pipe->Back(&logs, &x.terms, false, BlockE::XBlock, nullptr, nullptr));
  EXPECT_NEAR(logs[1][1], std::log10(ref.raw[0][0]), 1e-5);

  NCDataVector<float> one = x.values.GetColumn(2);
  ASSERT_TRUE(pipe->Back(&one, &x.terms[2], true, BlockE::XBlock, nullptr, nullptr));
  EXPECT_NEAR(one[3], ref.raw[2][1], 1e-5 * ref.raw[2][1]);
  EXPECT_FALSE(pipe->Back(&one, &x.terms[2], true, BlockE::YBlock, nullptr, nullptr));

  // An offset map replaces the base offsets of its variables, for later loads too.
  std::map<unsigned long, float> offsetMap{{p.variables[1], 0.25f}};
  auto remapped = std::unique_ptr<PSData>(pipe->Load(&data, &p.project, &p.variables, &p.rows, 0.5f, false, nullptr,
                                                     nullptr, false, nullptr, nullptr, &offsetMap, nullptr));
  ASSERT_TRUE(remapped);
  EXPECT_FLOAT_EQ(pipe->GetTermOffsets(&x.terms, BlockE::XBlock)[1], 0.25f);
  EXPECT_FLOAT_EQ(pipe->GetTermOffsets(&x.terms, BlockE::XBlock)[5], static_cast<float>(ref.crossOffset));

  const NCDataVector<float> weights = pipe->GetTermWeights(&x.terms, BlockE::XBlock);
  EXPECT_FLOAT_EQ(weights[5], static_cast<float>(ref.crossWeight));
  EXPECT_FLOAT_EQ(weights[1], static_cast<float>(ref.weights[0]));
}

TEST(PipeTest, RecordsRoundTripByteForByte) {
  const Reference ref;
  PipeProject p(20);
  std::unique_ptr<BlockPipe> block(ReferencePipe(p, ref));
  const std::string blockBytes = worksettest::Bytes(*block);
  const std::string head("\x09\x00" "BlockPipe" "\x02\x00" "\x03\x00" "USB" "\x01\x00", 18);
  ASSERT_GE(blockBytes.size(), head.size());
  EXPECT_EQ(blockBytes.substr(0, head.size()), head);

  BlockPipe readBlock(&p.project);
  ASSERT_TRUE(worksettest::ReadBytes(blockBytes, readBlock));
  EXPECT_EQ(worksettest::Bytes(readBlock), blockBytes);
  const std::vector<const std::type_info*> kinds = {&typeid(TransformSegment), &typeid(ScaleSegment),
                                                    &typeid(ExpandSegment)};
  for (const std::type_info* kind : kinds) EXPECT_NE(readBlock.GetPipeSegment(*kind, 1), nullptr);
  EXPECT_NE(readBlock.GetPipeSegment(typeid(ScaleSegment), 2), nullptr);
  EXPECT_EQ(readBlock.GetPipeSegment(typeid(ScaleSegment), 3), nullptr);
  EXPECT_EQ(readBlock.GetPipeSegment(typeid(ScaleSegment), 1)->GetProject(), &p.project);

  VariableExcludeStructVecMap* map = new VariableExcludeStructVecMap;
  (*map)[p.variables[1]].push_back(ExcludeStruct(p.Simple(1), -99, 5, 0, 0, -99, -99, ExcludeStruct::Absolute,
                                                 ExcludeStruct::Absolute, ExcludeStruct::Remove, ExcludeStruct::Off,
                                                 nullptr, 0, -1, -1));
  PipeHolder pair(new PSPipe(block.release(), new BlockPipe(readBlock), &p.project, 2, 3, map));
  const std::string pairBytes = worksettest::Bytes(*pair);
  PipeHolder readPair(new PSPipe(&p.project));
  ASSERT_TRUE(worksettest::ReadBytes(pairBytes, *readPair));
  EXPECT_EQ(worksettest::Bytes(*readPair), pairBytes);
  EXPECT_EQ(readPair->GetClass(), 3);
  ASSERT_NE(readPair->GetVariableToLimitMap(), nullptr);
  EXPECT_EQ(readPair->GetVariableToLimitMap()->at(p.variables[1]).size(), 1u);

  // A segment record of a version its class does not read fails the block pipe.
  const std::string tag("\x0c\x00" "ScaleSegment", 14);
  const std::size_t name = blockBytes.find(tag);
  const std::size_t record = blockBytes.find(tag, name + tag.size());
  ASSERT_NE(record, std::string::npos);
  std::string bad = blockBytes;
  bad[record + tag.size()] = 9;
  BlockPipe refused(&p.project);
  EXPECT_FALSE(worksettest::ReadBytes(bad, refused));
}

// The Y side of a stored pipe read without its X block takes values back
// with the bits of the whole pipe's Y block, knows its limits, and refuses
// what the whole pipe's reader refuses in the part it reads; a record of
// the first layout is left to the whole reader.
TEST(PipeTest, TheYSideOfAStoredPipeIsReadWithoutItsXBlock) {
  const Reference ref;
  PipeProject p(20);
  // log10 of E, then scaled: a Y block whose way back is more than a copy.
  const auto yBlock = [&p] {
    ColumnTerms terms;
    terms.AppendTerm(p.Simple(5));
    auto* pipe = new BlockPipe(&p.project);
    pipe->SetPipeFront(new PipeFront(&terms));
    auto* transform = new TransformSegment(&p.project);
    transform->AddTransform(worksettest::Log10Transform(), terms[1]);
    auto* scale = new ScaleSegment(&p.project, ScaleSegment::BaseScaler);
    scale->AddScale(new ColumnTerm(terms[1]), 3.7f, 0.41f);
    pipe->AddPipeSegment(transform);
    pipe->AddPipeSegment(scale);
    pipe->SetIsCenterd(true);
    return pipe;
  };
  ColumnTerms yTerms;
  yTerms.AppendTerm(p.Simple(5));
  NCDataMatrix<float> values(20, 1, 0.0f);
  for (int r = 1; r <= 20; ++r) values(r, 1, 0.173f * static_cast<float>(r - 10) + 0.011f * static_cast<float>(r * r));
  values(6, 1, NCMisVal<float>);

  // The scale segments' records by their tags: the X block's come first in
  // the pipe's record (its directories' offsets differ from the block's own
  // record, so the block is not found as it stands). A version no reader
  // knows makes a segment, and its block, unreadable.
  const std::string scaleTag("\x0c\x00" "ScaleSegment", 14);
  const auto tagsIn = [&scaleTag](const std::string& bytes) {
    std::vector<std::size_t> at;
    for (std::size_t k = bytes.find(scaleTag); k != std::string::npos; k = bytes.find(scaleTag, k + scaleTag.size()))
      at.push_back(k);
    return at;
  };
  enum Damage { None, XBlock, YBlock, FirstLayout, NotAPipe };
  struct Case {
    const char* name;
    bool withY, withLimits;
    Damage damage;
    bool sideRead, wholeRead;
  };
  const Case cases[] = {
      {"X and Y blocks", true, false, None, true, true},
      {"with variable limits", true, true, None, true, true},
      {"without a Y block", false, false, None, true, true},
      {"the X block damaged", true, true, XBlock, true, false},
      {"the Y block damaged", true, false, YBlock, false, false},
      {"a record of the first layout", true, false, FirstLayout, false, false},
      {"a block pipe's record", true, false, NotAPipe, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VariableExcludeStructVecMap* map = nullptr;
    if (c.withLimits) {
      map = new VariableExcludeStructVecMap;
      (*map)[p.variables[2]].push_back(ExcludeStruct(p.Simple(2), -99, 5, 0, 0, -99, -99, ExcludeStruct::Absolute,
                                                     ExcludeStruct::Absolute, ExcludeStruct::Remove,
                                                     ExcludeStruct::Off, nullptr, 0, -1, -1));
    }
    std::unique_ptr<BlockPipe> x(ReferencePipe(p, ref)), y(c.withY ? yBlock() : nullptr);
    const std::string xBytes = worksettest::Bytes(*x);
    const std::string yBytes = c.withY ? worksettest::Bytes(*y) : std::string();
    PipeHolder pair(new PSPipe(x.release(), y.release(), &p.project, 4, 2, map));
    std::string bytes = worksettest::Bytes(*pair);
    ASSERT_FALSE(bytes.empty());
    const std::vector<std::size_t> tags = tagsIn(bytes);
    const std::size_t xTags = tagsIn(xBytes).size();
    ASSERT_EQ(tags.size(), xTags + tagsIn(yBytes).size());
    ASSERT_GT(xTags, 0u);
    switch (c.damage) {
      case XBlock:
        for (std::size_t k = 0; k < xTags; ++k) bytes[tags[k] + scaleTag.size()] = 9;
        break;
      case YBlock:
        ASSERT_GT(tags.size(), xTags);
        for (std::size_t k = xTags; k < tags.size(); ++k) bytes[tags[k] + scaleTag.size()] = 9;
        break;
      case FirstLayout:
        // The version behind the tag "PSPipe".
        ASSERT_EQ(bytes.substr(0, 8), std::string("\x06\x00" "PSPipe", 8));
        bytes[8] = 1;
        break;
      case NotAPipe:
        bytes = xBytes;
        break;
      case None:
        break;
    }
    std::istringstream in(bytes, std::ios::binary);
    const std::unique_ptr<PipeYSide> side = PipeYSide::Read(in, &p.project);
    PipeHolder whole(new PSPipe(&p.project));
    EXPECT_EQ(worksettest::ReadBytes(bytes, *whole), c.wholeRead);
    ASSERT_EQ(side != nullptr, c.sideRead);
    if (!side) continue;
    EXPECT_EQ(side->HasYPipe(), c.withY);
    EXPECT_EQ(side->HasVariableLimits(), c.withLimits);
    // The way back against the Y block of the pipe as it was written.
    NCDataMatrix<float> expected = values, got = values;
    EXPECT_EQ(pair->Back(&expected, &yTerms, true, BlockE::YBlock, nullptr, nullptr), c.withY);
    EXPECT_EQ(side->Back(&got, &yTerms, true), c.withY);
    if (!c.withY) continue;
    EXPECT_EQ(got.GetNumMisVal(), expected.GetNumMisVal());
    for (int r = 1; r <= 20; ++r) {
      const float a = got[r][1], b = expected[r][1];
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << r << ": " << a << " against " << b;
    }
    EXPECT_NE(got[2][1], values[2][1]);
  }

  // A live pipe's Y side is the pipe's own, with its use held.
  PipeHolder live(new PSPipe(ReferencePipe(p, ref), yBlock(), &p.project, 4, 2, nullptr));
  {
    const PipeYSide side((live->IncrementUseCount(), live.get()));
    EXPECT_EQ(live->GetUseCount(), 2);
    EXPECT_TRUE(side.HasYPipe());
    EXPECT_FALSE(side.HasVariableLimits());
    NCDataMatrix<float> expected = values, got = values;
    ASSERT_TRUE(live->Back(&expected, &yTerms, true, BlockE::YBlock, nullptr, nullptr));
    ASSERT_TRUE(side.Back(&got, &yTerms, true));
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(got[r][1], expected[r][1]) << r;
  }
  EXPECT_EQ(live->GetUseCount(), 1);
}

TEST(PipeTest, SharingAndUseCount) {
  const Reference ref;
  PipeProject p(20);
  auto* pipe = new PSPipe(ReferencePipe(p, ref), nullptr, &p.project, 1, 0, nullptr);
  PSPipe* copy = new PSPipe(*pipe);
  EXPECT_EQ(copy->GetXPipe(), pipe->GetXPipe());
  copy->Unlink();
  EXPECT_NE(copy->GetXPipe(), pipe->GetXPipe());
  EXPECT_EQ(worksettest::Bytes(*copy->GetXPipe()), worksettest::Bytes(*pipe->GetXPipe()));
  pipe->IncrementUseCount();
  pipe->DecrementUseCount();
  EXPECT_EQ(pipe->GetUseCount(), 1);
  pipe->DecrementUseCount();
  EXPECT_NE(copy->GetXPipe(), nullptr);
  copy->DecrementUseCount();
}

namespace {

// X from A..D (4 columns) and Y from E; the rows have 0, 2, 3, 4 and 3
// missing X values.
struct MissingCase {
  PipeProject p{5};
  NCDataMatrix<float> data = Matrix({{1, 2, 3, 4, 10},
                                     {1, M, M, 4, 20},
                                     {M, M, M, 4, 30},
                                     {M, M, M, M, 40},
                                     {1, M, M, M, 50}});
  PipeHolder pipe;

  explicit MissingCase(int lag = 0) {
    ColumnTerms x, y;
    for (int k = 1; k <= 4; ++k) x.AppendTerm(p.Simple(k, lag));
    y.AppendTerm(p.Simple(5));
    auto* xPipe = new BlockPipe(&p.project);
    xPipe->SetPipeFront(new PipeFront(&x));
    auto* yPipe = new BlockPipe(&p.project);
    yPipe->SetPipeFront(new PipeFront(&y));
    pipe.reset(new PSPipe(xPipe, yPipe, &p.project, 1, 0, nullptr));
  }
};

}  // namespace

TEST(PipeTest, LoadOffersRowsAboveTheMissingThreshold) {
  struct Case {
    std::vector<int> answers;
    std::vector<float> keptY;  // null result when empty
    std::size_t questions;
  };
  const std::vector<Case> cases = {
      {{5}, {}, 1},                        // cancel
      {{2}, {10, 20}, 1},                  // yes to all at row 3
      {{3, 1, 3}, {10, 20, 30, 50}, 3},    // no, yes, no
      {{4}, {10, 20, 30, 40, 50}, 1},      // no to all
  };
  for (const Case& c : cases) {
    MissingCase m;
    auto* user = new ScriptedUserComm();
    for (int a : c.answers) user->AddAnswer(a);
    datasettest::UserCommScope scope(user);
    const NCIntegralVector<unsigned long, 0> callerRows = m.p.rows;
    auto piped = Load(*m.pipe, m.p, m.data, true);
    EXPECT_EQ(user->QuestionsAsked(), c.questions);
    EXPECT_EQ(m.p.rows, callerRows);
    if (c.keptY.empty()) {
      EXPECT_EQ(piped, nullptr);
      continue;
    }
    ASSERT_TRUE(piped);
    EXPECT_EQ(Column(piped->GetYData()->values, 1), c.keptY);
    EXPECT_EQ(piped->GetXData()->values.SizeRows(), static_cast<int>(c.keptY.size()));
    ASSERT_EQ(piped->GetObsIDs()->Size(), static_cast<int>(c.keptY.size()));
    EXPECT_EQ((*piped->GetObsIDs())[1], m.p.rows[1]);
    EXPECT_EQ((*piped->GetObsIDs())[c.keptY.size()], m.p.rows[static_cast<int>(c.keptY.back() / 10)]);
    EXPECT_STREQ(user->GetEntries()[0].details, "The observation 'O3' has 75.00% missing values.");
  }
}

// With the answers kept, a second load of the same rows asks nothing and
// leaves out what the first left out; a cancelled question is no answer.
TEST(PipeTest, KeptAnswersAreGivenAgainWithoutAsking) {
  struct Case {
    std::vector<int> answers;
    std::vector<float> keptY;  // null result when empty
    std::size_t questionsAgain;
  };
  const std::vector<Case> cases = {
      {{5}, {}, 1},                      // cancel: asked again
      {{2}, {10, 20}, 0},                // yes to all at row 3
      {{3, 1, 3}, {10, 20, 30, 50}, 0},  // no, yes, no
      {{4}, {10, 20, 30, 40, 50}, 0},    // no to all: the rest recorded as kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.front());
    MissingCase m;
    PSPipe::MissingAnswers answers;
    const PSPipe::MissingAnswersScope kept(answers);
    {
      auto* user = new ScriptedUserComm();
      for (int a : c.answers) user->AddAnswer(a);
      datasettest::UserCommScope scope(user);
      Load(*m.pipe, m.p, m.data, true);
    }
    EXPECT_EQ(answers.empty(), c.keptY.empty());
    auto* again = new ScriptedUserComm();
    again->AddAnswer(5);
    datasettest::UserCommScope scope(again);
    auto piped = Load(*m.pipe, m.p, m.data, true);
    EXPECT_EQ(again->QuestionsAsked(), c.questionsAgain);
    if (c.keptY.empty()) continue;
    ASSERT_TRUE(piped);
    EXPECT_EQ(Column(piped->GetYData()->values, 1), c.keptY);
  }
}

TEST(PipeTest, AllLaggedXDropsItsFirstRowsWithoutAsking) {
  MissingCase m(2);
  m.data = Matrix({{1, 2, 3, 4, 10}, {1, 2, 3, 4, 20}, {1, 2, 3, 4, 30}, {1, 2, 3, 4, 40}, {1, 2, 3, 4, 50}});
  auto* user = new ScriptedUserComm();
  datasettest::UserCommScope scope(user);
  auto piped = Load(*m.pipe, m.p, m.data, true);
  ASSERT_TRUE(piped);
  EXPECT_EQ(user->QuestionsAsked(), 0u);
  EXPECT_EQ(Column(piped->GetYData()->values, 1), (std::vector<float>{30, 40, 50}));
  EXPECT_EQ((*piped->GetObsIDs())[1], m.p.rows[3]);
  auto unchecked = Load(*m.pipe, m.p, m.data, false);
  EXPECT_EQ(unchecked->GetXData()->values.SizeRows(), 5);
  auto lagged = m.pipe->GetLagedXVariables();
  EXPECT_EQ(lagged->size(), 4u);
  EXPECT_TRUE(m.pipe->GetLagedYVariables()->empty());
}

TEST(PipeTest, PipedDataRecords) {
  MissingCase m;
  datasettest::UserCommScope scope(new ScriptedUserComm());
  auto piped = Load(*m.pipe, m.p, m.data, false);
  ASSERT_TRUE(piped);
  EXPECT_EQ(piped->GetColumnTerm(4), &piped->GetXData()->terms[4]);
  EXPECT_EQ(piped->GetColumnTerm(5), &piped->GetYData()->terms[1]);
  EXPECT_EQ(piped->GetColumnTerm(6), nullptr);
  const std::string bytes = worksettest::Bytes(*piped);
  PSData back;
  ASSERT_TRUE(worksettest::ReadBytes(bytes, back));
  EXPECT_EQ(back.GetClasses(), nullptr);
  EXPECT_EQ(worksettest::Bytes(back), bytes);

  BlockData centred = *piped->GetXData();
  centred.centered = true;
  BlockData joined = centred;
  joined.Concat(*piped->GetYData());
  EXPECT_FALSE(joined.centered);
  EXPECT_EQ(joined.values.SizeColumns(), 5);
  EXPECT_EQ(joined.terms[5], m.p.Simple(5));
}

TEST(PipeTest, PickedRowsArePipedAsTheDataRowsTheyName) {
  // Rows piped by their places in the data come out as those rows of the
  // whole table: a trim of chosen observations counts places in the data,
  // not in the picked rows. A lagged pipe takes the picked rows as a table
  // of their own.
  PipeProject p(6);
  ColumnTerms simple;
  for (int k = 1; k <= 4; ++k) simple.AppendTerm(p.Simple(k));
  auto* block = new BlockPipe(&p.project);
  block->SetPipeFront(new PipeFront(&simple));
  auto* scale = new ScaleSegment(&p.project, ScaleSegment::BaseScaler);
  for (int k = 1; k <= 4; ++k) scale->AddScale(new ColumnTerm(simple[k]), 2.0f, 1.0f);
  block->AddPipeSegment(scale);
  // Values of A above 5 become 0 in observations 2 and 5 only.
  const NCIntegralVector<int, -99> chosen = Ints({2, 5});
  auto* limits = new VariableExcludeStructVecMap;
  (*limits)[p.variables[1]].push_back(ExcludeStruct(Term({p.variables[1]}), -99, 5, 0, 0, 0, -99,
                                                    ExcludeStruct::Absolute, ExcludeStruct::Absolute,
                                                    ExcludeStruct::Absolute, ExcludeStruct::Off, &chosen, 0, -1, -1));
  PipeHolder pipe(new PSPipe(block, nullptr, &p.project, 1, 0, limits));
  NCDataMatrix<float> data(6, 5, 0.0f);
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 5; ++c) data(r, c, c == 1 ? 10.0f * r : static_cast<float>(r + c));
  datasettest::UserCommScope user(new ScriptedUserComm());
  const std::unique_ptr<PSData> whole(pipe->Load(&data, &p.project, &p.variables, &p.rows, 0.5f, true, nullptr,
                                                 nullptr, false, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(whole);
  const NCDataMatrix<float>& all = whole->GetXData()->values;
  ASSERT_EQ(all[2][1], all[5][1]) << "both trimmed to the same value";
  ASSERT_NE(all[2][1], all[3][1]);
  const std::vector<std::vector<int>> picks = {{4, 5, 6}, {1, 2}, {5}, {2, 5}, {1, 3, 6}};
  for (const std::vector<int>& pick : picks) {
    SCOPED_TRACE("first pick " + std::to_string(pick[0]) + " of " + std::to_string(pick.size()));
    NCIntegralVector<int, -99> rows;
    NCIntegralVector<unsigned long, 0> ids;
    for (int r : pick) {
      rows.push_back(r);
      ids.push_back(p.rows[r]);
    }
    const std::unique_ptr<PSData> piped(pipe->Load(&data, &p.project, &p.variables, &ids, 0.5f, true, nullptr,
                                                   nullptr, false, nullptr, nullptr, nullptr, nullptr, &rows));
    ASSERT_TRUE(piped);
    const NCDataMatrix<float>& x = piped->GetXData()->values;
    ASSERT_EQ(x.SizeRows(), rows.Size());
    ASSERT_EQ(piped->GetObsIDs()->Size(), rows.Size());
    for (int i = 1; i <= rows.Size(); ++i) {
      EXPECT_EQ((*piped->GetObsIDs())[i], p.rows[rows[i]]);
      for (int c = 1; c <= 4; ++c) EXPECT_EQ(x[i][c], all[rows[i]][c]) << i << "," << c;
    }
    EXPECT_EQ(x.GetNumMisVal(), 0);
  }

  MissingCase lagged(1);
  const NCIntegralVector<int, -99> rows = Ints({2, 4, 5});
  NCDataMatrix<float> own(0, 5, 0.0f);
  NCIntegralVector<unsigned long, 0> ids;
  for (int r : {2, 4, 5}) {
    own.push_back(lagged.data[r]);
    ids.push_back(lagged.p.rows[r]);
  }
  const std::unique_ptr<PSData> alone(lagged.pipe->Load(&own, &lagged.p.project, &lagged.p.variables, &ids, 0.5f,
                                                        false, nullptr, nullptr, false, nullptr, nullptr, nullptr,
                                                        nullptr));
  const std::unique_ptr<PSData> picked(lagged.pipe->Load(&lagged.data, &lagged.p.project, &lagged.p.variables, &ids,
                                                         0.5f, false, nullptr, nullptr, false, nullptr, nullptr,
                                                         nullptr, nullptr, &rows));
  ASSERT_TRUE(alone);
  ASSERT_TRUE(picked);
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(Column(picked->GetXData()->values, c), Column(alone->GetXData()->values, c));
  EXPECT_EQ(Column(picked->GetYData()->values, 1), (std::vector<float>{20, 40, 50}));
}
