// The ribbon's scores and loadings galleries over models of 1, 2 and 5
// components and a PLS model: the items, their plots and enabled states,
// the gallery's size, and what choosing an item opens.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/plottasks/PlotGalleries.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/tests/project/ModelTestSupport.h"
#include "app/tests/plotviews/CommandRecorder.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/window/CDC.h"

namespace {

// One line per item: "caption x[c] y[c] z[c]" with " off" when disabled;
// labels as "== caption".
std::vector<std::string> GalleryLines(const CXTPControlGallery& gallery) {
  std::vector<std::string> lines;
  for (int i = 0; i < gallery.GetItemCount(); ++i) {
    CXTPControlGalleryItem* item = gallery.GetItem(i);
    if (item->IsLabel()) {
      lines.push_back(std::string("== ") + item->GetCaption().GetString());
      continue;
    }
    auto* plot = dynamic_cast<PlotGalleryItem*>(item);
    // An entry that is neither a label nor a PlotGalleryItem becomes "?". No expected list holds
    // that line, so the comparison fails with the position visible instead of the cast result
    // being dereferenced as null.
    if (plot == nullptr) {
      lines.push_back("?");
      continue;
    }
    // The names and component numbers come from the item's axes, in the order x, y, z. "Comp 2
    // Num[0] t[2]" is thus the caption "Comp 2", x axis "Num" with component 0, and y axis "t"
    // with component 2.
    std::string line = std::string(plot->GetCaption().GetString()) + " " + plot->xName.GetString() + "[" +
                       std::to_string(plot->xComponent) + "] " + plot->yName.GetString() + "[" +
                       std::to_string(plot->yComponent) + "]";
    // An empty zName marks a plot with two axes, so only the 3D entries get a third part.
    if (!plot->zName.IsEmpty()) line += std::string(" ") + plot->zName.GetString() + "[" +
                                        std::to_string(plot->zComponent) + "]";
    if (!item->GetEnabled()) line += " off";
    // Picture problems are reported in the same line as the plot. None of the expected lists
    // contains " no picture", so comparing the lists also demands a 32-pixel image for every item,
    // disabled ones included. The negative index is tested before the cast to UINT, which would
    // turn -1 into a huge image number.
    CXTPImageManager* images = gallery.GetItems() != nullptr ? gallery.GetItems()->GetImageManager() : nullptr;
    if (images == nullptr || item->GetImageIndex() < 0 ||
        images->GetImage(static_cast<UINT>(item->GetImageIndex()), 32, true) == nullptr)
      line += " no picture";
    lines.push_back(line);
  }
  return lines;
}

// One model and what both galleries must show for it, with the lines in the format of GalleryLines
// and in gallery order. There is no height for the loadings because the test expects 228 in every
// case.
struct GalleryCase {
  const char* name;
  ModelTypeE::CombinedType type;
  int components;
  bool yIsE;
  std::vector<std::string> scores;
  // The expected sizes follow the groups: 72 across for each item of the widest group, and 76 down
  // for each label with its row. Five components give four items in a row, 4 x 72 = 288. The
  // fourth scores group of the PLS model raises 3 x 76 = 228 to 4 x 76 = 304.
  int scoresWidth, scoresHeight;
  std::vector<std::string> loadings;
  int loadingsWidth;
};

class PlotGalleriesTest : public modeltest::ProjectFixture, public testing::WithParamInterface<GalleryCase> {};

TEST_P(PlotGalleriesTest, ItemsFollowTheComponentsOfTheActiveModel) {
  const GalleryCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(Build([&c](modeltest::Builder& b) {
    const int n = b.AddModel(c.type, c.components, c.yIsE ? modeltest::EAsY : std::function<void(WorksetSpec&)>());
    // The builder fits two at least.
    modeltest::ModelPtr model(b.project.GetModel(n));
    // Components are deleted one at a time until the case's count is reached, so the case with 1
    // component loses at least one here. A model with too few components is left as it is and is
    // caught by the assertion after the build.
    while (model.Get() && OzmiraModelUtilities::GetComponents(model.Get()) > c.components)
      OzmiraModelUtilities::DeleteComponent(model.Get());
  }));
  ASSERT_EQ(OzmiraModelUtilities::GetComponents(Active()->GetModel()), c.components);
  // Both galleries are created once the model is there, yet must stay empty until the signal. They
  // have to exist when ModelChanged is sent, since that one call is what fills the two of them;
  // Fill is not called here.
  ScoresControlGallery scores;
  LoadingsControlGallery loadings;
  EXPECT_EQ(scores.GetItemCount(), 0) << "no items before the first model change";
  ApplicationSignals::Instance().ModelChanged();
  EXPECT_EQ(GalleryLines(scores), c.scores) << c.name;
  EXPECT_EQ(scores.GetWidth(), c.scoresWidth) << c.name;
  EXPECT_EQ(scores.GetHeight(), c.scoresHeight) << c.name;
  EXPECT_EQ(GalleryLines(loadings), c.loadings) << c.name;
  EXPECT_EQ(loadings.GetWidth(), c.loadingsWidth) << c.name;
  EXPECT_EQ(loadings.GetHeight(), 228) << c.name;
}

// The cases cover the changes in layout. With 1 component, the entries that need a second one are
// listed but off. With 2, the 3D plot takes "Num" as its x axis. With 5, the 3D plots use three
// components, and "Other" follows the first three entries and starts at component 4. The PLS model
// adds the t against u group, and its loadings use "WStar", but "WStarC" in 3D.
INSTANTIATE_TEST_SUITE_P(
    Models, PlotGalleriesTest,
    testing::Values(
        GalleryCase{"PCA, 1 component", ModelTypeE::PCA_X, 1, false,
                    {"== Scores vs. Num", "Comp 1 Num[0] t[1]", "== Scores vs. Scores", "Comp 1 vs. 2 t[1] t[2] off",
                     "== Scores 3D", "1 - 2 - Num Num[0] t[1] t[2] off"},
                    72, 228,
                    {"== Loadings vs. Num", "Comp 1 Num[0] p[1]", "== Loadings vs. Loadings",
                     "Comp 1 vs. 2 p[1] p[2] off", "== Loadings 3D", "1 - 2 - Num Num[0] p[1] p[2] off"},
                    72},
        GalleryCase{"PCA, 2 components", ModelTypeE::PCA_X, 2, false,
                    {"== Scores vs. Num", "Comp 1 Num[0] t[1]", "Comp 2 Num[0] t[2]", "== Scores vs. Scores",
                     "Comp 1 vs. 2 t[1] t[2]", "== Scores 3D", "1 - 2 - Num Num[0] t[1] t[2]"},
                    144, 228,
                    {"== Loadings vs. Num", "Comp 1 Num[0] p[1]", "Comp 2 Num[0] p[2]", "== Loadings vs. Loadings",
                     "Comp 1 vs. 2 p[1] p[2]", "== Loadings 3D", "1 - 2 - Num Num[0] p[1] p[2]"},
                    144},
        GalleryCase{"PCA, 5 components", ModelTypeE::PCA_X, 5, false,
                    {"== Scores vs. Num", "Comp 1 Num[0] t[1]", "Comp 2 Num[0] t[2]", "Comp 3 Num[0] t[3]",
                     "Other Num[0] t[4]", "== Scores vs. Scores", "Comp 1 vs. 2 t[1] t[2]", "Comp 1 vs. 3 t[1] t[3]",
                     "Comp 2 vs. 3 t[2] t[3]", "Other t[1] t[4]", "== Scores 3D", "1 - 2 - 3 t[1] t[2] t[3]",
                     "2 - 3 - 4 t[2] t[3] t[4]"},
                    288, 228,
                    {"== Loadings vs. Num", "Comp 1 Num[0] p[1]", "Comp 2 Num[0] p[2]", "Comp 3 Num[0] p[3]",
                     "Other Num[0] p[4]", "== Loadings vs. Loadings", "Comp 1 vs. 2 p[1] p[2]",
                     "Comp 1 vs. 3 p[1] p[3]", "Comp 2 vs. 3 p[2] p[3]", "Other p[1] p[4]", "== Loadings 3D",
                     "1 - 2 - 3 p[1] p[2] p[3]", "2 - 3 - 4 p[2] p[3] p[4]"},
                    288},
        GalleryCase{"PLS, 2 components", ModelTypeE::PLSModel, 2, true,
                    {"== Scores vs. Num", "Comp 1 Num[0] t[1]", "Comp 2 Num[0] t[2]", "== Scores vs. Scores",
                     "Comp 1 vs. 2 t[1] t[2]", "== t Scores vs. u Scores", "Comp 1 t[1] u[1]", "Comp 2 t[2] u[2]",
                     "== Scores 3D", "1 - 2 - Num Num[0] t[1] t[2]"},
                    144, 304,
                    {"== Loadings vs. Num", "Comp 1 Num[0] WStar[1]", "Comp 2 Num[0] WStar[2]",
                     "== Loadings vs. Loadings", "Comp 1 vs. 2 WStar[1] WStar[2]", "== Loadings 3D",
                     "1 - 2 - Num Num[0] WStarC[1] WStarC[2]"},
                    144}),
    [](const testing::TestParamInfo<GalleryCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so the rest
      // is dropped: "PCA, 1 component" becomes "PCA1component". Names of new cases must still
      // differ after that, as duplicates are refused.
      std::string name;
      for (const char* p = info.param.name; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

class PlotGalleryOpenTest : public modeltest::ProjectFixture {};

TEST_F(PlotGalleryOpenTest, ChoosingAnItemOpensItsPlot) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PLSModel, 2, modeltest::EAsY); }));
  commandtest::CommandRecorder recorder;
  LoadingsControlGallery loadings;
  loadings.Fill();
  ScoresControlGallery scores;
  scores.Fill();
  // Captions can repeat between groups: "Comp 1" stands under both "Scores vs. Num" and "t Scores
  // vs. u Scores" for this model. The count nth goes down only on a caption match, so nth = 2
  // would pick the second of them.
  const auto choose = [](CXTPControlGallery& gallery, const char* caption, int nth = 1) {
    for (int i = 0; i < gallery.GetItemCount(); ++i)
      if (gallery.GetItem(i)->GetCaption() == caption && --nth == 0) return gallery.ChooseEntry(i);
    return false;
  };
  // Loadings of a PLS model: the X weights with the Y loadings as a second group.
  ASSERT_TRUE(choose(loadings, "Comp 1 vs. 2"));
  ASSERT_TRUE(choose(scores, "1 - 2 - Num"));
  EXPECT_FALSE(choose(scores, "== Scores 3D")) << "a label is no plot";
  // The size is asserted before the entries are indexed.
  ASSERT_EQ(recorder.shown.size(), 2u);
  EXPECT_EQ(recorder.shown[0].title, "Loadings");
  EXPECT_EQ(recorder.shown[0].text, "kind 2 | g0: X WStar[1] Y WStar[2] | g1: X c[1] Y c[2]");
  EXPECT_EQ(recorder.shown[1].title, "Scores");
  EXPECT_TRUE(recorder.shown[1].threeD);
  // The recorder writes Z before Y. These are the same axes that GalleryLines prints as "Num[0]
  // t[1] t[2]".
  EXPECT_EQ(recorder.shown[1].text, "kind 2 | g0: X Num[0] Z t[2] Y t[1]");
}

// Each item of the scores gallery as the drop-down draws it: its picture at
// the top, its caption in the room below it, clear of the picture.
TEST_F(PlotGalleryOpenTest, ItemsShowTheirPictureWithTheCaptionBelowIt) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X, 2); }));
  ScoresControlGallery scores;
  scores.Fill();
  // The picture is expected in rows 0 to 31 and the caption in rows 32 to 55.
  constexpr int kWidth = 72, kHeight = 56, kPicture = 32;
  // The item drawn on white, as rows of pixels.
  const auto draw = [&](CXTPControlGalleryItem& item) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    CDC dc;
    dc.AttachSurface(surface);
    const CRect all(0, 0, kWidth, kHeight);
    // A new cairo image surface starts out black, so the white ground has to be painted before
    // white can count as untouched.
    dc.FillSolidRect(&all, RGB(255, 255, 255));
    item.Draw(&dc, &scores, all, TRUE, FALSE, FALSE, FALSE);
    std::vector<COLORREF> pixels;
    // Pixels are stored row by row, so (x, y) lies at y * kWidth + x; (5, 32) is entry 2309.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(dc.GetPixel(x, y));
    // The DC is taken down before the surface it draws on is destroyed, and after the last pixel
    // has been read.
    dc.DeleteDC();
    cairo_surface_destroy(surface);
    return pixels;
  };
  int items = 0;
  for (int i = 0; i < scores.GetItemCount(); ++i) {
    CXTPControlGalleryItem* item = scores.GetItem(i);
    if (item->IsLabel()) continue;
    ++items;
    const CString caption = item->GetCaption();
    SCOPED_TRACE(caption.GetString());
    // Drawing the item once without its caption and once with it isolates the caption: whatever
    // differs between the two results is text, wherever it lands. The caption is copied beforehand
    // so that it can be put back.
    item->SetCaption("");
    const std::vector<COLORREF> bare = draw(*item);
    item->SetCaption(caption);
    const std::vector<COLORREF> captioned = draw(*item);
    int picture = 0, captionAbove = 0, captionBelow = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t at = static_cast<std::size_t>(y * kWidth + x);
        if (y < kPicture && bare[at] != RGB(255, 255, 255)) ++picture;
        if (captioned[at] != bare[at]) ++(y < kPicture ? captionAbove : captionBelow);
      }
    EXPECT_GT(picture, 20) << "no picture";
    EXPECT_EQ(captionAbove, 0) << "the caption over the picture";
    EXPECT_GT(captionBelow, 0) << "no caption below the picture";
  }
  // Two single components, one pair and one 3D plot. The count also keeps the test from passing on
  // an empty gallery, where the loop would check nothing.
  EXPECT_EQ(items, 4);
}

}  // namespace
