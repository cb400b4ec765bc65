// The batch road run as a user runs it, the program started without a
// display: a table of three batches becomes a batch project with a batch
// model, whether the template's batch import settings name the batch column,
// the column is headed "$BatchID", a batch template finds it by its name, or
// one column holds batch and phase together; then a new batch is added as a
// prediction set and read against the model's control limits. The aligned
// series come from ozprintseries; the reference values from
// reference/batch_projects.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/core/ProgramFolderTest.h"

namespace {

using namespace programrunner;
using Matrix = std::vector<std::vector<double>>;

const std::string kData = std::string(OZ_TEST_DATA_DIR) + "/../projectcreation/data/";

void WriteBatchTable(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Batch import settings: the batch in "Lot"; batch and phase together in
// "Step" (B1P1: "B1" the batch, "P1" the phase).
const char kLotSettings[] =
    "<BatchImportSettings><BatchID PrimaryID=\"Lot\" StartPos=\"0\" Length=\"-1\"/></BatchImportSettings>";
const char kStepSettings[] =
    "<BatchImportSettings><BatchID PrimaryID=\"Step\" StartPos=\"0\" Length=\"2\"/><PhaseID PrimaryID=\"Step\" "
    "StartPos=\"2\" Length=\"-1\"/></BatchImportSettings>";

// A PLS template (OPLS with opls) of the maturity (by default "Time")
// against the other columns, with the given batch import settings ("" for
// none).
std::string BatchTemplate(const std::string& batchSettings, const std::string& maturity = "Time", bool opls = false) {
  return "<html><head><title>t</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings Description=\"\" "
         "Application=\"\" IsGeneric=\"0\"/><ProjectSettings>" +
         batchSettings + "<ModelSettings UseOPLS=\"" + (opls ? "1" : "0") +
         "\" AutoFitMaxNumComponents=\"-1\"><Variables Qualitative=\"\" ID=\"Obs\" "
         "YVariables=\"" + maturity + "\" Excluded=\"\"/></ModelSettings></ProjectSettings></Configuration>--></head><body>"
         "</body></html>\n";
}

std::map<std::string, Matrix> Reference() {
  std::map<std::string, Matrix> matrices;
  std::ifstream in(kData + "batch_projects_reference.txt");
  std::string name;
  int rows = 0, columns = 0;
  while (in >> name >> rows >> columns) {
    Matrix m(static_cast<std::size_t>(rows), std::vector<double>(static_cast<std::size_t>(columns)));
    for (auto& row : m)
      for (double& v : row) in >> v;
    matrices[name] = m;
  }
  return matrices;
}

// The rows of a CSV series below its header, without their labels.
Matrix CsvValues(const std::string& text) {
  Matrix rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    // The label may be quoted and hold commas (no quotes inside).
    const std::size_t labelEnd = line[0] == '"' ? line.find('"', 1) + 1 : 0;
    std::istringstream cells(line.substr(labelEnd));
    std::string cell;
    std::getline(cells, cell, ',');
    std::vector<double> values;
    while (std::getline(cells, cell, ',')) values.push_back(cell.empty() ? NAN : std::strtod(cell.c_str(), nullptr));
    // A missing value in the last column leaves the line ending in a comma.
    if (!line.empty() && line.back() == ',') values.push_back(NAN);
    rows.push_back(values);
  }
  return rows;
}

// The number after "what: " in a summary.
int BatchSummaryCount(const std::string& summary, const std::string& what) {
  const std::size_t at = summary.find(what + ": ");
  return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + what.size() + 2);
}

// Compares with the sign of a component's scores matched to the reference
// (a component's sign is arbitrary); returns that sign.
double ExpectNear(const Matrix& found, const Matrix& expected, double sign, const std::string& what) {
  EXPECT_EQ(found.size(), expected.size()) << what;
  if (found.size() != expected.size() || found.empty()) return sign;
  if (sign == 0) sign = (found[0][0] < 0) == (expected[0][0] < 0) ? 1.0 : -1.0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].size(), expected[i].size()) << what << " row " << i;
    for (std::size_t j = 0; j < found[i].size() && j < expected[i].size(); ++j)
      EXPECT_NEAR(found[i][j], sign * expected[i][j], 2e-4) << what << " row " << i + 1 << " point " << j + 1;
  }
  return sign;
}

class BatchProjectRoadTest : public ProgramFolderTest {
protected:
  BatchProjectRoadTest() : ProgramFolderTest("ozbatch") {}
  RunResult Ozmira(const std::vector<std::string>& arguments) { return Run(OZ_OZMIRA_PROGRAM, arguments); }
  RunResult Series(const std::string& project, const std::string& series, int component, int model = 1) {
    return Run(OZ_PRINT_SERIES_TOOL, {project, series, std::to_string(model), std::to_string(component)});
  }
  Matrix SeriesValues(const std::string& project, const std::string& series, int component, int model = 1) {
    const RunResult printed = Series(project, series, component, model);
    EXPECT_EQ(printed.status, 0) << series << ": " << printed.err;
    return CsvValues(printed.out);
  }

  // The model's aligned scores, and their average +- 3 standard deviations,
  // against the reference, for the components the reference has; the sign
  // of each component's scores against the reference's.
  // The matrices of the reference named with prefix (that of a phase's
  // model, or none), those of the given model.
  std::vector<double> ExpectTrajectories(const std::string& project, int components,
                                         const std::map<std::string, Matrix>& reference,
                                         const std::string& prefix = "", int model = 1) {
    std::vector<double> signs;
    const Matrix grid = SeriesValues(project, "AlignedTimeMaturity", 1, model);
    ExpectNear(grid, reference.at(prefix + "GRID"), 1.0, "maturity grid");
    for (int a = 1; a <= components && reference.count(prefix + "T" + std::to_string(a) + "_ALIGNED"); ++a) {
      const std::string c = std::to_string(a);
      const double sign = ExpectNear(SeriesValues(project, "AlignedT", a, model),
                                     reference.at(prefix + "T" + c + "_ALIGNED"), 0, "aligned t" + c);
      const Matrix statistics = SeriesValues(project, "AlignedTAvgSD", a, model);
      EXPECT_EQ(statistics.size(), 2u) << "the average and the standard deviation";
      if (statistics.size() != 2) continue;
      Matrix limits(2);
      for (std::size_t j = 0; j < statistics[0].size(); ++j) {
        limits[0].push_back(statistics[0][j] + 3 * statistics[1][j]);
        limits[1].push_back(statistics[0][j] - 3 * statistics[1][j]);
      }
      // A flipped component swaps the upper and the lower limit.
      if (sign < 0) std::swap(limits[0], limits[1]);
      ExpectNear(limits, reference.at(prefix + "T" + c + "_LIMITS"), sign, "limits of t" + c);
      signs.push_back(sign);
    }
    return signs;
  }
};

struct BatchCase {
  const char* name;
  const char* table;
  const char* templateName;
  const char* batchSettings;
  int phases;  // 0: none
  // A template that asks for OPLS (the create-project page's Relationships
  // objective): the batches still get the batch model.
  bool opls = false;
};

TEST_F(BatchProjectRoadTest, EveryWayOfNamingTheBatchesGivesTheBatchModelOfTheReference) {
  const BatchCase cases[] = {
      {"lot", "batch_lot.csv", "lot.oztemplate", kLotSettings, 0},
      {"header", "batch_header.csv", "plain.oztemplate", "", 0},
      {"named", "batch_named.csv", "runs_batch_pls.oztemplate", "", 0},
      {"combined", "batch_combined.csv", "steps.oztemplate", kStepSettings, 2},
      {"header_opls", "batch_header.csv", "plain_opls.oztemplate", "", 0, true},
      {"combined_opls", "batch_combined.csv", "steps_opls.oztemplate", kStepSettings, 2, true},
  };
  const auto reference = Reference();
  ASSERT_EQ(reference.count("T1_ALIGNED"), 1u) << "the reference file is read";
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string templatePath = folder + "/" + c.templateName;
    WriteBatchTable(templatePath, BatchTemplate(c.batchSettings, "Time", c.opls));
    const std::string project = "out/" + std::string(c.name) + ".otp";
    const RunResult made = Ozmira({"/i", kData + c.table, "/o", project, "/a", templatePath, "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {project});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_NE(summary.out.find("batch project: 3 batches, " + std::to_string(c.phases) + " phases"),
              std::string::npos)
        << summary.out;
    EXPECT_NE(summary.out.find("batch model: yes"), std::string::npos) << summary.out;
    const int components = BatchSummaryCount(summary.out, "components");
    ASSERT_GE(components, 1) << summary.out;
    if (c.phases == 0) {
      ExpectTrajectories(project, components, reference);
      EXPECT_EQ(summary.out.find(", mother"), std::string::npos) << summary.out;
      continue;
    }
    // With phases every phase has a batch model of its own, fitted on its
    // phase's rows alone (nine of the eighteen each), all made from one
    // mother workset; the first phase's model is the active one.
    EXPECT_NE(summary.out.find("model: M1 "), std::string::npos) << summary.out;
    std::set<std::string> mothers;
    for (int phase = 1; phase <= c.phases; ++phase) {
      SCOPED_TRACE("phase " + std::to_string(phase));
      const std::string p = "P" + std::to_string(phase);
      const std::string line =
          "model M" + std::to_string(phase) + ": PLS-Class(" + p + "), class " + p + ", 9 observations, ";
      const std::size_t at = summary.out.find(line);
      ASSERT_NE(at, std::string::npos) << summary.out;
      const std::string rest = summary.out.substr(at + line.size(), summary.out.find('\n', at) - at - line.size());
      const int phaseComponents = std::atoi(rest.c_str());
      EXPECT_GE(phaseComponents, 2) << rest;
      const std::size_t mother = rest.find("components, batch model, mother BM");
      EXPECT_NE(mother, std::string::npos) << rest;
      if (mother != std::string::npos) mothers.insert(rest.substr(mother));
      ExpectTrajectories(project, phaseComponents, reference, p + "_", phase);
    }
    EXPECT_EQ(summary.out.find("model M3:"), std::string::npos) << summary.out;
    EXPECT_EQ(mothers.size(), 1u) << "one mother workset for the phases' models";
  }
}

// A template that names no maturity (as the generic objectives do) still
// gives the batch model, against the batches' relative time "$Time" (each
// row's place in its batch), which the project then holds; its grid runs
// over the median batch's places, 0 to 5 for batches of 6, 7 and 5 rows.
TEST_F(BatchProjectRoadTest, WithoutAMaturityTheBatchModelRunsAgainstTheRelativeTime) {
  WriteBatchTable(folder + "/t.oztemplate", BatchTemplate(kLotSettings, ""));
  const std::string project = "out/time.otp";
  const RunResult made = Ozmira({"/i", kData + "batch_lot.csv", "/o", project, "/a", folder + "/t.oztemplate", "/hide"});
  ASSERT_EQ(made.status, 0) << made.err;
  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {project});
  ASSERT_EQ(summary.status, 0) << summary.err;
  EXPECT_NE(summary.out.find("batch project: 3 batches, 0 phases"), std::string::npos) << summary.out;
  EXPECT_NE(summary.out.find("batch model: yes"), std::string::npos) << summary.out;
  const Matrix grid = SeriesValues(project, "AlignedTimeMaturity", 1);
  ExpectNear(grid, {{0, 1, 2, 3, 4, 5}}, 1.0, "relative time grid");
  const Matrix aligned = SeriesValues(project, "AlignedT", 1);
  ASSERT_EQ(aligned.size(), 3u) << "one row per batch";
  const RunResult variables = Run(OZ_PRINT_SERIES_TOOL, {project, "YVarRes", "1"});
  EXPECT_NE(variables.out.find("$Time"), std::string::npos) << variables.out << variables.err;
}

// Batches at their edges, each a variant of the three batches of
// batch_lot.csv: a batch of one row, a gap of missing values, one batch
// only, a time that falls back, a time beyond the float range. Every one
// gives its project; what the model cannot show is said on stderr, naming
// the batches, and no series holds a missing value as a number or a
// percentage above 100.
TEST_F(BatchProjectRoadTest, BatchesAtTheirEdgesAreToldAndNoSeriesCountsAMissingValue) {
  std::ifstream in(kData + "batch_lot.csv");
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), 19u) << "a header and 18 rows";
  using Rows = std::vector<std::vector<std::string>>;
  // Rows by their name ("o10"); columns Obs, Lot, Time, X1, X2, X3.
  const auto row = [](Rows& r, const std::string& name) -> std::vector<std::string>& {
    for (auto& cells : r)
      if (cells[0] == name) return cells;
    throw std::runtime_error(name);
  };
  const struct EdgeCase {
    const char* name;
    std::function<void(Rows&)> edit;
    std::vector<std::string> batches;  // of the out-of-control summary
    std::vector<std::string> told;     // on stderr
    std::vector<std::string> judged;   // the batches that have a percentage
  } cases[] = {
      {"normal", [](Rows&) {}, {"B1", "B2", "B3"}, {}, {"B1", "B2", "B3"}},
      {"one row",
       [](Rows& r) { r.push_back({"o19", "B4", "0", "1.2", "1.1", "0.9"}); },
       {"B1", "B2", "B3", "B4"},
       {"Batch B4 of the batch model M1 has fewer than two rows with a maturity value: it cannot be aligned, and "
        "the control charts leave it out."},
       {"B1", "B2", "B3"}},
      {"gap",
       [&](Rows& r) {
         for (const char* name : {"o9", "o10", "o11"}) row(r, name)[3] = "";
       },
       {"B1", "B2", "B3"},
       {},
       {"B1", "B2", "B3"}},
      {"one batch",
       [](Rows& r) { r.resize(7); },
       {"B1"},
       {"The batch model M1 has one batch only (B1): control limits need at least two batches, so its control "
        "charts have no limits and judge no batch out of control."},
       {}},
      {"backwards",
       [&](Rows& r) { row(r, "o10")[2] = "0.25"; },
       {"B1", "B2", "B3"},
       {"The maturity of the batch model M1 runs backwards in batch B2: the values that fall back were moved just "
        "past the value before them, so that the batch can be aligned."},
       {"B1", "B2", "B3"}},
      // A time written backwards in every batch is aligned as a maturity
      // that falls, and said as one batch that falls back is.
      {"backwards in every batch",
       [](Rows& r) {
         // Written and read without the process's locale.
         for (std::size_t i = 1; i < r.size(); ++i) {
           const std::string& time = r[i][2];
           double t = 0;
           std::from_chars(time.data(), time.data() + time.size(), t);
           char text[32];
           r[i][2] = std::string(text, std::to_chars(text, text + sizeof text, 1 - t).ptr);
         }
       },
       {"B1", "B2", "B3"},
       {"The maturity of the batch model M1 runs backwards in every batch: it was taken as a maturity that falls, "
        "and the batches were aligned from its largest value down to its smallest."},
       {"B1", "B2", "B3"}},
      // Only its own row loses its time: the rest of B2 keeps theirs.
      {"beyond the float range",
       [&](Rows& r) { row(r, "o10")[2] = "1e39"; },
       {"B1", "B2", "B3"},
       {},
       {"B1", "B2", "B3"}},
  };
  WriteBatchTable(folder + "/t.oztemplate", BatchTemplate(kLotSettings));
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rows edited = rows;
    c.edit(edited);
    std::string text;
    for (const auto& cells : edited) {
      for (std::size_t j = 0; j < cells.size(); ++j) text += (j ? "," : "") + cells[j];
      text += "\n";
    }
    const std::string table = folder + "/edge.csv";
    WriteBatchTable(table, text);
    const std::string project = "out/edge_" + std::to_string(&c - cases) + ".otp";
    const RunResult made = Ozmira({"/i", table, "/o", project, "/a", folder + "/t.oztemplate", "/hide"});
    ASSERT_EQ(made.status, 0) << made.err;
    for (const std::string& told : c.told) EXPECT_NE(made.err.find(told), std::string::npos) << made.err;
    if (c.told.empty()) {
      EXPECT_EQ(made.err.find("batch model M1"), std::string::npos) << made.err;
    }
    // A row without a time leaves the model alone (the one beyond the
    // float range, o10): the other rows of its batch keep theirs.
    const bool overflow = std::string(c.name) == "beyond the float range";
    const std::size_t asked = made.err.find("exclude this observation");
    EXPECT_EQ(asked != std::string::npos, overflow) << made.err;
    if (overflow) {
      EXPECT_NE(made.err.find("The observation '10' contains " + programrunner::NumberOfAProgram("100.00") +
                                 "% missing values"), std::string::npos) << made.err;
      EXPECT_EQ(made.err.find("exclude this observation", asked + 1), std::string::npos) << made.err;
    }

    for (int a = 1; a <= 2; ++a) {
      SCOPED_TRACE("component " + std::to_string(a));
      const RunResult summary = Series(project, "TAlignedOOC", a);
      ASSERT_EQ(summary.status, 0) << summary.err;
      const std::string header = summary.out.substr(0, summary.out.find('\n'));
      std::string expectedHeader = "Batches";
      for (const std::string& b : c.batches) expectedHeader += "," + b;
      EXPECT_EQ(header, expectedHeader);
      const Matrix percentages = CsvValues(summary.out);
      ASSERT_EQ(percentages.size(), 1u);
      ASSERT_EQ(percentages[0].size(), c.batches.size());
      for (std::size_t b = 0; b < c.batches.size(); ++b) {
        const double p = percentages[0][b];
        const bool judged = std::find(c.judged.begin(), c.judged.end(), c.batches[b]) != c.judged.end();
        if (judged) {
          EXPECT_TRUE(p >= 0 && p <= 100) << c.batches[b] << ": " << p;
        } else {
          EXPECT_TRUE(std::isnan(p)) << c.batches[b] << " has no percentage, not " << p;
        }
      }
      // The trajectories and their limits: a missing value is an empty
      // cell, never the marker as a number.
      for (const char* series : {"AlignedT", "AlignedTAvgSD", "AlignedDModX"}) {
        const RunResult printed = Series(project, series, a);
        ASSERT_EQ(printed.status, 0) << series << ": " << printed.err;
        for (const auto& values : CsvValues(printed.out))
          for (double v : values) EXPECT_TRUE(std::isnan(v) || (std::isfinite(v) && v != -99)) << series << ": " << v;
      }
    }
    if (overflow) {
      // B2 (the second row) has a score at every grid point: its other
      // rows kept their times.
      const Matrix aligned = SeriesValues(project, "AlignedT", 1);
      ASSERT_EQ(aligned.size(), 3u);
      for (double v : aligned[1]) EXPECT_FALSE(std::isnan(v));
    }
  }
}

// A new batch added with "/p" becomes a prediction set of one batch,
// aligned on the model's grid and read against the model's limits; the
// project finds its batch column as the project was told it (the
// template's "Lot", or "$BatchID"), and a table that names neither is
// refused without a screen to ask on.
TEST_F(BatchProjectRoadTest, ANewBatchIsReadAgainstTheLimitsOfTheModel) {
  const auto reference = Reference();
  ASSERT_EQ(reference.count("TPS1_ALIGNED"), 1u);
  struct NewBatchCase {
    const char* name;
    const char* table;
    const char* batchSettings;
    const char* newHeader;  // of the new batch's table
    const char* refusal;    // of a table without either column
  } cases[] = {
      {"lot", "batch_lot.csv", kLotSettings, "Obs,Lot,Time,X1,X2,X3", "name it 'Lot' as in the project, or $BatchID."},
      // The project's column is "$BatchID" itself: one name to give.
      {"header", "batch_header.csv", "", "Obs,$BatchID,Time,X1,X2,X3", "was not found: name it $BatchID.\n"},
  };
  std::ifstream in(kData + "batch_new.csv");
  const std::string newBatch((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto withHeader = [&](const std::string& header) {
    std::string text = newBatch;
    return text.replace(0, text.find('\n'), header);
  };
  // The new batch without a column either project could take for its batch.
  WriteBatchTable(folder + "/unnamed.csv", withHeader("Obs,Run,Time,X1,X2,X3"));

  for (const NewBatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBatchTable(folder + "/t.oztemplate", BatchTemplate(c.batchSettings));
    const std::string project = "out/" + std::string(c.name) + ".otp";
    ASSERT_EQ(Ozmira({"/i", kData + c.table, "/o", project, "/a", folder + "/t.oztemplate", "/hide"}).status, 0);
    const RunResult refused = Ozmira({"/u", project, "/p", folder + "/unnamed.csv", "/hide"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("The batch identifier column of the prediction set was not found"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(c.refusal), std::string::npos) << refused.err;

    WriteBatchTable(folder + "/batch_new.csv", withHeader(c.newHeader));
    const RunResult added = Ozmira({"/u", project, "/p", folder + "/batch_new.csv", "/hide"});
    ASSERT_EQ(added.status, 0) << added.err;
    const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {project});
    EXPECT_NE(summary.out.find("prediction set 1: batch_new, 5 observations"), std::string::npos) << summary.out;
    const int components = BatchSummaryCount(summary.out, "components");
    const std::vector<double> signs = ExpectTrajectories(project, components, reference);
    for (int a = 1; a <= static_cast<int>(signs.size()); ++a) {
      const std::string n = std::to_string(a);
      const Matrix aligned = SeriesValues(project, "AlignedTPS", a);
      ExpectNear(aligned, reference.at("TPS" + n + "_ALIGNED"), signs[static_cast<std::size_t>(a - 1)],
                 "aligned tPS" + n);
      // One batch, one distance: the sign of the scores does not change it.
      ExpectNear(SeriesValues(project, "TPSAlignedOOC", a), reference.at("TPS" + n + "_OOC"), 1.0,
                 "out of control, tPS" + n);
    }
  }
}

// The limits the batch control charts draw and the batch-wise T2, as
// ozprintseries prints them from the charts' own code, against values
// computed here: the DModX limit is the average + 3 standard deviations
// (n - 1) of the batches' aligned DModX, a batch's DModX out-of-control
// percentage 100 * its summed excess over that limit / the summed limit;
// the aligned T2 of components 1-2 sums each aligned score's squared
// distance from the batches' average in their standard deviations (the
// reference's scores); T2Crit is A (B - 1) / (B - A) F(A, B - A) over the
// B batches for the batch model and over the observations of the
// batch-level model, with F in closed form for the degrees of freedom that
// occur (F(1, 2) the square of Student's t of 2, F(2, d) the inverse of
// 1 - (1 + 2x/d)^(-d/2)).
TEST_F(BatchProjectRoadTest, TheChartsLimitsOfDModXAndT2AndTheBatchWiseT2AreThoseComputedHere) {
  const auto reference = Reference();
  WriteBatchTable(folder + "/t.oztemplate", BatchTemplate(kLotSettings));
  const std::string project = "out/limits.otp";
  ASSERT_EQ(Ozmira({"/i", kData + "batch_lot.csv", "/o", project, "/a", folder + "/t.oztemplate", "/hide"}).status, 0);
  const RunResult summary = Run(OZ_PROJECT_SUMMARY_TOOL, {project});
  ASSERT_EQ(BatchSummaryCount(summary.out, "components"), 2) << summary.out;
  const auto printed = [&](const std::vector<std::string>& arguments) {
    const RunResult run = Run(OZ_PRINT_SERIES_TOOL, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    return CsvValues(run.out);
  };
  const auto mean = [](const Matrix& m, std::size_t j) {
    double sum = 0;
    for (const auto& row : m) sum += row[j];
    return sum / static_cast<double>(m.size());
  };
  const auto sd = [&](const Matrix& m, std::size_t j) {
    const double average = mean(m, j);
    double squares = 0;
    for (const auto& row : m) squares += (row[j] - average) * (row[j] - average);
    return std::sqrt(squares / static_cast<double>(m.size() - 1));
  };
  // The percentage of a trajectory's area above one limit.
  const auto outside = [](const std::vector<double>& values, const std::vector<double>& limit) {
    double excess = 0, area = 0;
    for (std::size_t j = 0; j < values.size(); ++j) {
      excess += std::max(0.0, values[j] - limit[j]);
      area += std::fabs(limit[j]);
    }
    return 100.0 * excess / area;
  };

  // DModX: its limit trajectory and the batches' percentages above it.
  const Matrix dmodx = printed({project, "AlignedDModX", "1", "2"});
  ASSERT_EQ(dmodx.size(), 3u);
  const Matrix limits = printed({project, "AlignedDModXLimits", "1", "2"});
  ASSERT_EQ(limits.size(), 2u) << "the average and the upper limit";
  std::vector<double> upper;
  for (std::size_t j = 0; j < dmodx[0].size(); ++j) upper.push_back(mean(dmodx, j) + 3 * sd(dmodx, j));
  ASSERT_EQ(limits[1].size(), upper.size());
  for (std::size_t j = 0; j < upper.size(); ++j) {
    EXPECT_NEAR(limits[0][j], mean(dmodx, j), 1e-5) << "average at point " << j + 1;
    EXPECT_NEAR(limits[1][j], upper[j], 1e-5) << "limit at point " << j + 1;
  }
  const Matrix percentages = printed({project, "DModXAlignedOOC", "1", "2"});
  ASSERT_EQ(percentages.size(), 1u);
  ASSERT_EQ(percentages[0].size(), 3u);
  for (std::size_t b = 0; b < 3; ++b)
    EXPECT_NEAR(percentages[0][b], outside(dmodx[b], upper), 1e-4) << "batch " << b + 1;

  // The batch-wise T2 of the model's batches, and of a new batch against them.
  const Matrix& t1 = reference.at("T1_ALIGNED");
  const Matrix& t2 = reference.at("T2_ALIGNED");
  const auto batchT2 = [&](double a, double b, std::size_t j) {
    return std::pow((a - mean(t1, j)) / sd(t1, j), 2) + std::pow((b - mean(t2, j)) / sd(t2, j), 2);
  };
  const Matrix aligned = printed({project, "AlignedT2Range", "1", "1,2"});
  ASSERT_EQ(aligned.size(), 3u);
  for (std::size_t b = 0; b < 3; ++b) {
    ASSERT_EQ(aligned[b].size(), t1[b].size());
    for (std::size_t j = 0; j < t1[b].size(); ++j)
      EXPECT_NEAR(aligned[b][j], batchT2(t1[b][j], t2[b][j], j), 2e-3) << "batch " << b + 1 << " point " << j + 1;
  }
  EXPECT_EQ(printed({project, "AlignedT2Range", "1"}), aligned) << "without a list: components 1 to the last";
  const Matrix average = printed({project, "AlignedT2RangeLimits", "1", "1,2"});
  ASSERT_EQ(average.size(), 1u) << "the average trajectory alone";
  ASSERT_EQ(average[0].size(), aligned[0].size());
  for (std::size_t j = 0; j < aligned[0].size(); ++j)
    EXPECT_NEAR(average[0][j], mean(aligned, j), 1e-4) << "average T2 at point " << j + 1;
  ASSERT_EQ(Ozmira({"/u", project, "/p", kData + "batch_new.csv", "/hide"}).status, 0);
  const Matrix predicted = printed({project, "AlignedT2RangePS", "1", "1,2"});
  ASSERT_EQ(predicted.size(), 1u);
  const std::vector<double>& tps1 = reference.at("TPS1_ALIGNED")[0];
  const std::vector<double>& tps2 = reference.at("TPS2_ALIGNED")[0];
  ASSERT_EQ(predicted[0].size(), tps1.size());
  for (std::size_t j = 0; j < tps1.size(); ++j)
    EXPECT_NEAR(predicted[0][j], batchT2(tps1[j], tps2[j], j), 2e-3 * std::max(1.0, predicted[0][j])) << "point " << j + 1;

  // A new batch whose X3 leaves the model's pattern in the middle rows
  // lies above the DModX limit there.
  // Columns Obs, Lot, Time, X1, X2, X3; the batch becomes B5, its second
  // and third rows' X3 2 higher.
  std::ifstream in(kData + "batch_new.csv");
  std::string drifted;
  int line = 0;
  for (std::string row; std::getline(in, row); ++line) {
    if (line == 0) {
      drifted += row + "\n";
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream fields(row);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 6u) << row;
    cells[0] = "d" + std::to_string(line);
    cells[1] = "B5";
    if (line == 2 || line == 3) cells[5] = std::to_string(std::strtod(cells[5].c_str(), nullptr) + 2.0);
    for (std::size_t j = 0; j < cells.size(); ++j) drifted += (j ? "," : "") + cells[j];
    drifted += "\n";
  }
  WriteBatchTable(folder + "/drifted.csv", drifted);
  ASSERT_EQ(Ozmira({"/u", project, "/p", folder + "/drifted.csv", "/hide"}).status, 0);
  const Matrix newDModX = printed({project, "AlignedDModXPS", "1", "2"});
  const Matrix newPercentage = printed({project, "DModXPSAlignedOOC", "1", "2"});
  ASSERT_EQ(newDModX.size(), 1u);
  ASSERT_EQ(newPercentage.size(), 1u);
  ASSERT_EQ(newPercentage[0].size(), 1u);
  const double expected = outside(newDModX[0], upper);
  EXPECT_GT(expected, 1.0) << "the drift is out of control";
  EXPECT_NEAR(newPercentage[0][0], expected, 1e-4);

  // T2Crit: of one component over the model's three batches; none for two
  // (B - A is 1); of two components of the batch-level model (three
  // batches as its observations).
  const auto studentT2 = [](double p) { return (2 * p - 1) / std::sqrt(2 * p * (1 - p)); };
  const auto fTwo = [](double alpha, double d) { return d / 2 * (std::pow(alpha, -2 / d) - 1); };
  const Matrix one = printed({project, "T2Crit", "1", "1"});
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].size(), 2u);
  EXPECT_NEAR(one[0][0], std::pow(studentT2(0.975), 2) * 1 * 2 / 2, 1e-3);
  EXPECT_NEAR(one[0][1], std::pow(studentT2(0.995), 2) * 1 * 2 / 2, 1e-2);
  const Matrix two = printed({project, "T2Crit", "1", "1,2"});
  ASSERT_EQ(two.size(), 1u);
  ASSERT_EQ(two[0].size(), 2u);
  EXPECT_TRUE(std::isnan(two[0][0]) && std::isnan(two[0][1])) << "no limit of two components over three batches";
  const Matrix level = printed({"--batch-level", project, "T2Crit", "1", "1,2"});
  ASSERT_EQ(level.size(), 1u);
  ASSERT_EQ(level[0].size(), 2u);
  EXPECT_NEAR(level[0][0], fTwo(0.05, 1) * 2 * 2 / 1, 1e-2);
  EXPECT_NEAR(level[0][1], fTwo(0.01, 1) * 2 * 2 / 1, 0.5);
}

// The batch-level series of a batch model: its batch-level dataset (per
// batch its duration, end point and aligned scores at every grid point),
// and the scores and Hotelling T2 of a PCA of the batches, against the
// reference within 2e-4 (the sign of a component's scores is its own).
// A model that is no batch model has no batch level.
TEST_F(BatchProjectRoadTest, TheBatchLevelDatasetAndItsPCAAreThoseOfTheReference) {
  const auto reference = Reference();
  ASSERT_EQ(reference.count("BL_DATA"), 1u);
  WriteBatchTable(folder + "/t.oztemplate", BatchTemplate(kLotSettings));
  const std::string project = "out/level.otp";
  ASSERT_EQ(Ozmira({"/i", kData + "batch_lot.csv", "/o", project, "/a", folder + "/t.oztemplate", "/hide"}).status, 0);
  const auto level = [&](const std::string& series, const std::string& components) {
    return Run(OZ_PRINT_SERIES_TOOL, {"--batch-level", project, series, "1", components});
  };
  const RunResult data = level("Data", "1");
  ASSERT_EQ(data.status, 0) << data.err;
  const std::string header = data.out.substr(0, data.out.find('\n'));
  EXPECT_EQ(header.rfind("Batch,Duration_M1,EndPoint_M1,t[1]_M1_0,t[1]_M1_0.2,", 0), 0u) << header;
  // The reference's batch model has two components, as the fit keeps.
  EXPECT_NE(header.find(",t[2]_M1_1"), std::string::npos) << header;
  EXPECT_EQ(header.find("t[3]"), std::string::npos) << header;
  const Matrix values = CsvValues(data.out);
  ASSERT_EQ(values.size(), 3u);
  // The two score blocks may each carry their own sign.
  const Matrix& expected = reference.at("BL_DATA");
  for (std::size_t b = 0; b < values.size(); ++b) {
    ASSERT_EQ(values[b].size(), expected[b].size()) << b;
    for (std::size_t j = 0; j < values[b].size(); ++j) {
      const double sign = j < 2 ? 1.0 : ((values[0][j] < 0) == (expected[0][j] < 0) ? 1.0 : -1.0);
      EXPECT_NEAR(values[b][j], sign * expected[b][j], 2e-4) << "batch " << b + 1 << " column " << j + 1;
    }
  }
  const RunResult scores = level("T", "1,2");
  ASSERT_EQ(scores.status, 0) << scores.err;
  const Matrix t = CsvValues(scores.out);
  ASSERT_EQ(t.size(), 2u);
  for (std::size_t a = 0; a < t.size(); ++a)
    ExpectNear({t[a]}, {reference.at("BL_T")[a]}, 0, "batch-level t" + std::to_string(a + 1));
  const RunResult t2 = level("T2", "1,2");
  ASSERT_EQ(t2.status, 0) << t2.err;
  ExpectNear(CsvValues(t2.out), reference.at("BL_T2"), 1.0, "batch-level T2");

  const RunResult none = Run(OZ_PRINT_SERIES_TOOL, {"--batch-level", project, "Data", "7"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("model 7 is no batch model"), std::string::npos) << none.err;
}

// The report of a batch project without a template of its own comes from
// the default batch template: the batch counts, the phase models of the
// batch model (every phase's), and the control charts of the scores and of the distance to
// the model drawn as pictures.
TEST_F(BatchProjectRoadTest, TheDefaultBatchReportShowsTheControlCharts) {
  const struct {
    const char* name;
    const char* table;
    const char* batchSettings;
    const char* phasesInDataset;
    const char* phasesInModel;
    std::vector<const char*> phaseRows;  // of the table of phase models
  } cases[] = {
      {"header", "batch_header.csv", "", "0", "0", {}},
      {"combined", "batch_combined.csv", kStepSettings, "2", "2", {"P1", "P2"}},
  };
  const auto placeholder = [](const std::string& id, const std::string& value) {
    return "placeholderid=\"" + id + "\" atomicselection=\"true\">" + value + "<";
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBatchTable(folder + "/t.oztemplate", BatchTemplate(c.batchSettings));
    const std::string project = "out/" + std::string(c.name) + ".otp";
    ASSERT_EQ(Ozmira({"/i", kData + c.table, "/o", project, "/a", folder + "/t.oztemplate", "/hide"}).status, 0);
    const std::string report = "out/" + std::string(c.name) + ".html";
    const RunResult written = Ozmira({"/u", project, "/r", report, "/hide"});
    ASSERT_EQ(written.status, 0) << written.err;
    std::ifstream in(folder + "/" + report);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find(placeholder("DatasetNumBatches", "3")), std::string::npos);
    EXPECT_NE(html.find(placeholder("DatasetNumPhases", c.phasesInDataset)), std::string::npos);
    EXPECT_NE(html.find(placeholder("ModelNumPhases", c.phasesInModel)), std::string::npos);
    // Every phase has its model in the table, none is excluded.
    for (const char* phase : c.phaseRows)
      EXPECT_NE(html.find("<strong>" + std::string(phase) + "</strong></td><td class=\"ovtdc2\" style=\"text-align: right\">"),
                std::string::npos)
          << phase;
    EXPECT_EQ(html.find("(excluded)"), std::string::npos);
    // Each chart's placeholder holds its picture, a PNG file beside the report.
    for (const char* series : {"Series Name='BatchScores'", "Series Name='BatchDModX'"}) {
      const std::size_t at = html.find(series);
      ASSERT_NE(at, std::string::npos) << series;
      const std::size_t image = html.find("<img src=\"", at);
      ASSERT_NE(image, std::string::npos) << series << " is drawn";
      EXPECT_LT(html.find("</span>", at), html.find("</span>", image) + 1) << "within its placeholder";
      const std::size_t start = image + 10;
      const std::string file = html.substr(start, html.find('"', start) - start);
      std::ifstream picture(folder + "/out/" + file, std::ios::binary);
      char signature[4] = {};
      picture.read(signature, 4);
      EXPECT_EQ(std::string(signature + 1, 3), "PNG") << file;
    }
  }
}

}  // namespace
