#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraProject.h"
#include "app/shell/mainframe/ApplyPredSetComboBox.h"
#include "app/shell/mainframe/DatasetChoosers.h"
#include "app/shell/mainframe/SortByControl.h"
#include "app/templates/ApplicationPackage.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

class DatasetChoosersTest : public MainFrameProjectFixture {
protected:
  DatasetChoosersTest() : MainFrameProjectFixture("OzmiraDatasetChoosersTest") {}
  void BeforeFrameDestroyed() override {
    if (bar != nullptr) bar->InternalRelease();
  }
  // A popup holding chooser after the given fixed items, opened once.
  template <class T>
  T* Popup(std::initializer_list<int> before = {}) {
    bar = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
    for (int id : before) bar->GetControls()->Add(xtpControlButton, id);
    auto* chooser = static_cast<T*>(bar->GetControls()->Add(new T, 1));
    FillDynamicControls(*bar);
    return chooser;
  }
  // "id caption" of the popup's visible controls.
  std::vector<std::string> Items() const {
    std::vector<std::string> lines;
    for (int i = 0; i < bar->GetControls()->GetCount(); ++i) {
      CXTPControl* c = bar->GetControls()->GetAt(i);
      if (c->IsVisible()) lines.push_back(std::to_string(c->GetID()) + " " + c->GetCaption().str());
    }
    return lines;
  }

  CXTPPopupBar* bar = nullptr;
};

TEST_F(DatasetChoosersTest, APrimaryDatasetOnlyListsTheTrainingSetThenAddAndDeleteOnce) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  ASSERT_EQ(1, program->GetNumPredictionSets());
  const std::string training = program->GetDataSetName(1, true).str();
  EXPECT_NE(std::string::npos, training.find(" - Trainingset")) << training;
  Popup<PredictionButton>();
  const std::vector<std::string> expected = {"2024 " + training, "32921 Add predictionset", "32926 Delete predictionset"};
  EXPECT_EQ(expected, Items());
  EXPECT_TRUE(bar->GetControls()->FindControl(32921)->GetBeginGroup());
  // Opening again rebuilds rather than adds.
  FillDynamicControls(*bar);
  EXPECT_EQ(expected, Items());
}

TEST_F(DatasetChoosersTest, TheDatasetListsOnlyTakeAwayTheirOwnEntries) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  bar = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
  bar->GetControls()->Add(new ClassificationButton, 1);
  bar->GetControls()->Add(xtpControlButton, 33084, "Descriptive Statistics");
  FillDynamicControls(*bar);
  FillDynamicControls(*bar);
  const std::string training = program->GetDataSetName(1, true).str();
  EXPECT_EQ((std::vector<std::string>{"2074 " + training, "33084 Descriptive Statistics"}), Items());
}

TEST_F(DatasetChoosersTest, WithoutCustomDefaultsTheDefaultTemplatesAreTheSixBuiltInOnes) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  Popup<ApplyTemplateButton>();
  const std::vector<std::string> items = Items();
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ("32930 Revert to default", items[0]);
  EXPECT_EQ("32932 Save template", items[1]);
  ASSERT_GE(items.size(), 6u);
  // The report's own template commands, reached nowhere else.
  EXPECT_EQ("32929 Revert to last saved version", items[2]);
  EXPECT_EQ("32999 Save as default", items[3]);
  EXPECT_EQ("32998 Restore template", items[4]);
  EXPECT_EQ("0 Default templates", items.back());
  CXTPCommandBar* defaults = bar->GetControls()->GetAt(bar->GetControls()->GetCount() - 1)->GetCommandBar();
  ASSERT_NE(nullptr, defaults);
  std::vector<std::string> entries;
  for (int i = 0; i < defaults->GetControls()->GetCount(); ++i) {
    CXTPControl* c = defaults->GetControls()->GetAt(i);
    entries.push_back(std::to_string(c->GetID()) + " " + c->GetCaption().str());
  }
  EXPECT_EQ((std::vector<std::string>{"2124 Overview of Data (PCA)", "2125 Relationships (PLS)",
                                      "2126 Relationships (OPLS)", "2127 Group Differences (PLS-DA)",
                                      "2128 Group Differences (OPLS-DA)", "2129 Batch Template (Batch)"}),
            entries);
}

TEST_F(DatasetChoosersTest, WithoutAProjectNothingIsListed) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  auto* chooser = Popup<WaveCorrButton>({33026});
  EXPECT_FALSE(chooser->IsVisible());
  EXPECT_EQ((std::vector<std::string>{"33026 Dataset"}), Items());
}

TEST_F(DatasetChoosersTest, CheckingOnlyTheTrainingSetMakesTheWorksetTheActiveSet) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  ApplyPredSetComboBox sets;
  sets.OnSetPopup(true);
  OvControlCheckComboBoxList* list = sets.GetCheckList();
  ASSERT_EQ(1, list->GetCount());
  EXPECT_EQ(program->GetDataSetName(1, true), list->GetText(0));
  // Opening and closing without a change applies nothing.
  const std::vector<int> before = program->GetActivePredictionSets();
  sets.OnSetPopup(false);
  EXPECT_EQ(before, program->GetActivePredictionSets());
  sets.OnSetPopup(true);
  if (list->IsChecked(0)) {
    list->ClickItem(0);
    EXPECT_EQ("None selected", sets.GetListBoxText());
  }
  list->ClickItem(0);
  sets.OnSetPopup(false);
  EXPECT_EQ((std::vector<int>{0}), program->GetActivePredictionSets());
  EXPECT_EQ("Not available", sets.GetListBoxText()) << "one set checked of one";
  sets.OnSetPopup(true);
  EXPECT_TRUE(list->IsChecked(0)) << "the workset's item";
}

TEST_F(DatasetChoosersTest, WithoutASortableSeriesTheSortPopupHoldsOnlyItsCommands) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  EXPECT_EQ(nullptr, GetActiveDataSeriesHolder()) << "no plot or list is open";
  auto* chooser = Popup<SortByControl>({33038, 33039, 33040});
  EXPECT_FALSE(chooser->IsVisible());
  EXPECT_EQ(3u, Items().size());
  // The chooser made by the frame for the Sort menu's last item.
  CXTPControl* sort = nullptr;
  CXTPRibbonTab* tools = frame->GetRibbonBar()->FindTab(CMainFrame::kTabTools);
  for (int g = 0; g < tools->GetGroups()->GetCount() && sort == nullptr; ++g)
    sort = tools->GetGroups()->GetAt(g)->FindControl(33082);
  ASSERT_NE(nullptr, sort);
  EXPECT_NE(nullptr, dynamic_cast<SortByControl*>(sort->GetCommandBar()->GetControls()->FindControl(33081)));
}

TEST_F(DatasetChoosersTest, ApplicationPackagesListTheirTemplatesWithTheirObjectives) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) { b.AddModel(ModelTypeE::PCA_X); }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  const CString kept = registry.folder;
  registry.folder = (std::string(OZ_TEST_DATA_DIR) + "/packages").c_str();
  Popup<ApplyTemplateButton>();
  registry.folder = kept;
  registry.Reload();
  const std::vector<std::string> items = Items();
  auto at = std::find(items.begin(), items.end(), "0 Applications");
  ASSERT_NE(items.end(), at);
  ASSERT_NE(items.end(), at + 1);
  EXPECT_EQ("0 Tablet Lab", *(at + 1));
  CXTPControl* lab = nullptr;
  for (int i = 0; i < bar->GetControls()->GetCount(); ++i)
    if (bar->GetControls()->GetAt(i)->GetCaption() == "Tablet Lab") lab = bar->GetControls()->GetAt(i);
  ASSERT_NE(nullptr, lab);
  ASSERT_NE(nullptr, lab->GetCommandBar());
  CXTPControl* first = lab->GetCommandBar()->GetControls()->GetAt(0);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(2294 + 2, first->GetID());
  EXPECT_EQ("Hardness (PLS/OPLS)", first->GetCaption());
  // The project has no column "hardness": the template does not fit.
  EXPECT_NE(std::string::npos, first->GetDescription().str().find("does not match the primary dataset"));
  EXPECT_EQ(9427, first->GetIconId());
}

}  // namespace
