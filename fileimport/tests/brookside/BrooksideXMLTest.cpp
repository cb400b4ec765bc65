// Brookside 2.6 XML documents: the walk into records, the raw-data rows,
// validation against the built-in DTDs (compared with xmllint, see
// reference/make_brookside_xml_fixtures.py) and documents that try to
// reach outside resources or expand without bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/brookside/BrooksideXML.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::DataPath;
using importtest::TempFolder;

// Numbers and rows are passed as text so that a test can write values that are not valid integers,
// such as 1.5, or a duration with a comma.
std::string XmlInterval(const std::string& name, const std::string& number, const std::string& from,
                        const std::string& to, const std::string& duration = "1") {
  return "<Interval name=\"" + name + "\" number=\"" + number + "\" startTime=\"s\" duration=\"" + duration +
         "\" fromRow=\"" + from + "\" toRow=\"" + to + "\"/>";
}

// Writes all the attributes the reader asks for; the raw name must match that of a RawData element
// for its rows to be found.
std::string XmlDataSet(const std::string& wafer, const std::string& raw, const std::string& intervals) {
  return "<DataSet rawDataName=\"" + raw + "\" startTime=\"s\" lotID=\"L\" slotID=\"S\" waferID=\"" + wafer +
         "\" priorityClass=\"P\" lineCode=\"LC\" jobClass=\"J\" qualityCode=\"Q\" routeID=\"RT\" productID=\"PR\" "
         "operationNumber=\"ON\" operationName=\"OpN\" operationPassCount=\"1\">" +
         intervals + "</DataSet>";
}

// The subset goes between the brackets of the DOCTYPE, which is where tests declare entities.
// Nothing is escaped, so an entity reference in a raw text stays live for the parser.
std::string XmlDocument(const std::vector<std::pair<std::string, std::string>>& raws, const std::string& dataSets,
                        const std::string& subset = "") {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE FDCRequest SYSTEM \"FDCRequest.dtd\"" +
                     (subset.empty() ? std::string() : " [" + subset + "]") +
                     ">\n<FDCRequest messageSequenceIdentifier=\"9\"><APCSystemName id=\"GENERAL\"/>"
                     "<Logistics fdcModel=\"M\" recipeID=\"R\" controlJobID=\"C\" equipmentID=\"E\" toolType=\"T\" "
                     "resourceID=\"RS\"/>";
  for (const auto& [name, raw] : raws) text += "<RawData name=\"" + name + "\">" + raw + "</RawData>";
  return text + "<Trend name=\"tr\">" + dataSets + "</Trend><Response topicName=\"tp\"/></FDCRequest>";
}

// A RAWDATA text with the given row numbers; Time is row / 10, Press the row.
std::string XmlRaw(const std::vector<int>& rows, const std::string& header = "Time\tRow\tPress") {
  std::string text = "\n" + header + "\n";
  // The first three characters of the number give one decimal: row 1 becomes 0.1 and row 10
  // becomes 1.0. Rows of 100 and more would lose the decimal.
  for (int row : rows) text += std::to_string(row / 10.0).substr(0, 3) + "\t" + std::to_string(row) + "\t" +
                               std::to_string(row) + "\n";
  // The reader needs this marker to accept the section; it also ends the data rows.
  return text + "NUM_DATA_ROWS=" + std::to_string(rows.size()) + "\n";
}

struct XmlResult {
  int status = 0;
  std::string error;
  std::string warnings;
  MemorySpreadsheetData table;
};

// Reads when the reader is still in order and then reports its status, so a document that failed
// in Open gives that failure. The table is not sized here; the reader does that.
void ReadXml(BrooksideXML& reader, XmlResult& result) {
  if (reader.GetStatus() == 0) result.status = reader.Read(&result.table);
  result.status = reader.GetStatus();
  char text[1024];
  reader.GetErrorMessage(text, sizeof text);
  result.error = text;
  result.warnings = reader.GetWarningMessage() ? reader.GetWarningMessage() : "";
}

// The phase id has to be set before Read. Null leaves the phases to the interval numbers; a name
// picks a raw-data column for them.
void ReadXmlText(const std::string& document, XmlResult& result, const char* phaseId = nullptr) {
  BrooksideXML reader;
  reader.Open(document.c_str(), "memory.xml");
  reader.SetPhaseID(phaseId);
  ReadXml(reader, result);
}

std::vector<std::string> XmlRow(MemorySpreadsheetData& table, int row) {
  std::vector<std::string> cells;
  for (int column = 1; column <= table.GetNumberOfColumns(); ++column) cells.push_back(table.Text(column, row));
  return cells;
}

using XmlCells = std::vector<std::string>;

// Binary, so line ends count in the comparison with the built-in DTDs. A file that cannot be
// opened gives an empty text and so fails the comparison.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(BrooksideXML, ValidationAgreesWithXmllintAndTheDtdsAreTheBuiltInOnes) {
  EXPECT_EQ(ReadWholeFile(DataPath("brookside/dtd/request/FDCRequest.dtd")), BrooksideXML::BuiltInDTD("FDCRequest.dtd"));
  EXPECT_EQ(ReadWholeFile(DataPath("brookside/dtd/request/FDC.dtd")), BrooksideXML::BuiltInDTD("FDC.dtd"));
  EXPECT_EQ(ReadWholeFile(DataPath("brookside/dtd/base.dtd")), BrooksideXML::BuiltInDTD("base.dtd"));
  std::ifstream validity(DataPath("brookside/xmllint_validity.txt"));
  std::string name, verdict;
  int documents = 0;
  // Takes pairs of words, a document's name and its verdict, and stops at the first incomplete
  // pair.
  while (validity >> name >> verdict) {
    SCOPED_TRACE(name);
    ++documents;
    EXPECT_EQ(BrooksideXML::IsMyKindOfFile(DataPath("brookside/" + name).c_str()), verdict == "valid" ? 0 : 3);
  }
  // Without this count a missing or shortened list would pass, as the loop would have little or
  // nothing to check.
  EXPECT_EQ(documents, 5);
  EXPECT_EQ(BrooksideXML::IsMyKindOfFile(DataPath("brookside/none.xml").c_str()), 3);
}

TEST(BrooksideXML, DocumentsInEitherCaseAreWalkedAndRead) {
  // The three documents carry the same content in different spelling, so they share the expected
  // values; only the chamber recipe differs.
  for (const char* name : {"valid.xml", "upper_case.xml", "chamber_recipe.xml"}) {
    SCOPED_TRACE(name);
    BrooksideXML reader;
    ASSERT_EQ(reader.Open(true, DataPath(std::string("brookside/") + name).c_str(), nullptr), 0);
    EXPECT_EQ(std::string(reader.GetAttribute(BrooksideXML::APCSystemNameID)), "Brookside.PSDA");
    EXPECT_EQ(std::string(reader.GetAttribute(BrooksideXML::MessageSequenceIdentifier)), "17");
    EXPECT_EQ(std::string(reader.GetAttribute(BrooksideXML::ResourceID)), "RS");
    EXPECT_EQ(std::string(reader.GetAttribute(BrooksideXML::TrendName)), "trend1");
    EXPECT_EQ(std::string(reader.GetAttribute(BrooksideXML::ChamberRecipe)),
              std::string(name) == "chamber_recipe.xml" ? "CR1" : "");
    // An ASSERT, because the calls below use wafer 1. Wafers and phases are numbered from 1.
    ASSERT_EQ(reader.SizeWafer(), 1);
    EXPECT_EQ(std::string(reader.GetWaferAttribute(1, BrooksideXML::RawDataName)), "run1.txt");
    EXPECT_EQ(std::string(reader.GetWaferAttribute(1, BrooksideXML::OperationPassCount)), "1");
    ASSERT_EQ(reader.SizePhases(1), 3);
    EXPECT_FLOAT_EQ(reader.GetPhaseDuration(1, 1), 2.5f);
    EXPECT_EQ(std::string(reader.GetPhaseName(1, 2)), std::string(name) == "upper_case.xml" ? "b_Ramp" : "b_Ramp");
    // The size is asserted first, since front() on an empty list is undefined.
    ASSERT_EQ(reader.GetSumData(1, 1).size(), 1u);
    EXPECT_EQ(std::string(reader.GetSumData(1, 1).front().statName), "MAX");
    ASSERT_EQ(reader.GetRecipeParameterList(1, 1).size(), 1u);
    EXPECT_TRUE(reader.GetRecipeParameterList(1, 1).front().useCurrentValue);
    EXPECT_FALSE(reader.IsApstat());

    XmlResult result;
    ReadXml(reader, result);
    ASSERT_EQ(result.status, 0) << result.error;
    MemorySpreadsheetData& table = result.table;
    // Phase 1 gives two rows and phase 3 one, next to the header; phase 2 is the b_ interval and
    // claims none.
    ASSERT_EQ(table.GetNumberOfRows(), 4);
    EXPECT_EQ(XmlRow(table, 1), (XmlCells{"Wafer (Batch)", "Interval (Phase)", "Time", "Press", "Flow"}));
    EXPECT_EQ(XmlRow(table, 2), (XmlCells{"W1", "1", "0.1", "1.5", "10"}));
    EXPECT_EQ(XmlRow(table, 3), (XmlCells{"W1", "1", "0.2", "2.5", "20"}));
    EXPECT_EQ(XmlRow(table, 4), (XmlCells{"W1", "3", "0.4", "4.5", "40"})) << "the b_ interval is skipped";
  }
  BrooksideXML writer;
  EXPECT_EQ(writer.Open(false, DataPath("brookside/valid.xml").c_str(), nullptr), 166);
}

TEST(BrooksideXML, WalkFailuresAndValues) {
  struct Case {
    const char* name;
    std::string document;
    int status;
    std::string error;
  };
  const std::string raw = XmlRaw({1, 2, 3});
  // Status 160 means that the text does not parse as XML, 165 that it parses but the walk into
  // records fails. The section called other is used by no data set and is checked for its marker
  // all the same.
  const std::vector<Case> cases = {
      {"fractional row", XmlDocument({{"r", raw}}, XmlDataSet("W", "r", XmlInterval("f_a", "1", "1.5", "2"))), 165,
       "XML Parse error:\r\nExpected an integer value for 'FromRow', found '1.5'"},
      {"no raw data marker", XmlDocument({{"r", raw}, {"other", "Time\tRow\n"}}, XmlDataSet("W", "r", XmlInterval("f_a", "1", "1", "2"))),
       165, "The RawData section 'other' does not contain the string 'NUM_DATA_ROWS'"},
      {"missing attribute", XmlDocument({{"r", raw}}, "<DataSet waferID=\"W\">" + XmlInterval("f_a", "1", "1", "2") + "</DataSet>"),
       165, "The attribute 'LotID' could not be found."},
      {"not XML", "<FDCRequest", 160, "XML Parse error:\r\n"},
      {"no request", "<Other/>", 165, "XML node 'FDCRequest' not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlResult result;
    ReadXmlText(c.document, result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
  }

  // Duration with a comma; an interval name of neither kind; raw-data names
  // differing in case share one key and keep the first text.
  BrooksideXML reader;
  // The document is a temporary that is gone after this statement, so the later Read has to work
  // from what Open took out of it.
  ASSERT_EQ(reader.Open(XmlDocument({{"R", XmlRaw({1, 2})}, {"r", "bad NUM_DATA_ROWS"}},
                                    XmlDataSet("W", "r", XmlInterval("Step1", "1", "1", "2", "2,5")))
                            .c_str(),
                        "m.xml"),
            0);
  // Step1 has neither the f_ nor the b_ prefix, and this is what turns the flag on; the documents
  // of the test above leave it off.
  EXPECT_TRUE(reader.IsApstat());
  EXPECT_FLOAT_EQ(reader.GetPhaseDuration(1, 1), 2.5f);
  XmlResult result;
  ReadXml(reader, result);
  ASSERT_EQ(result.status, 0) << result.error;
  // Row 3 is the second raw row of the section named R, which the data set reaches as r. The text
  // of the second section has no header and could not give it.
  EXPECT_EQ(XmlRow(result.table, 3), (XmlCells{"W", "1", "0.2", "2"}));
}

// Covers how intervals claim raw rows, how the phase column is filled and which claims are
// refused.
TEST(BrooksideXML, RawDataRowsIntervalsAndPhaseIds) {
  struct Case {
    const char* name;
    std::string document;
    const char* phaseId;
    int status;
    std::string error;
    std::vector<XmlCells> rows;  // from row 2
    std::string warnings;
  };
  // The table is sized from the claims: with gaps, 5 to 8 and 9 to 10 make six rows, and those
  // that no data reaches stay blank. Wafers sharing a section come out in raw-row order, W1 before
  // W2. The phase id step finds the column Step, whose cell S1 then replaces the interval number.
  // Three claimed rows over a section of two run out during reading, while six are refused for the
  // claim itself.
  const std::vector<Case> cases = {
      {"rows 1, 2, 2", XmlDocument({{"r", XmlRaw({1, 2, 2})}}, XmlDataSet("W", "r", XmlInterval("f", "1", "1", "3"))),
       nullptr, 163, "Row numbers are not increasing in RAWDATA section 'r'.", {}, ""},
      {"gaps in the rows",
       XmlDocument({{"r", XmlRaw({1, 2, 6, 7, 9, 10})}},
                   XmlDataSet("W", "r", XmlInterval("f", "1", "5", "8") + XmlInterval("f", "2", "9", "10"))),
       nullptr, 0, "", {{"W", "1", "0.6", "6"}, {"W", "1", "0.7", "7"}, {"W", "2", "1.0", "10"}, {"", "", "", ""},
                        {"", "", "", ""}, {"", "", "", ""}},
       ""},
      {"two wafers share a section",
       XmlDocument({{"r", XmlRaw({1, 2, 3, 4})}},
                   XmlDataSet("W2", "r", XmlInterval("f", "1", "3", "4")) + XmlDataSet("W1", "r", XmlInterval("f", "1", "1", "2"))),
       nullptr, 0, "", {{"W1", "1", "0.1", "1"}, {"W1", "1", "0.2", "2"}, {"W2", "1", "0.3", "3"}, {"W2", "1", "0.4", "4"}},
       ""},
      {"phase id in one section only",
       XmlDocument({{"a", "\nTime\tRow\tPress\tStep\n0.1\t1\t1\tS1\nNUM_DATA_ROWS"}, {"b", XmlRaw({1})}},
                   XmlDataSet("W1", "a", XmlInterval("f", "1", "1", "1")) + XmlDataSet("W2", "b", XmlInterval("f", "1", "1", "1"))),
       "step", 0, "", {{"W1", "S1", "0.1", "1"}, {"W2", "", "0.1", "1"}}, ""},
      {"no variables", XmlDocument({{"r", XmlRaw({1}, "Time\tRow")}}, XmlDataSet("W", "r", XmlInterval("f", "7", "1", "1"))),
       nullptr, 0, "", {{"W", "7", "0.1"}}, "No variables found in RAWDATA section r\n"},
      {"short data line", XmlDocument({{"r", "Time\tRow\tPress\n0.1\t1\nNUM_DATA_ROWS"}}, XmlDataSet("W", "r", XmlInterval("f", "1", "1", "1"))),
       nullptr, 163, "Column 3 not found on line 2 in r.", {}, ""},
      {"missing section", XmlDocument({{"r", XmlRaw({1})}}, XmlDataSet("W", "q", XmlInterval("f", "1", "1", "1"))),
       nullptr, 163, "The RAWDATA section with name 'q' could not be found", {}, ""},
      {"no time header", XmlDocument({{"r", "Stamp\tRow\n1\t1\nNUM_DATA_ROWS"}}, XmlDataSet("W", "r", XmlInterval("f", "1", "1", "1"))),
       nullptr, 163, "Time could not be found in RAWDATA section 'r'", {}, ""},
      {"end of section", XmlDocument({{"r", XmlRaw({1, 2})}}, XmlDataSet("W", "r", XmlInterval("f", "1", "1", "2") + XmlInterval("f", "2", "2", "2"))),
       nullptr, 163, "Unexpected EOF in RAWDATA section 'r'.", {}, ""},
      {"to row before from row", XmlDocument({{"r", XmlRaw({1, 2})}}, XmlDataSet("W", "r", XmlInterval("f", "1", "2", "1"))),
       nullptr, 163, "claims rows 2 to 1", {}, ""},
      {"hostile to row", XmlDocument({{"r", XmlRaw({1, 2})}}, XmlDataSet("W", "r", XmlInterval("f", "1", "1", "2000000000"))),
       nullptr, 163, "claims rows 1 to 2000000000", {}, ""},
      {"many intervals over a short section",
       XmlDocument({{"r", XmlRaw({1, 2})}}, XmlDataSet("W", "r", XmlInterval("f", "1", "1", "2") + XmlInterval("f", "2", "1", "2") +
                                                                    XmlInterval("f", "3", "1", "2"))),
       nullptr, 163, "claim more rows than the RAWDATA sections hold", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XmlResult result;
    ReadXmlText(c.document, result, c.phaseId);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    // Warnings are compared whole, unlike the error above, so an unexpected one fails the case.
    EXPECT_EQ(result.warnings, c.warnings);
    if (c.status != 0) continue;
    ASSERT_EQ(result.table.GetNumberOfRows(), static_cast<int>(c.rows.size()) + 1);
    // Row 1 holds the names, so the expected row i belongs to table row i + 2.
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(XmlRow(result.table, static_cast<int>(i + 2)), c.rows[i]) << i;
  }
}

TEST(BrooksideXML, ASinkThatSkipsRowsGetsOnlyThoseAcrossIntervals) {
  const std::string document =
      XmlDocument({{"r", XmlRaw({1, 2, 3, 4, 5, 6})}},
                  XmlDataSet("W", "r", XmlInterval("f", "1", "1", "3") + XmlInterval("f", "2", "4", "6")));
  // Only table rows 1, 3 and 5 are wanted. Raw row n goes to table row n + 1, so these are the
  // names, raw row 2 of phase 1 and raw row 4 of phase 2.
  importtest::SkippingTable table({1, 3, 5});
  BrooksideXML reader;
  reader.Open(document.c_str(), "memory.xml");
  ASSERT_EQ(reader.Read(&table), 0);
  EXPECT_EQ(XmlRow(table, 1), (XmlCells{"Wafer (Batch)", "Interval (Phase)", "Time", "Press"}));
  EXPECT_EQ(XmlRow(table, 3), (XmlCells{"W", "1", "0.2", "2"}));
  // The first row of the second interval, reached although the last row of the first one was
  // skipped: the reader has to move on in the raw data for skipped rows too.
  EXPECT_EQ(XmlRow(table, 5), (XmlCells{"W", "2", "0.4", "4"}));
  for (int row : {2, 4, 6, 7}) EXPECT_EQ(XmlRow(table, row), XmlCells(4, "")) << row;
}

TEST(BrooksideXML, OutsideResourcesAreNeverReadAndExpansionIsBounded) {
  TempFolder folder;
  // Were it read, the secret would become the header of the raw data and
  // its variable a column.
  const std::string secret = folder.Write("secret.txt", "Time\tRow\tSECRET\n");
  // Opening a FIFO for reading waits for a writer that never comes: a reader
  // that tried would hang here instead of passing.
  const std::string fifo = (folder.Path() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string raw = XmlRaw({1});
  // Starts at the newline that ends the header; the search begins at 1 because the text opens with
  // a newline. The cases write the header themselves, with an entity beside it, and append this.
  const std::string rawBody = raw.substr(raw.find('\n', 1));  // without the header
  const std::string dataSet = XmlDataSet("W", "r", XmlInterval("f", "1", "1", "1"));
  struct Case {
    const char* name;
    std::string document;
    // True when the document still gives its table with the outside entity left out, false when
    // reading has to fail.
    bool readable;
  };
  // Each level holds ten references to the one below, so l9 would expand to 10^9 copies of "lol",
  // about three billion characters.
  std::string laughs = "<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i)
    laughs += "<!ENTITY l" + std::to_string(i) + " \"" +
              [&] { std::string t; for (int k = 0; k < 10; ++k) t += "&l" + std::to_string(i - 1) + ";"; return t; }() +
              "\">";
  // In the first laughs case l9 is mentioned just in an XML comment, where references are not
  // expanded, so the document reads normally. In the second it stands in the raw data and the
  // reader must give up.
  const std::vector<Case> cases = {
      {"file entity", XmlDocument({{"r", "\n&x;Time\tRow\tPress" + rawBody}}, dataSet,
                                  "<!ENTITY x SYSTEM \"file://" + secret + "\">"),
       true},
      {"fifo entity", XmlDocument({{"r", "\nTime\tRow\tPress&x;" + rawBody}}, dataSet, "<!ENTITY x SYSTEM \"" + fifo + "\">"),
       true},
      {"URL entity", XmlDocument({{"r", "\nTime\tRow\tPress&x;" + rawBody}}, dataSet,
                                 "<!ENTITY x SYSTEM \"http://127.0.0.1:9/x.txt\">"),
       true},
      {"parameter entity", XmlDocument({{"r", raw}}, dataSet, "<!ENTITY % p SYSTEM \"" + fifo + "\"> %p;"), true},
      {"external DTD", "<?xml version=\"1.0\"?><!DOCTYPE FDCRequest SYSTEM \"" + fifo + "\"><FDCRequest/>", false},
      {"billion laughs", XmlDocument({{"r", raw}}, dataSet, laughs) + "<!-- &l9; -->", true},
      {"billion laughs used", XmlDocument({{"r", "&l9;" + raw}}, dataSet, laughs), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.Write("doc.xml", c.document);
    // Valid or not, the check ends without reaching outside.
    const int kind = BrooksideXML::IsMyKindOfFile(path.c_str());
    // Validity is not the point here, so both answers are accepted; what counts is that the call
    // returns.
    EXPECT_TRUE(kind == 0 || kind == 3);
    BrooksideXML reader;
    reader.Open(true, path.c_str(), nullptr);
    XmlResult result;
    ReadXml(reader, result);
    if (!c.readable) {
      EXPECT_NE(result.status, 0);
      continue;
    }
    EXPECT_EQ(result.status, 0) << result.error;
    // Looks through the column names, where the text of the secret file would show.
    for (int column = 1; column <= result.table.GetNumberOfColumns(); ++column)
      EXPECT_EQ(result.table.Text(column, 1).find("SECRET"), std::string::npos);
  }
}

TEST(BrooksideXML, FactoryAndCopies) {
  BrooksideXMLFactory factory;
  // No such file is made here: the factory goes by the extension, in either case, and claims no
  // more than a likely match.
  EXPECT_EQ(factory.IsMyKindOfFile("a.XML"), SprFileFactory::Likely);
  EXPECT_EQ(factory.IsMyKindOfFile("a.txt"), SprFileFactory::CannotTell);
  BrooksideXML reader;
  ASSERT_EQ(reader.Open(true, DataPath("brookside/valid.xml").c_str(), nullptr), 0);
  // Copied while the reader holds a good document. The reader then takes a broken one, and the
  // copy must still give the four rows, so the two share no state that Open changes.
  BrooksideXML copy(reader);
  reader.Open("<broken", "x");
  EXPECT_NE(reader.GetStatus(), 0);
  XmlResult result;
  ReadXml(copy, result);
  EXPECT_EQ(result.status, 0) << result.error;
  EXPECT_EQ(result.table.GetNumberOfRows(), 4);
}
