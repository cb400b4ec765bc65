/*
 * Checks the text helpers for projects: the dataset description, short names and numbers, and the
 * configuration and report streams of a project file. The description tests build a
 * DatasetComponents by hand and compare the text below its date line. The stream tests share
 * MemoryStreamSource, a map from stream name to bytes, so a test can plant a stream, call the
 * helper and look at what it reads back. What a helper writes reaches the map when its output
 * stream is deleted, so a read that follows a write relies on the writer having deleted its
 * stream.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/project/ProjectUtilities.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace {

// The lines after the date line, which changes with the clock.
std::string WithoutDate(const CString& text) {
  // An empty text fails the bracket check without reading out of range, since all[0] is then the
  // null character. If the closing "]" and blank line are absent, the whole text comes back, so
  // the comparison fails and shows it.
  const std::string all(text);
  EXPECT_EQ('[', all[0]);
  const auto end = all.find("]\n\n");
  return end == std::string::npos ? all : all.substr(end + 3);
}

// All cells start at 1.0, so a description counts no missing value until a test plants one. The
// two lists get one entry per column and per row, matching the matrix.
void FillComponents(DatasetComponents& c, int rows, int columns) {
  c.data = new NCDataMatrix<float>(rows, columns, 1.0f);
  c.variables = new std::vector<VariableInfo*>;
  for (int j = 0; j < columns; ++j) c.variables->push_back(new QuantitativeVariableInfo(CString("v"), CString(), -1, -1, VariableInfo::Ordinary));
  c.observations = new std::vector<ObservationInfo*>;
  for (int i = 0; i < rows; ++i) c.observations->push_back(new ObservationInfo());
}

TEST(ProjectUtilitiesTest, DatasetDescriptionCountsMissingValues) {
  DatasetComponents c;
  // Two rows of three give six cells. The one cell set to -99 counts as missing: 1 / 6 is 16.7%,
  // printed as 17%.
  FillComponents(c, 2, 3);
  (*c.data)(1, 2, -99.0f);
  EXPECT_EQ(
      "This dataset was created by Ozmira\n\nNumber of variables: 3\nNumber of observations: 2\n"
      "Missing values: 1 (17%)\n",
      WithoutDate(GetDatasetDescription(c)));
  (*c.data)(1, 2, 5.0f);
  EXPECT_NE(std::string::npos, WithoutDate(GetDatasetDescription(c)).find("Missing values: 0 (0%)\n"));
}

TEST(ProjectUtilitiesTest, DatasetDescriptionOfBatchesAndOfNothing) {
  DatasetComponents empty;
  // This message has no date line, so it is compared whole and not through WithoutDate.
  EXPECT_EQ(CString("Failed to import data - the dataset is empty.\n"), GetDatasetDescription(empty));

  DatasetComponents c;
  FillComponents(c, 5, 2);
  c.batchInfo = new BatchInfoVector;
  const char* names[] = {"B1", "B2", "B3", "B4"};
  // The batches hold 1, 2, 3 and 4 observations and only B2 is included. The expected count of 2
  // can therefore come only from the batch list, as the matrix has 5 rows. The three excluded
  // names also show the joining: a comma, then "and" before the last.
  for (int b = 0; b < 4; ++b) {
    auto* batch = new BatchInfo(names[b]);
    batch->SetBatchName(names[b]);
    batch->SetNumObs(b + 1);
    batch->SetIncluded(b == 1);
    c.batchInfo->push_back(batch);
  }
  const std::string text = WithoutDate(GetDatasetDescription(c));
  EXPECT_NE(std::string::npos, text.find("Number of observations: 2\n")) << text;
  EXPECT_NE(std::string::npos, text.find("Number of batches: 1\nExcluded batches: B1, B3 and B4\n")) << text;
}

TEST(ProjectUtilitiesTest, ShortNamesAndNumbers) {
  // Numbers 0 and 1 both name the first data set, while 3 gives PS2: prediction sets are numbered
  // one below their data set number.
  EXPECT_EQ(CString("DS1"), GetDataSetShortName(0));
  EXPECT_EQ(CString("DS1"), GetDataSetShortName(1));
  EXPECT_EQ(CString("PS2"), GetDataSetShortName(3));
  // Seven significant digits are kept, rounded: 0.123456789 ends in 68, not 67.
  EXPECT_EQ(CString("0.1234568"), FormatNumber7(0.123456789));
  EXPECT_EQ(CString("1e+10"), FormatNumber7(1e10));
}

// Streams kept in memory; an output stream lands when it is deleted, as the
// compound-file sources do when their streams are flushed.
class MemoryStreamSource : public OvStreamSource {
public:
  // Mutable because the interface's const methods delete and create streams. A std::map keeps
  // references to its values valid when other names are added, which Landing relies on.
  mutable std::map<std::string, std::string> streams;

  void DeleteSource(const char* name) const override { streams.erase(name); }
  bool StreamExists(const char* name) const override { return streams.count(name) > 0; }
  std::istream* GetIStream(const char* name) const override {
    // Looked up with find, since operator[] would add an empty entry and make StreamExists true
    // for a stream nobody wrote.
    const auto it = streams.find(name);
    return it == streams.end() ? nullptr : new std::istringstream(it->second);
  }
  std::iostream* GetIOStream(const char*) const override { return nullptr; }
  bool CleanUp() override { return false; }
  OvStreamSource* GetStreamSource(const char*) const override { return nullptr; }
  std::iostream* GetTempIOStream(const char*) const override { return nullptr; }
  std::ostream* GetTempOStream(const char*) const override { return nullptr; }
  // The entry exists, empty, from this call on, replacing nothing until the stream is deleted. The
  // entry must stay in the map until then, because Landing writes through a reference to it.
  std::ostream* GetOStream(const char* name) const override { return new Landing(streams[name]); }
  const char* GetFirstStreamName() const override { return nullptr; }
  const char* GetNextStreamName() const override { return nullptr; }
  const char* GetStreamFileName() const override { return "memory.ozp"; }
  CString GetSourceFileName() const override { return "memory.ozp"; }
  bool IsReadOnly() const override { return false; }

private:
  struct Landing : std::ostringstream {
    explicit Landing(std::string& target) : target(target) {}
    // Runs before the base class is destroyed, so str() can still read the buffer. Deleting
    // through std::ostream* gets here too, as that destructor is virtual.
    ~Landing() override { target = str(); }
    std::string& target;
  };
};

TEST(ProjectUtilitiesTest, ConfigurationStreamAndModelSections) {
  MemoryStreamSource source;
  EXPECT_EQ(CString(), ReadProjectConfigurationText(&source));
  EXPECT_EQ(nullptr, GetModelDataSection(&source, 1));
  // Writing to no source counts as success, not as an error.
  EXPECT_TRUE(WriteProjectConfigurationText(static_cast<const OvStreamSource*>(nullptr), "x"));

  // Holds both a CRLF and a bare LF; the text read back has neither, so the comparison below
  // covers both kinds of line break.
  const char* text = "<ModelData ActiveModel=\"2\">\r\n<M2 Template=\"t\"/>\n</ModelData>";
  ASSERT_TRUE(WriteProjectConfigurationText(&source, text));
  EXPECT_EQ(CString("<ModelData ActiveModel=\"2\"><M2 Template=\"t\"/></ModelData>"),
            ReadProjectConfigurationText(&source));
  std::unique_ptr<ConfigurationSection> m2(GetModelDataSection(&source, 2));
  ASSERT_TRUE(m2);
  CString templateName;
  EXPECT_TRUE(m2->ReadKey("Template", templateName));
  EXPECT_EQ(CString("t"), templateName);
  // The configuration has a ModelData element, but no M3 inside it: a missing section gives null,
  // just as a missing stream does.
  EXPECT_EQ(nullptr, GetModelDataSection(&source, 3));
  // Writing replaces the old content.
  ASSERT_TRUE(WriteProjectConfigurationText(&source, "<ModelData/>"));
  EXPECT_EQ(CString("<ModelData/>"), ReadProjectConfigurationText(&source));
}

TEST(ProjectUtilitiesTest, OlderConfigurationStreamIsRead) {
  MemoryStreamSource source;
  std::stringstream bytes;
  {
    // The older layout is a stream directory with the text as a binary string in entry 1. Close
    // comes before bytes is copied into the source, so that the copy holds the finished directory.
    OutputStreamDirectory directory(bytes, 2);
    WriteBinaryString("<ModelData ActiveModel=\"1\"><M1 Template=\"old\"/></ModelData>", directory.GetOutput(1));
    directory.Close();
  }
  source.streams["TarvoMConfig_ModelData"] = bytes.str();
  std::unique_ptr<ConfigurationSection> m1(GetModelDataSection(&source, 1));
  ASSERT_TRUE(m1);
  CString templateName;
  m1->ReadKey("Template", templateName);
  EXPECT_EQ(CString("old"), templateName);
  // The current stream wins over the older one.
  ASSERT_TRUE(WriteProjectConfigurationText(&source, "<ModelData/>"));
  EXPECT_EQ(CString("<ModelData/>"), ReadProjectConfigurationText(&source));
  // A damaged older stream is an error of the stream layer.
  MemoryStreamSource damaged;
  damaged.streams["TarvoMConfig_ModelData"] = "xx";
  EXPECT_THROW(ReadProjectConfigurationText(&damaged), OvStreamError);
}

TEST(ProjectUtilitiesTest, StoredReportsUnderBothNames) {
  MemoryStreamSource source;
  EXPECT_FALSE(HasModelReport(&source, 1));
  EXPECT_EQ(CString(), ReadModelReport(&source, 1));
  // With no report stored under either name, the name with ".mht" is the answer.
  EXPECT_EQ(CString("ozmira_report_M1.mht"), GetModelReportStreamName(&source, 1));
  source.streams["ozmira_report_M1"] = "<html>\n</html>\n";
  EXPECT_TRUE(HasModelReport(&source, 1));
  EXPECT_EQ(CString("ozmira_report_M1"), GetModelReportStreamName(&source, 1));
  EXPECT_EQ(CString("<html></html>"), ReadModelReport(&source, 1));
  // Both names now exist and the one with ".mht" wins; the older content stays in the map unread.
  source.streams["ozmira_report_M1.mht"] = "MIME";
  EXPECT_EQ(CString("MIME"), ReadModelReport(&source, 1));
  EXPECT_FALSE(HasModelReport(&source, 2));
}

}  // namespace
