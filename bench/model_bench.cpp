// The layers above the PLS fitter: a generated 10,000 x 1,000 table with
// one response goes through a project (a new project on streams kept in
// memory in blocks, each byte written once and read in place; the
// dataset, the default workset, its pipe and piped data stored as a
// model), then five PLS components are fitted through the project's
// model, each cross-validated with seven groups, and the model is saved to
// the project after the fifth (OnionModel::FitComponents; each call of
// NextComponent would write the whole model again). Beside it, the bare fitter on the same table, scaled
// the same way, so that the overhead of the model layer shows.
//
// Run from a Release build:
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DOZ_BUILD_BENCH=ON
//   cmake --build build-rel --target model_bench
//   build-rel/bin/model_bench
//
// Cases, each on one thread and on every processor this process may use:
// "ModelLayer/fit" times the five components through the model (workset
// made once, outside the timing); "ModelLayer/workset+fit" times
// everything from the new project to the saved model; "BareFitter" the
// fitter and its cross-validation alone. The two model-layer cases also run
// the bare fitter in every iteration, alternating with their own work and
// outside their timing, so that on a machine others share both see the
// same load: counter "vsBare" is the case's time over the bare fitter's in
// the same run, "bare_ms" the bare fitter's mean. Counter "Q2cum" shows
// that the cases fit the same model; "threads" the team asked for.
// ModelLayer/fit prints on stderr a digest of the results of the model it
// saved, as the project reads them back (scores, loadings, weights, DModX
// and the statistics of every component): the same digest from two builds
// shows the same bits.
//
// Under callgrind, where wall time on a shared machine tells little, the
// bare fitter and the model layer's fit are collected apart: run, on one
// command line,
//
//   valgrind --tool=callgrind --collect-atstart=no build-rel/bin/model_bench
//       --benchmark_filter='ModelLayer/fit/10000x1000/threads:1' --benchmark_min_time=0.001
//
// and each run of either leaves a dump marked "bare" or "model layer"
// whose instruction count (its "totals:" line) is that part's alone.
#include <benchmark/benchmark.h>
#include <omp.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <streambuf>
#include <istream>
#include <map>
#include <memory>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "ThreadPair.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/pls/NCPLSModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "project/core/NCProject.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

constexpr int kRows = 10000;
constexpr int kColumns = 1000;
constexpr int kLatent = 6;
constexpr int kComponents = 5;
constexpr int kGroups = 7;
constexpr int kIterationLimit = 200;

// The response first, then the X columns: X = T P' + noise with latent
// scales 10, 7, 5, 3.5, 2.5, 1.7 and noise 0.5; y = T b + noise.
const Matrix& GetRawTable() {
  static std::unique_ptr<Matrix> table;
  if (table) return *table;
  std::mt19937 random(20240517u);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  const float scale[kLatent] = {10.0f, 7.0f, 5.0f, 3.5f, 2.5f, 1.7f};
  std::vector<float> p(static_cast<std::size_t>(kColumns) * kLatent);
  for (float& v : p) v = normal(random) / std::sqrt(static_cast<float>(kLatent));
  table = std::make_unique<Matrix>(kRows, kColumns + 1, 0.0f);
  Vector row(kColumns + 1, 0.0f);
  for (int i = 1; i <= kRows; ++i) {
    float t[kLatent];
    for (float& v : t) v = normal(random);
    for (int j = 1; j <= kColumns; ++j) {
      const float* pj = &p[static_cast<std::size_t>(j - 1) * kLatent];
      float v = 0.5f * normal(random);
      for (int a = 0; a < kLatent; ++a) v += scale[a] * t[a] * pj[a];
      row(j + 1, v + 100.0f);
    }
    row(1, t[0] * 2.0f - t[1] + 0.5f * t[3] + 0.3f * normal(random) + 50.0f);
    table->SetRow(i, row);
  }
  return *table;
}

// Collects a part of a case under callgrind and dumps it under its name;
// nothing outside valgrind (or without its header). bench/table_passes.sh
// counts each part's reads of memory that way.
class CollectedPart {
 public:
  explicit CollectedPart(const char* name) : name(name) {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
  }
  ~CollectedPart() {
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name);
#endif
  }
  CollectedPart(const CollectedPart&) = delete;
  CollectedPart& operator=(const CollectedPart&) = delete;

 private:
  [[maybe_unused]] const char* name;
};

// The streams kept in memory, written and read the way a project file
// takes them: each byte of an output stream is copied once into blocks of
// its own, which readers then read in place. A string stream doubles its
// buffer as it grows, copies it when it is deleted and again for every
// reader, so a 40 MB table went through four to five times its size of
// fresh pages, a cost no file-backed source has and that the model layer
// does not own. Scratch streams stay MemoryStreamSource's own.
class BlockStreamSource : public MemoryStreamSource {
 public:
  void DeleteSource(const char* name) const override {
    if (!IsReadOnly()) streams.erase(name);
  }
  bool StreamExists(const char* name) const override { return streams.count(name) != 0; }
  std::istream* GetIStream(const char* name) const override {
    const auto found = streams.find(name);
    return found == streams.end() ? nullptr : new BlockIStream(found->second);
  }
  std::iostream* GetIOStream(const char* name) const override {
    const auto found = streams.find(name);
    if (found == streams.end()) return nullptr;
    return new TextStream(streams, name, Text(*found->second));
  }
  std::ostream* GetOStream(const char* name) const override {
    if (IsReadOnly()) return nullptr;
    return new BlockStream(streams, name);
  }
  const char* GetFirstStreamName() const override {
    next = streams.begin();
    return GetNextStreamName();
  }
  const char* GetNextStreamName() const override {
    if (next == streams.end()) return nullptr;
    return (next++)->first.c_str();
  }

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    std::size_t size, used;
  };
  using Content = std::vector<Block>;
  using Store = std::map<std::string, std::shared_ptr<const Content>>;

  static std::size_t Size(const Content& blocks) {
    std::size_t size = 0;
    for (const Block& block : blocks) size += block.used;
    return size;
  }
  static std::string Text(const Content& blocks) {
    std::string text;
    text.reserve(Size(blocks));
    for (const Block& block : blocks) text.append(block.bytes.get(), block.used);
    return text;
  }

  // Blocks of doubling size up to 4 MB. A seek (a stream directory goes
  // back to fill in its header) moves the put area to the block holding
  // the position; a block's length is the furthest byte written to it.
  // Where each block starts is kept, so that a position is found as in a
  // file, without adding up the blocks before it at every tell and seek
  // (a stored row's directory tells and seeks seven times).
  class Blocks : public std::streambuf {
   public:
    Content Take() {
      Close();
      return std::move(blocks);
    }

   protected:
    int_type overflow(int_type c) override {
      Close();
      if (current + 1 < blocks.size()) {
        ++current;
      } else {
        const std::size_t size = blocks.empty() ? kFirst : std::min(kLargest, 2 * blocks.back().size);
        starts.push_back(blocks.empty() ? 0 : starts.back() + blocks.back().used);
        blocks.push_back(Block{std::unique_ptr<char[]>(new char[size]), size, 0});
        current = blocks.size() - 1;
      }
      char* begin = blocks[current].bytes.get();
      setp(begin, begin + blocks[current].size);
      if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
      return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      std::streamsize done = 0;
      while (done < n) {
        if (pptr() == epptr()) overflow(traits_type::eof());
        const std::streamsize room = std::min<std::streamsize>(n - done, epptr() - pptr());
        std::memcpy(pptr(), s + done, static_cast<std::size_t>(room));
        pbump(static_cast<int>(room));
        done += room;
      }
      return done;
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
      if ((which & std::ios_base::out) == 0) return pos_type(off_type(-1));
      Close();
      off_type base = 0;
      if (dir == std::ios_base::cur)
        base = static_cast<off_type>(Here());
      else if (dir == std::ios_base::end)
        base = static_cast<off_type>(Total());
      return seekpos(pos_type(base + off), which);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
      const off_type wanted = static_cast<off_type>(position);
      if ((which & std::ios_base::out) == 0 || wanted < 0 || static_cast<std::size_t>(wanted) > Total())
        return pos_type(off_type(-1));
      Close();
      const std::size_t at = static_cast<std::size_t>(wanted);
      // The last block starting at or before the position (the end of a
      // full block is the start of the next one, where there is one).
      const std::size_t k = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin());
      if (k > 0) {
        const std::size_t rest = at - starts[k - 1];
        const Block& block = blocks[k - 1];
        if (rest < block.size && rest <= block.used) {
          current = k - 1;
          char* begin = block.bytes.get();
          setp(begin, begin + block.size);
          pbump(static_cast<int>(rest));
          return position;
        }
      }
      // At the very end, the last block full: the next write adds one.
      if (!blocks.empty() && at == Total()) {
        current = blocks.size() - 1;
        char* end = blocks[current].bytes.get() + blocks[current].size;
        setp(end, end);
        return position;
      }
      return at == 0 && blocks.empty() ? position : pos_type(off_type(-1));
    }

   private:
    static constexpr std::size_t kFirst = 4096, kLargest = std::size_t(1) << 22;
    void Close() {
      if (blocks.empty()) return;
      Block& block = blocks[current];
      const std::size_t used = std::max(block.used, static_cast<std::size_t>(pptr() - block.bytes.get()));
      if (used == block.used) return;
      block.used = used;
      // A block before the last one grew: the starts after it move.
      for (std::size_t k = current + 1; k < blocks.size(); ++k) starts[k] = starts[k - 1] + blocks[k - 1].used;
    }
    std::size_t Here() const {
      return blocks.empty() ? 0 : starts[current] + static_cast<std::size_t>(pptr() - blocks[current].bytes.get());
    }
    std::size_t Total() const { return blocks.empty() ? 0 : starts.back() + blocks.back().used; }
    Content blocks;
    std::vector<std::size_t> starts;  // where each block starts in the stream
    std::size_t current = 0;
  };

  // Hands its blocks to the store when deleted, as MemoryStreamSource's
  // streams hand over their text.
  class BlockStream : public std::ostream {
   public:
    BlockStream(Store& target, std::string name) : std::ostream(nullptr), target(target), name(std::move(name)) {
      rdbuf(&blocks);
    }
    ~BlockStream() override { target[name] = std::make_shared<const Content>(blocks.Take()); }

   private:
    Blocks blocks;
    Store& target;
    std::string name;
  };

  // Reads a stream's blocks in place; seeks to any position in them.
  class BlockReader : public std::streambuf {
   public:
    explicit BlockReader(std::shared_ptr<const Content> content) : content(std::move(content)) { Enter(0, 0); }

   protected:
    int_type underflow() override {
      if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
      for (std::size_t k = current + 1; k < content->size(); ++k)
        if ((*content)[k].used != 0) {
          Enter(k, 0);
          return traits_type::to_int_type(*gptr());
        }
      return traits_type::eof();
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
      off_type base = 0;
      if (dir == std::ios_base::cur) {
        for (std::size_t k = 0; k < current && k < content->size(); ++k) base += static_cast<off_type>((*content)[k].used);
        base += static_cast<off_type>(gptr() - eback());
      } else if (dir == std::ios_base::end) {
        base = static_cast<off_type>(Size(*content));
      }
      return seekpos(pos_type(base + off), which);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
      const off_type wanted = static_cast<off_type>(position);
      if ((which & std::ios_base::in) == 0 || wanted < 0 || static_cast<std::size_t>(wanted) > Size(*content))
        return pos_type(off_type(-1));
      std::size_t rest = static_cast<std::size_t>(wanted);
      for (std::size_t k = 0; k < content->size(); ++k) {
        if (rest < (*content)[k].used) {
          Enter(k, rest);
          return position;
        }
        rest -= (*content)[k].used;
      }
      Enter(content->size(), 0);  // at the end
      return position;
    }

   private:
    void Enter(std::size_t k, std::size_t at) {
      current = k;
      if (k >= content->size()) {
        setg(nullptr, nullptr, nullptr);
        return;
      }
      char* begin = (*content)[k].bytes.get();
      setg(begin, begin + at, begin + (*content)[k].used);
    }
    std::shared_ptr<const Content> content;
    std::size_t current = 0;
  };

  class BlockIStream : public std::istream {
   public:
    explicit BlockIStream(std::shared_ptr<const Content> content) : std::istream(nullptr), reader(std::move(content)) {
      rdbuf(&reader);
    }

   private:
    BlockReader reader;
  };

  // Reading and writing an existing stream: its text in a string stream,
  // handed back as one block when deleted.
  class TextStream : public std::stringstream {
   public:
    TextStream(Store& target, std::string name, std::string text)
        : std::stringstream(std::move(text), std::ios::in | std::ios::out | std::ios::binary),
          target(target),
          name(std::move(name)) {}
    ~TextStream() override {
      std::string text = std::move(*rdbuf()).str();
      Content content;
      content.push_back(Block{std::unique_ptr<char[]>(new char[text.size() + 1]), text.size(), text.size()});
      std::memcpy(content.back().bytes.get(), text.data(), text.size());
      target[name] = std::make_shared<const Content>(std::move(content));
    }

   private:
    Store& target;
    std::string name;
  };

  mutable Store streams;
  mutable Store::const_iterator next = streams.end();
};

// OZ_MODEL_FIT=one-at-a-time in the environment fits the model layer's
// components by NextComponent, each call writing the whole model, as the
// benchmark did before FitComponents, for a before/after in one build.
// OZ_MODEL_FIT=announced: FitComponents tells the project, which brings
// its record of the model's statistics up to date, as the program's fits
// do (its Y residuals of every component); otherwise the fit is as quiet
// as the one-at-a-time calls, for a like-for-like ratio.
bool Announced() {
  static const bool chosen = [] {
    const char* how = std::getenv("OZ_MODEL_FIT");
    return how != nullptr && std::string(how) == "announced";
  }();
  return chosen;
}

bool OneComponentAtATime() {
  static const bool chosen = [] {
    const char* how = std::getenv("OZ_MODEL_FIT");
    return how != nullptr && std::string(how) == "one-at-a-time";
  }();
  return chosen;
}

using ProjectHold = OvPointer<NCProject, MemberFuncDeleter<NCProject>>;
using DataSetHold = OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>;

// A project on memory streams holding the table as dataset 1 and its
// default workset (response Y, unit variance) as model 1.
struct ProjectWithWorkset {
  BlockStreamSource source;
  ProjectHold project;
  int model = 0;

  ProjectWithWorkset() {
    project = ProjectHold(new NCProject);
    project->IAmCreated();
    if (!project->Init(&source, true)) return;
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = true;
    options.cvRounds = kGroups;
    project->SetProjectModelOptions(options);
    const Matrix& table = GetRawTable();
    DatasetComponents parts;
    parts.name = "Generated";
    parts.variables = new std::vector<VariableInfo*>;
    for (int j = 0; j <= kColumns; ++j) {
      std::string name(j == 0 ? "y" : "x");
      if (j > 0) name += std::to_string(j);
      auto* variable = new QuantitativeVariableInfo(CString(name.c_str()), CString(), -1, -1, VariableInfo::Ordinary);
      if (j == 0) variable->SetVariableBlock(VariableInfo::YIncluded);
      parts.variables->push_back(variable);
    }
    parts.observations = new std::vector<ObservationInfo*>;
    for (int i = 1; i <= kRows; ++i) {
      std::string name("o");
      name += std::to_string(i);
      parts.observations->push_back(new ObservationInfo(CString(name.c_str())));
    }
    parts.data = new Matrix(table);
    DataSetHold dataSet(project->CreateDataset(&parts, false));
    if (dataSet.Get() == nullptr) return;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
    const bool saved = pipe != nullptr && project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                               ModelTypeE::PLSModel, false, 0);
    if (saved) model = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
  }
  ~ProjectWithWorkset() {
    if (project.Get() != nullptr) project->RemoveProject();
  }
  ProjectWithWorkset(const ProjectWithWorkset&) = delete;
  ProjectWithWorkset& operator=(const ProjectWithWorkset&) = delete;

  // Five components through the project's model, saved once after the
  // last, as the program's fits save them (see OZ_MODEL_FIT); Q2cum.
  float Fit(benchmark::State& state) {
    const CollectedPart collected("model layer");
    ProjectionModel* model = project->GetModel(this->model);
    auto* pls = dynamic_cast<NCPLSModel*>(model);
    if (pls == nullptr) {
      state.SkipWithError("the project made no PLS model");
      if (model != nullptr) model->DecrementUseCount();
      return 0.0f;
    }
    if (OneComponentAtATime()) {
      for (int a = 1; a <= kComponents; ++a)
        if (!pls->NextComponent(nullptr, true, true)) break;
    } else {
      pls->FitComponents(kComponents, nullptr, !Announced());
    }
    if (pls->GetComponents() != kComponents) state.SkipWithError("a component failed");
    const float q2 = pls->GetQ2Cum(pls->GetComponents());
    model->DecrementUseCount();
    return q2;
  }

  // A 32-bit FNV-1a digest of the fitted model's results, read back from
  // the model the project loads from its saved stream: scores, loadings,
  // weights, Y weights and scores, DModX and the fit statistics of every
  // component. The same digest from two builds shows the same bits (the
  // stream itself also holds the time of the save).
  std::uint32_t SavedModelDigest() const {
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](float v) {
      unsigned char bytes[sizeof v];
      std::memcpy(bytes, &v, sizeof v);
      for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
    };
    const auto addMatrix = [&add](const Matrix& m) {
      for (int i = 1; i <= m.SizeRows(); ++i)
        for (int j = 1; j <= m.SizeColumns(); ++j) add(m[i][j]);
    };
    ProjectionModel* loaded = project->GetModel(model);
    auto* pls = dynamic_cast<NCPLSModel*>(loaded);
    if (pls != nullptr) {
      addMatrix(pls->GetT());
      addMatrix(pls->GetP(TriState::No));
      addMatrix(pls->GetW(TriState::No));
      addMatrix(pls->GetC());
      addMatrix(pls->GetU());
      for (int a = 1; a <= pls->GetComponents(); ++a) {
        const Vector d = pls->GetDModX(a, TriState::No, TriState::No);
        for (int i = 1; i <= d.Size(); ++i) add(d[i]);
        for (float v : {pls->GetQ2(a), pls->GetQ2Cum(a), pls->GetQ2Lim(a), pls->GetR2X(a), pls->GetR2Y(a),
                        pls->GetSSX(a), pls->GetEigenValue(a)})
          add(v);
      }
    }
    if (loaded != nullptr) loaded->DecrementUseCount();
    return hash;
  }
};

// The table scaled as the default workset scales it: centred, unit
// variance with N - 1.
struct ScaledTable {
  Matrix x, y;
  ScaledTable() : x(kRows, kColumns, 0.0f), y(kRows, 1, 0.0f) {
    const Matrix& table = GetRawTable();
    for (int j = 1; j <= kColumns + 1; ++j) {
      const double mean = table.GetColumnMean(j), sd = table.GetColumnStdDev(j, -1.0f);
      for (int i = 1; i <= kRows; ++i) {
        const float v = static_cast<float>((table[i][j] - mean) / sd);
        if (j == 1)
          y(i, 1, v);
        else
          x(i, j - 1, v);
      }
    }
  }
};

const ScaledTable& GetScaledTable() {
  static const ScaledTable scaled;
  return scaled;
}

// Five components with cross-validation on the bare fitter; Q2cum.
float FitBare() {
  const CollectedPart collected("bare");
  const ScaledTable& table = GetScaledTable();
  NCPLS pls(&table.x, &table.y, kIterationLimit);
  // The rounds' groups told before the first component, as the model
  // layer tells them.
  const NCIntegralVector<int, -99> groups = GetDeafultCVGroupsVector(kRows, kGroups);
  pls.SetCrossValidationGroups(groups.GetPtr(), kGroups);
  const Vector reference(1, static_cast<float>(kRows - 1));
  float cum = 0.0f;
  Vector cumVar(1, 0.0f);
  for (int a = 1; a <= kComponents; ++a) {
    pls.NextComponent(nullptr, nullptr, true, true);
    std::unique_ptr<PLSCrossValidation> cv;
    if (a == 1)
      cv = std::make_unique<PLSCrossValidation>(&pls, kGroups, nullptr);
    else
      cv = std::make_unique<PLSCrossValidation>(&pls, cum, cumVar, kGroups, nullptr);
    const Vector w = (*pls.GetWprim())[a];
    cv->NextComponent(&w, kIterationLimit, reference, nullptr, true);
    cum = cv->GetQ2TotCum();
    cumVar = cv->GetQ2YVarCum();
    pls.CalculateResiduals();
  }
  return cum;
}

using bench::ReportThreads;
using bench::Restore;
using bench::SetThreads;

// The processor time of the calling thread, in seconds: on one thread the
// whole work of a case, without the waits for a processor that wall time
// also counts on a machine others share.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The bare fitter's time for the model-layer cases, measured in their own
// iterations, outside their timing.
struct BareClock {
  double seconds = 0.0, cpu = 0.0;
  int runs = 0;
  void Run(benchmark::State& state) {
    state.PauseTiming();
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(FitBare());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += ThreadSeconds() - cpuStart;
    ++runs;
    state.ResumeTiming();
  }
  // caseCpu < 0: no processor-time ratio (a team of threads shares the work).
  void Report(benchmark::State& state, double caseSeconds, double caseCpu) const {
    if (runs == 0 || seconds <= 0.0) return;
    state.counters["bare_ms"] = 1000.0 * seconds / runs;
    state.counters["vsBare"] = caseSeconds / seconds;
    if (caseCpu >= 0.0 && cpu > 0.0) state.counters["vsBareCPU"] = caseCpu / cpu;
  }
};

// The wall time (and the thread's processor time) of the timed parts of a
// case, for the ratios.
struct CaseClock {
  std::chrono::steady_clock::time_point since;
  double cpuSince = 0.0;
  double seconds = 0.0, cpu = 0.0;
  void Start() {
    cpuSince = ThreadSeconds();
    since = std::chrono::steady_clock::now();
  }
  void Stop() {
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    cpu += ThreadSeconds() - cpuSince;
  }
};

void ModelLayerFit(benchmark::State& state, int threads) {
  GetScaledTable();
  SetThreads(threads);
  double q2 = 0;
  std::uint32_t digest = 0;
  BareClock bare;
  CaseClock own;
  for (auto _ : state) {
    bare.Run(state);
    state.PauseTiming();
    std::unique_ptr<ProjectWithWorkset> fixture;
    {
      const CollectedPart collected("workset");
      fixture = std::make_unique<ProjectWithWorkset>();
    }
    if (fixture->model == 0) {
      state.SkipWithError("the workset could not be stored");
      break;
    }
    state.ResumeTiming();
    own.Start();
    q2 = fixture->Fit(state);
    own.Stop();
    state.PauseTiming();
    digest = fixture->SavedModelDigest();
    fixture.reset();
    state.ResumeTiming();
  }
  state.counters["Q2cum"] = q2;
  std::fprintf(stderr, "ModelLayer/fit/threads:%s: saved model digest %08x\n", threads == 1 ? "1" : "all",
               static_cast<unsigned>(digest));
  bare.Report(state, own.seconds, threads == 1 ? own.cpu : -1.0);
  ReportThreads(state);
  Restore();
}

void ModelLayerWorksetAndFit(benchmark::State& state, int threads) {
  GetScaledTable();
  SetThreads(threads);
  double q2 = 0;
  BareClock bare;
  CaseClock own;
  for (auto _ : state) {
    bare.Run(state);
    own.Start();
    {
      ProjectWithWorkset fixture;
      if (fixture.model == 0) {
        state.SkipWithError("the workset could not be stored");
        break;
      }
      q2 = fixture.Fit(state);
    }
    own.Stop();
  }
  state.counters["Q2cum"] = q2;
  bare.Report(state, own.seconds, threads == 1 ? own.cpu : -1.0);
  ReportThreads(state);
  Restore();
}

void BareFitter(benchmark::State& state, int threads) {
  GetScaledTable();
  SetThreads(threads);
  float cum = 0.0f;
  for (auto _ : state) {
    cum = FitBare();
    benchmark::DoNotOptimize(cum);
  }
  state.counters["Q2cum"] = cum;
  ReportThreads(state);
  Restore();
}

}  // namespace

int main(int argc, char** argv) {
  struct Case {
    const char* name;
    void (*run)(benchmark::State&, int);
  };
  const Case cases[] = {{"ModelLayer/fit/10000x1000", &ModelLayerFit},
                        {"ModelLayer/workset+fit/10000x1000", &ModelLayerWorksetAndFit},
                        {"BareFitter/10000x1000", &BareFitter}};
  for (int threads : {1, 0})
    for (const Case& c : cases) bench::RegisterAtThreads(c.name, threads, c.run);
  return bench::RunRegistered(argc, argv);
}
