// The report placeholders that the S-plot's report update looks for, and
// placeholder XML that tries to pull in outside files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/plottasks/SPlotPlaceholders.h"
#include "reportgen/PlaceholderItem.h"

namespace {

TEST(SPlotPlaceholdersTest, FilteredAndVarAvgPlaceholders) {
  struct Case {
    const char* data;
    bool filtered, varAvg;
  } cases[] = {
      {"<Plot><Filter/><Group><Series Name='t'/><Series Name='PCorr'/></Group></Plot>", true,
       false},
      {"<List><Filter/><Group><Series Name='MoC'/></Group></List>", true, false},
      {"<List><Filter/><Group><Series Name='Uncert'/></Group></List>", true, false},
      // Without a filter the S-plot's selection does not apply.
      {"<Plot><Group><Series Name='PCorr'/></Group></Plot>", false, false},
      {"<Plot><Filter/><Group><Series Name='pcorr'/></Group></Plot>", false, false},
      {"<List><Group><Series Name='VarAvg'/></Group></List>", false, true},
      {"<Plot><Group><Series Name='VarAvg'/></Group></Plot>", false, true},
      // Only the first series of the first group counts for the averages.
      {"<Plot><Group><Series Name='t'/><Series Name='VarAvg'/></Group></Plot>", false,
       false},
      {"Plot text", false, false},
      {"<Plot><Group>", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    PlaceholderItem item;
    item.SetData(c.data);
    EXPECT_EQ(IsSPlotFilteredPlaceholder(item), c.filtered) << c.data;
    EXPECT_EQ(IsVarAvgPlaceholder(item), c.varAvg) << c.data;
  }
}

TEST(SPlotPlaceholdersTest, OutsideDocumentTypesAreNotRead) {
  // A shared template's placeholder naming a document type on the reader's
  // machine that would give every series the name "VarAvg": it must not be
  // loaded.
  const std::string path = ::testing::TempDir() + "/splot_placeholder.dtd";
  {
    std::ofstream out(path);
    out << "<!ATTLIST Series Name CDATA \"VarAvg\">";
  }
  const std::string data =
      "<!DOCTYPE Plot SYSTEM \"file://" + path + "\"><Plot><Group><Series/></Group></Plot>";
  EXPECT_FALSE(IsVarAvgPlaceholderData(data.c_str()));
  std::remove(path.c_str());
}

}  // namespace
