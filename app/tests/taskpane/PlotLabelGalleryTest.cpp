#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Lingo.h"
#include "app/document/OzmiraDoc.h"
#include "app/taskpane/galleries/FontFaceGalleryItem.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "app/taskpane/galleries/PlotLabelGallery.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/CDC.h"

namespace {

// The drawing calls an item makes into a recording device of that size.
template <class Item>
std::vector<std::string> RecordedDraw(Item& item, const CRect& rect, int width, int height) {
  ui::DcRecording recording;
  CBitmap bitmap;
  bitmap.CreateBitmap(width, height, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  dc.SetRecording(&recording);
  item.Draw(&dc, nullptr, rect, TRUE, FALSE, FALSE, FALSE);
  dc.DeleteDC();
  return recording.calls;
}

TEST(PlotLabelGalleryTest, ItemsCarryTheirLabelChoice) {
  // The observations' heading in the current words, not the term itself.
  SetDefaultLingo(nullptr);
  const auto entries = BuildPlotLabelGallery({"Primary ID", "Site"}, {{"m1", "m2", "m3", "m4"}, {"A", "B"}},
                                             {"Name"}, {{"Chins", "", "Jumps"}});
  std::vector<std::string> captions;
  std::vector<int> ids;
  for (const auto& e : entries) {
    captions.push_back(e.Caption.GetString());
    ids.push_back(e.Heading ? 0 : e.Id);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Observation Labels", "None", "Primary ID\n(m1, m2, m3, ...)",
                                                "Site\n(A, B)", "Variable Labels", "None",
                                                "Name\n(Chins, <empty>, Jumps)", "Options", "Configure..."}));
  EXPECT_EQ(ids, (std::vector<int>{0, -1, -2, -3, 0, 1, 2, 0, 1000}));
  // An empty observation value shows as it is; only variable names that
  // are empty are named "<empty>".
  const auto withEmpty = BuildPlotLabelGallery({"Primary ID"}, {{"m1", "", "m3"}}, {}, {});
  EXPECT_EQ(withEmpty[2].Caption, CString("Primary ID\n(m1, , m3)"));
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

// An item "label\n(values)" is one row of the menu: the label at the left,
// the values right-aligned in the room after it, both in the row (the
// caption went whole to one text call and showed its values on a second
// line over the next item); values too long for the room are cut.
TEST(PlotLabelGalleryTest, AnItemShowsItsLabelAndItsValuesOnItsOneRow) {
  const auto drawn = [](const char* caption, int width) {
    PlotLabelGalleryItem item;
    item.SetCaption(caption);
    item.SetID(-2);
    std::vector<std::string> texts;
    for (const std::string& call : RecordedDraw(item, CRect(0, 0, width, 22), width, 22))
      if (call.rfind("DrawText ", 0) == 0) texts.push_back(call);
    return texts;
  };
  const UINT oneLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  std::vector<std::string> texts = drawn("Primary ID\n(1, 2, 3, ...)", 340);
  ASSERT_EQ(texts.size(), 2u) << (texts.empty() ? "" : texts[0]);
  EXPECT_NE(texts[0].find(" \"Primary ID\""), std::string::npos) << texts[0];
  EXPECT_EQ(texts[0].find('\n'), std::string::npos) << texts[0];
  EXPECT_EQ(texts[1].find("DrawText "), 0u);
  EXPECT_NE(texts[1].find(",0,336,22 " + std::to_string(oneLine | DT_RIGHT) + " \"(1, 2, 3, ...)\""), std::string::npos)
      << texts[1];
  texts = drawn("Primary ID\n(a very long first value, another very long value, ...)", 160);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[1].find(" " + std::to_string(oneLine | DT_LEFT | DT_END_ELLIPSIS) + " \"(a very long"),
            std::string::npos)
      << texts[1];
}

// The label in use carries a check mark in the gripper column (without an
// open document, "None" of the observations); the others none, and every
// text starts after the column.
TEST(PlotLabelGalleryTest, TheLabelInUseCarriesACheckMarkInTheGripperColumn) {
  const auto drawn = [](int id) {
    PlotLabelGalleryItem item;
    item.SetCaption(id == -1 ? "None" : "Primary ID\n(1, 2)");
    item.SetID(id);
    return RecordedDraw(item, CRect(0, 0, 200, 22), 200, 22);
  };
  const auto lines = [](const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& call : calls)
      if (call.rfind("LineTo ", 0) == 0) out.push_back(call);
    return out;
  };
  const std::vector<std::string> checked = drawn(-1);
  const std::vector<std::string> marks = lines(checked);
  ASSERT_FALSE(marks.empty());
  for (const std::string& m : marks) EXPECT_LT(std::stoi(m.substr(7)), kPlotLabelGripperWidth - 1) << m;
  const std::string textStart = "DrawText " + std::to_string(kPlotLabelGripperWidth - 1 + kPlotLabelTextGap) + ",";
  bool labelAfterColumn = false;
  for (const std::string& call : checked)
    if (call.rfind(textStart, 0) == 0 && call.find("\"None\"") != std::string::npos) labelAfterColumn = true;
  EXPECT_TRUE(labelAfterColumn);
  EXPECT_TRUE(lines(drawn(-2)).empty());
}

// A font gallery item writes the family's name in that family at 15
// points (20 pixels at the screen's 96 dots per inch), 4 pixels from the
// item's left edge, on one vertically centred line cut with an ellipsis.
TEST(FontFaceGalleryItemTest, TheNameIsDrawnInItsOwnFaceAtFifteenPointsFourPixelsInWithAnEllipsis) {
  CGalleryItemFontFace item("DejaVu Serif");
  std::vector<std::string> fonts, texts;
  for (const std::string& call : RecordedDraw(item, CRect(10, 0, 130, 26), 120, 26)) {
    if (call.rfind("SelectFont ", 0) == 0) fonts.push_back(call);
    if (call.rfind("DrawText ", 0) == 0) texts.push_back(call);
  }
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(fonts.front(), "SelectFont DejaVu Serif -20");
  ASSERT_EQ(texts.size(), 1u);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS;
  EXPECT_NE(texts[0].find("14,0,130,26 " + std::to_string(format) + " \"DejaVu Serif\""), std::string::npos)
      << texts[0];
}

// A symbol font (URW's dingbats, which ghostscript brings: no Latin
// letters at all) has its name written in the plain face and a sample of
// its letters after it; a text face is written in itself.
TEST(FontFaceGalleryItemTest, ASymbolFontsNameIsWrittenInThePlainFaceWithASampleInTheFont) {
  ASSERT_FALSE(CXTPControlFontComboBoxList::CFontDescHolder::Instance().IsSymbolFace("Liberation Sans"));
  ASSERT_TRUE(CXTPControlFontComboBoxList::CFontDescHolder::Instance().IsSymbolFace("D050000L"))
      << "the dingbats of fonts-urw-base35 are not listed";
  CGalleryItemFontFace item("D050000L");
  std::vector<std::string> fonts, texts;
  for (const std::string& call : RecordedDraw(item, CRect(10, 0, 290, 26), 280, 26)) {
    if (call.rfind("SelectFont ", 0) == 0) fonts.push_back(call);
    if (call.rfind("DrawText ", 0) == 0) texts.push_back(call);
  }
  ASSERT_GE(fonts.size(), 2u);
  EXPECT_EQ(fonts[0], std::string("SelectFont ") + CGalleryItemFontFace::kPlainFace + " -20");
  EXPECT_EQ(fonts[1], "SelectFont D050000L -20");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("\"D050000L\""), std::string::npos) << texts[0];
  EXPECT_NE(texts[1].find(std::string("\"") + CGalleryItemFontFace::kSample + "\""), std::string::npos) << texts[1];
}

}  // namespace
