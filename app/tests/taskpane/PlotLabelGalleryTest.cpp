#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/taskpane/galleries/PlotLabelGallery.h"

namespace {

TEST(PlotLabelGalleryTest, ItemsCarryTheirLabelChoice) {
  const auto entries = BuildPlotLabelGallery({"Primary ID", "Site"}, {{"m1", "m2", "m3", "m4"}, {"A", "B"}},
                                             {"Name"}, {{"Chins", "", "Jumps"}});
  std::vector<std::string> captions;
  std::vector<int> ids;
  for (const auto& e : entries) {
    captions.push_back(e.Caption.GetString());
    ids.push_back(e.Heading ? 0 : e.Id);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"$(Observation;sc) Labels", "None", "Primary ID\n(m1, m2, m3, ...)",
                                                "Site\n(A, B)", "Variable Labels", "None",
                                                "Name\n(Chins, <empty>, Jumps)", "Options", "Configure..."}));
  EXPECT_EQ(ids, (std::vector<int>{0, -1, -2, -3, 0, 1, 2, 0, 1000}));
  // Every item decodes to the column it shows.
  const struct {
    int id;
    ReportLabelChoice::Kind kind;
    int column;
  } decoded[] = {{-1, ReportLabelChoice::Observation, 0}, {-3, ReportLabelChoice::Observation, 2},
                 {1, ReportLabelChoice::Variable, 0},     {2, ReportLabelChoice::Variable, 1},
                 {1000, ReportLabelChoice::Configure, 0}, {0, ReportLabelChoice::None, 0}};
  for (const auto& d : decoded) {
    const ReportLabelChoice c = DecodeReportLabelId(d.id);
    EXPECT_EQ(c.What, d.kind) << d.id;
    EXPECT_EQ(c.Column, d.column) << d.id;
  }
}

TEST(PlotLabelGalleryTest, CheckMarksTextsAndTheLargeProjectQuestion) {
  // Observation column 2 and no variable labels in use.
  EXPECT_TRUE(IsPlotLabelChecked(-3, 2, 0, false));
  EXPECT_FALSE(IsPlotLabelChecked(-1, 2, 0, true));
  EXPECT_TRUE(IsPlotLabelChecked(1, 2, 0, false));
  EXPECT_TRUE(IsPlotLabelChecked(-1, -1, 0, false));
  EXPECT_FALSE(IsPlotLabelChecked(1000, 2, 0, false));
  EXPECT_TRUE(IsPlotLabelChecked(1000, 2, 0, true));

  EXPECT_EQ(std::string(ReportLabelListText(2, {"Primary ID", "Site"}, 1, {"Name"})), "Site; Name");
  EXPECT_EQ(std::string(ReportLabelListText(0, {"Primary ID"}, 3, {"Name"})), "None; None");

  EXPECT_TRUE(NeedsLargeProjectLabelQuestion(250, 800));
  EXPECT_FALSE(NeedsLargeProjectLabelQuestion(200, 800));

  LabelSettings a, b;
  EXPECT_FALSE(LabelSettingsDiffer(a, b));
  b.maximumLength = 3;
  EXPECT_TRUE(LabelSettingsDiffer(a, b));
}

TEST(PlotLabelGalleryTest, FontFacesComeFromTheInstalledFamilies) {
  const std::vector<CString> names = GetFontFaceGalleryNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(std::string(names[0]), "All Fonts");
  for (size_t i = 1; i < names.size(); ++i) EXPECT_FALSE(names[i].IsEmpty());
}

}  // namespace
