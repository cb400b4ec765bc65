/*
 * Checks the table that OzmiraGeneralListInterface builds from an OzDataSeries. Most tests read
 * the list back as a matrix of texts and compare it with scores computed by a separate series,
 * with the Linnerud reference, or with a second list. Others send the list's settings through
 * placeholder data and expect the same table from the text alone. The list addresses cells as
 * (column, row) from 1, while the matrix is [row][column] from 0, so matrix row i holds
 * observation i and row 0 the header. The last test also sets up an application object and a
 * document, and takes them down again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeries.h"
#include "app/lists/ListCellFormats.h"
#include "app/lists/ListFactory.h"
#include "app/lists/ListReportTables.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/lists/ListTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "winframework/app/OvApp.h"
#include "worksheet/html/ListToHtml.h"

namespace {

using dataseriestest::Span;
using dataseriestest::Vector;
using listtest::ScoresSeries;
using listtest::Gaps;
using listtest::SevenDigits;
using listtest::TableCells;

// Indexed [row][column] from zero, the reverse of GetData's argument order.
typedef std::vector<std::vector<std::string>> Cells;

// Each row gets exactly GetCols() texts, empty cells included, so comparing two results also
// compares their widths. GetData(2, 1), the second header cell, ends up in cells[0][1].
Cells CellsOf(OzmiraListInterface& list) {
  Cells cells(static_cast<std::size_t>(list.GetRows()));
  for (int r = 1; r <= list.GetRows(); ++r)
    for (int c = 1; c <= list.GetCols(); ++c) cells[static_cast<std::size_t>(r - 1)].emplace_back(list.GetData(c, r));
  return cells;
}

// The text returned when nothing is thrown matches no expected message, so a missing error shows
// up as an ordinary text mismatch. Exceptions of other types pass through to the test framework.
std::string ListErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return static_cast<const char*>(e.Why());
  }
  return "(no error)";
}

// The list's settings as a report placeholder stores them.
std::string PlaceholderData(OzmiraListInterface& list, const char* title = nullptr) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("List"));
  if (title != nullptr) section->WriteKey("Title", title);
  // The settings go into the List section, but it is the surrounding document that gets encoded,
  // so the result starts with the List element. The section must be filled before the encoding.
  list.WriteSettings(*section);
  return static_cast<const char*>(EncodeListPlaceholderData(document));
}


class GeneralListTest : public linnerudtest::LinnerudProjectTest {
protected:
  // The scores of the series' first group as the series computes them.
  std::shared_ptr<ProjectData> ScoresTable() {
    // A fresh series is made on each call, so these values do not come from the list under test.
    // In the returned table the first index is the component and the second the observation, both
    // from 1.
    std::unique_ptr<OzDataSeries> series(ScoresSeries());
    std::shared_ptr<ProjectData> table;
    series->GetGroupData(table, 0, 0, false, true);
    return table;
  }
};

// Two groups side by side: the missing value is an empty cell, numbers have
// seven significant digits, the shorter block ends below its items, and the
// cells are coloured by what they name.
TEST_F(GeneralListTest, BlocksSideBySideInSevenDigitsWithMissingValuesEmpty) {
  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  // The second argument is the group, and each group becomes a block with its own identifier
  // column: group 0 gives 2 columns and group 1 gives 3, hence 5. The longer block has 20
  // observations, which with the header makes 21 rows.
  series->AddSeries(Gaps(), 0);
  series->AddSeries(Vector("t", 1), 1);
  series->AddSeries(Vector("t", 2), 1);
  OzmiraGeneralListInterface list(series);
  ASSERT_EQ(list.GetCols(), 5);
  ASSERT_EQ(list.GetRows(), 21);
  const Cells cells = CellsOf(list);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"Primary ID", "Gaps", "Primary ID", "t[1]", "t[2]"}));
  // Trailing zeros are dropped and very small or large values switch to exponents: 3 stays "3",
  // and the fifth value becomes "1.234568e+08". The empty second text is the missing value, which
  // still takes up its row.
  const std::vector<std::string> gaps{"1.234568", "", "3", "1e-08", "1.234568e+08", "0.1"};
  const std::shared_ptr<ProjectData> scores = ScoresTable();
  ASSERT_TRUE(scores);
  const linnerudtest::Rows reference = linnerudtest::Reference().at("T");
  for (int i = 1; i <= 20; ++i) {
    const std::vector<std::string>& row = cells[static_cast<std::size_t>(i)];
    const std::string id = "m" + std::to_string(i);
    EXPECT_EQ(row[0], i <= 6 ? id : "") << i;
    EXPECT_EQ(row[1], i <= 6 ? gaps[static_cast<std::size_t>(i - 1)] : "") << i;
    EXPECT_EQ(row[2], id);
    for (int a = 1; a <= 2; ++a) {
      // Indexes 3 and 4 are t[1] and t[2], after the first block's two columns and the second
      // block's identifier.
      const std::string& text = row[static_cast<std::size_t>(2 + a)];
      EXPECT_EQ(text, SevenDigits(scores->GetData(a, i))) << i << " " << a;
      // The scores themselves, up to the sign of the component.
      EXPECT_NEAR(std::fabs(std::atof(text.c_str())), std::fabs(reference[a - 1][i - 1]), 1e-4) << i << " " << a;
    }
  }
  EXPECT_EQ(list.GetLockedRows(), 1);
  EXPECT_EQ(list.GetLockedCols(), 1);
  int col = 0, row = 0;
  // With two blocks side by side the list reports no first data cell; a list of one block reports
  // column 2, row 2, as a later test checks.
  EXPECT_FALSE(list.GetFirstDataCell(&col, &row));

  // Formats: (column, row) -> entry, as a fixed copy; beyond a block the
  // value entry as it is.
  const struct {
    int col, row, entry;
    // True expects a copy whose type was changed to StaticField; false expects the type of the
    // table entry itself. Colour and adjustment come from the entry either way.
    bool fixed;
  } formats[] = {{1, 1, 13, true}, {2, 1, 2, true}, {1, 2, 11, true}, {2, 2, 24, true},
                 {4, 21, 24, true}, {1, 21, 24, false}, {2, 10, 24, false}};
  // Row 21 is observation 20: column 4 lies in the second block, which has 20 items, so its cell
  // is a fixed copy, while column 1 belongs to the six-item block and gets the bare value entry.
  // Column 2, row 10 is observation 9 and is past that block's end too.
  for (const auto& f : formats) {
    const FieldDef* def = list.GetFieldDef(f.col, f.row, true);
    const FieldDef& entry = GetListCellFormat(f.entry);
    EXPECT_EQ(def->GetColor(), entry.GetColor()) << f.col << "," << f.row;
    EXPECT_EQ(def->GetAdjustment(), entry.GetAdjustment()) << f.col << "," << f.row;
    EXPECT_EQ(def->GetType(), f.fixed ? FieldDef::StaticField : entry.GetType()) << f.col << "," << f.row;
  }
}

// A series of observations over the work set and prediction set 2 (a
// plot of both, listed) shows the rows of both: the set's block beside
// the work set's, its five men with their predicted scores.
TEST_F(GeneralListTest, EveryDataSourceOfTheSeriesShowsItsRows) {
  std::shared_ptr<ProjectData> set;
  {
    std::unique_ptr<OzDataSeries> scores(ScoresSeries());
    // Source 0 is the work set. With two sources the single group of scores yields two tables, so
    // index 1 in the next call fetches the one for prediction set 2. The table outlives the series
    // because it is held by a shared pointer.
    scores->SetPredictions({0, 2});
    scores->GetGroupData(set, 1, 0, false, true);
  }
  ASSERT_TRUE(set);
  ASSERT_EQ(set->SizeColumns(), 5);
  // The list gets its own series with the same sources, so the expected values above are computed
  // apart from it. Two blocks of an identifier and two scores make 6 columns, and the longer one
  // sets the 21 rows.
  OzDataSeries* series = ScoresSeries();
  series->SetPredictions({0, 2});
  OzmiraGeneralListInterface list(series);
  ASSERT_EQ(list.GetCols(), 6);
  ASSERT_EQ(list.GetRows(), 21);
  const Cells cells = CellsOf(list);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"Primary ID", "t[1]", "t[2]", "Primary ID", "tPS[1]", "tPS[2]"}));
  for (int i = 1; i <= 20; ++i) {
    const std::vector<std::string>& row = cells[static_cast<std::size_t>(i)];
    EXPECT_EQ(row[0], "m" + std::to_string(i));
    // The prediction set has five observations, so from row 6 on its block is blank while the work
    // set's block continues.
    if (i > 5) {
      EXPECT_EQ(row[3], "") << i;
      continue;
    }
    // A search that may only match at position 0 is a prefix test: the identifier must start with
    // "m1", "m2" and so on, but may have more text after it.
    EXPECT_EQ(row[3].rfind("m" + std::to_string(i), 0), 0u) << row[3];
    for (int a = 1; a <= 2; ++a)
      EXPECT_EQ(row[static_cast<std::size_t>(3 + a)], SevenDigits(set->GetData(a, i))) << i << " " << a;
  }
  EXPECT_EQ(list.GetPredictionSet(), 0) << "the marks follow the work set's block";

}

TEST_F(GeneralListTest, ARealXAxisVectorComesFirstAndThePointNumberIsNotShown) {
  OzmiraGeneralListInterface plain(ScoresSeries());
  const Cells expected = CellsOf(plain);
  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  series->AddSeries(Vector("t", 2), 0);
  // The X vector is set after t[2] was added and still takes the column in front of it, so the
  // cells equal those of the plain scores list: identifier, t[1], t[2].
  series->SetXAxisSeries(0, Vector("t", 1));
  OzmiraGeneralListInterface list(series);
  EXPECT_EQ(CellsOf(list), expected);
  EXPECT_EQ(plain.GetCols(), 3);
  int col = 0, row = 0;
  ASSERT_TRUE(plain.GetFirstDataCell(&col, &row));
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 2);
  EXPECT_TRUE(plain.ObservationsInRows());
  // The header takes row 1, so observation 5 is in row 6 and the way back gives 5 again. For the
  // header row the answer is 0, which is no observation.
  EXPECT_EQ(plain.RowOfObservation(5), 6);
  EXPECT_EQ(plain.ObservationOfRow(6), 5);
  EXPECT_EQ(plain.ObservationOfRow(1), 0);
  EXPECT_TRUE(plain.IsObservationRow(2));
  EXPECT_FALSE(plain.IsObservationRow(1));
}

// The road of a list into a report: settings written as placeholder data,
// the table made from them without a window and read as HTML.
TEST_F(GeneralListTest, PlaceholderDataGivesTheSameTableWithoutAWindow) {
  OzmiraGeneralListInterface list(ScoresSeries());
  // The title holds an apostrophe, double quotes, an ampersand and angle brackets, all of which
  // XML treats specially. The encoded text must contain no raw double quote or line break, and the
  // title must still read back unchanged.
  const std::string title = "Tom's \"best\" & <first> list";
  const std::string data = PlaceholderData(list, title.c_str());
  EXPECT_EQ(data.find('"'), std::string::npos) << data;
  EXPECT_EQ(data.find('\n'), std::string::npos) << data;
  EXPECT_EQ(data.rfind("<List ", 0), 0u) << data;
  // The stored title reads back whole.
  std::unique_ptr<XMLSection> read(XMLSection::CreateXMLSectionFromString(data.c_str()));
  ASSERT_NE(read, nullptr) << data;
  // Reading starts at the document, so the List section has to be entered before its keys can be
  // read.
  ASSERT_TRUE(read->ChangeSubSection("List"));
  CString back;
  ASSERT_TRUE(read->ReadKey("Title", back));
  EXPECT_EQ(std::string(back), title);

  const Cells table = TableCells(static_cast<const char*>(ListTableFromPlaceholderData(data.c_str())));
  // The stored title adds no row: the HTML table has just the list's own 21 rows.
  EXPECT_EQ(table, CellsOf(list));
  // The table's numbers are the series' values in seven digits.
  const std::shared_ptr<ProjectData> scores = ScoresTable();
  ASSERT_EQ(table.size(), 21u);
  for (int i = 1; i <= 20; ++i)
    for (int a = 1; a <= 2; ++a)
      EXPECT_EQ(table[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)], SevenDigits(scores->GetData(a, i)));
}

// The cases separate three kinds of failure. An unknown type is named in the message, and a
// missing one appears as an empty name. A known type without a usable series fails while loading.
// Text that is not XML, or whose root is not List, cannot be read at all.
TEST_F(GeneralListTest, SettingsThatCannotBecomeAList) {
  const struct {
    const char* data;
    const char* error;
  } cases[] = {
      {"<List Type='Chart'/>", "'Chart' has not been implemented."},
      {"<List Title='x'/>", "'' has not been implemented."},
      {"<List Type='List'/>", "Failed to load the list settings."},
      {"<List Type='List'><Group><Series Name='NoSuchVector'/></Group></List>", "Failed to load the list settings."},
      {"not xml", "The list settings cannot be read."},
      {"<Plot Type='List'/>", "The list settings cannot be read."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ListErrorText([&] { ListTableFromPlaceholderData(c.data); }), c.error) << c.data;
}

TEST_F(GeneralListTest, HiddenIdentifierColumnsAreStoredAsZeroAndReadBackEmpty) {
  OzmiraGeneralListInterface list(ScoresSeries());
  const Cells all = CellsOf(list);
  // Hiding the identifiers removes their column instead of blanking it: three columns become two,
  // and no locked column is left.
  list.ShowIdentifierColumns(true, false);
  EXPECT_TRUE(list.GetShownVariableIds().empty());
  ASSERT_EQ(list.GetCols(), 2);
  EXPECT_EQ(list.GetLockedCols(), 0);
  const Cells hidden = CellsOf(list);
  // Indexes 1 and 2 skip the identifier, in the header row as well.
  for (std::size_t r = 0; r < all.size(); ++r)
    EXPECT_EQ(hidden[r], (std::vector<std::string>{all[r][1], all[r][2]})) << r;

  const std::string data = PlaceholderData(list);
  EXPECT_NE(data.find("ShowObservationIds='0'"), std::string::npos) << data;
  EXPECT_NE(data.find("ShowVariableIds='0'"), std::string::npos) << data;
  std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(data.c_str()));
  ASSERT_NE(section, nullptr);
  ASSERT_TRUE(section->ChangeSubSection("List"));
  std::unique_ptr<OzmiraListInterface> read(CreateListFromSettings(*section));
  auto* general = dynamic_cast<OzmiraGeneralListInterface*>(read.get());
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(general->GetShownVariableIds().empty());
  EXPECT_TRUE(general->GetShownObservationIds().empty());
  EXPECT_EQ(CellsOf(*general), hidden);

  // The stored settings held only "0", not which identifiers had been shown, so showing them again
  // brings back identifier 1 and with it the full table.
  general->ShowIdentifierColumns(true, true);
  EXPECT_EQ(general->GetShownVariableIds(), std::vector<int>{1});
  EXPECT_EQ(CellsOf(*general), all);
}

// A group that cannot be computed and a series without groups are treated differently. The first
// gives a list of a single cell with the no-data text; the second makes Fill keep the earlier
// contents.
TEST_F(GeneralListTest, NoComputableGroupShowsTheNoDataText) {
  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  series->AddSeries(Span(1, 5, true), 0);
  OzmiraGeneralListInterface list(series);
  EXPECT_EQ(list.GetCols(), 1);
  EXPECT_EQ(list.GetRows(), 1);
  EXPECT_EQ(std::string(list.GetData(1, 1)), OzmiraGeneralListInterface::NoDataText());
  // A series without groups leaves the list as it is.
  OzmiraGeneralListInterface scores(ScoresSeries());
  const Cells before = CellsOf(scores);
  scores.Fill(new OzDataSeries(OzDataSeries::List, nullptr));
  EXPECT_EQ(CellsOf(scores), before);
}

// Against predicted Y values, the observed values' headers say "YVar" and
// the predicted ones name their resolved component.
TEST_F(GeneralListTest, HeadersAgainstPredictedValues) {
  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  series->AddSeries(Vector("YVar"), 0);
  // Component -1 is a request that gets resolved: the headers below show it as 2, in
  // "YPred[2](Weight)".
  series->SetXAxisSeries(0, Vector("YPred", -1));
  OzmiraGeneralListInterface list(series);
  const Cells cells = CellsOf(list);
  ASSERT_FALSE(cells.empty());
  const std::vector<std::string>& header = cells.front();
  for (const char* name : {"YVar(Weight)", "YVar(Waist)", "YVar(Pulse)", "YPred[2](Weight)", "YPred[2](Pulse)"})
    EXPECT_NE(std::find(header.begin(), header.end(), name), header.end()) << name;
  // The observed values are the data's own.
  const linnerudtest::Rows y = linnerudtest::Reference().at("LINNERUD_Y");
  // The column is looked up by its header, so the check does not depend on column order. Matrix
  // row i belongs to reference row i - 1 because of the header, and weight is the reference's
  // first column.
  const auto weight = std::find(header.begin(), header.end(), "YVar(Weight)") - header.begin();
  for (std::size_t i = 1; i < cells.size(); ++i)
    EXPECT_EQ(cells[i][static_cast<std::size_t>(weight)], SevenDigits(y[i - 1][0])) << i;
}

}  // namespace

#include <filesystem>

#include "app/core/CurrentDocument.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/Registry.h"
#include "platform/window/CFrameWnd.h"

namespace {

// The number formats of the document's template: a vector's own format,
// else the template's default; copied when the list is made.
TEST_F(GeneralListTest, NumberFormatsComeFromTheDocumentsTemplate) {
  std::filesystem::create_directories(folder + "/config");
  // The registry store is pointed at the test's own folder before the application object is made
  // and given its key.
  OvRegistryStore::SetFolder(folder + "/config");
  // The program's application object as far as the lists see it.
  auto app = std::make_unique<OvApp>("Ozmira");
  app->SetRegistryKey("OzmiraListTest");
  // The template is registered before the current document is requested, so that a document can be
  // created from it.
  app->AddDocTemplate(
      new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(CMDIChildWnd), nullptr));
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  ASSERT_NE(document, nullptr);
  TemplatePlotSettings& settings = document->GetTemplateConfiguration().plotSettings;
  NumberFormat two;
  two.format = "%.2f";
  // Only "t" gets a format of its own; the Gaps vector has none and falls back to the default
  // "%.3g" set next.
  settings.numberFormats["t"] = two;
  settings.defaultNumberFormat = "%.3g";

  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  series->AddSeries(Gaps(), 0);
  series->AddSeries(Vector("t", 1), 1);
  OzmiraGeneralListInterface list(series);
  settings.numberFormats.clear();  // too late for the list made
  const std::shared_ptr<ProjectData> scores = ScoresTable();
  ASSERT_TRUE(scores);
  char expected[32];
  for (int i = 1; i <= 20; ++i) {
    std::snprintf(expected, sizeof expected, "%.2f", scores->GetData(1, i));
    // Column 4 is t[1]: the Gaps block takes columns 1 and 2, and the second block's identifier
    // takes column 3.
    EXPECT_EQ(std::string(list.GetData(4, i + 1)), expected) << i;
  }
  EXPECT_EQ(std::string(list.GetData(2, 2)), "1.23");
  // Row 6 is the fifth value, 1.234568e+08, which "%.3g" cuts to three significant digits.
  EXPECT_EQ(std::string(list.GetData(2, 6)), "1.23e+08");

  // The document is emptied while the application object still exists. The registry folder and
  // application name are shared by the whole process, so they are reset last to keep them from
  // reaching later tests.
  document->DeleteContents();
  app.reset();
  OvRegistryStore::SetFolder("");
  OvSetAppName(nullptr);
}

}  // namespace
