#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/ModelChoosers.h"
#include "app/tests/shell/MainFrameProjectFixture.h"
#include "app/tests/shell/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

enum : int { kSelectModel = 32920, kDeleteModels = 33086 };

class ModelChoosersTest : public MainFrameProjectFixture {
protected:
  ModelChoosersTest() : MainFrameProjectFixture("OzmiraModelChoosersTest") {}
  void OpenFrame() { MainFrameProjectFixture::OpenFrame(2, CMainFrame::kTabModel); }
  CXTPRibbonGroup* Group(int tab, const char* caption) const {
    CXTPRibbonGroups* groups = frame->GetRibbonBar()->FindTab(tab)->GetGroups();
    for (int g = 0; g < groups->GetCount(); ++g)
      if (groups->GetAt(g)->GetCaption() == caption) return groups->GetAt(g);
    return nullptr;
  }
  // The popup of the model chooser as the user sees it.
  std::vector<std::string> OpenModelChooser(UINT choose = 0) {
    driver.ChoosePopupCommand(choose);
    const size_t before = driver.PopupMenus().size();
    EXPECT_TRUE(driver.OpenItem(*frame->GetRibbonBar(), kSelectModel));
    if (driver.PopupMenus().size() != before + 1) return {};
    return driver.PopupMenus().back();
  }
  CXTPControls* ModelPopup() const {
    return Group(CMainFrame::kTabModel, "Model")->FindControl(kSelectModel)->GetCommandBar()->GetControls();
  }
  ModelSummaryControl* Summary() const {
    CXTPRibbonGroup* group = Group(CMainFrame::kTabModel, "Summary");
    return group != nullptr ? dynamic_cast<ModelSummaryControl*>(group->GetAt(0)) : nullptr;
  }

};

TEST_F(ModelChoosersTest, TheModelChooserListsEveryModelByTitleAndChecksTheActiveOne) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X);
    b.AddModel(ModelTypeE::PCA_X);
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const int active = Active()->GetModelNumber();
  const std::vector<std::string> items = OpenModelChooser();
  ASSERT_EQ(4u, items.size());
  for (int i = 0; i < 2; ++i) {
    const int model = Project()->GetModelNumber(i + 1);
    std::string expected = Active()->GetModelTitle(model).str();
    EXPECT_EQ(0u, items[i].find(expected + "#")) << items[i];
    EXPECT_EQ(model == active, items[i].find(" checked") != std::string::npos) << items[i];
  }
  EXPECT_EQ("-", items[2]) << "Delete Models starts a group";
  EXPECT_NE(std::string::npos, items[3].find("#" + std::to_string(kDeleteModels)));
  // A second opening lists the same, not twice as much.
  EXPECT_EQ(items, OpenModelChooser());
}

TEST_F(ModelChoosersTest, ChoosingAnotherModelMakesItActive) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    b.AddModel(ModelTypeE::PCA_X);
    b.AddModel(ModelTypeE::PCA_X);
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const int before = Active()->GetModelNumber();
  OpenModelChooser();
  // The entry of the model that is not active.
  CXTPControls* popup = ModelPopup();
  int other = 0;
  for (int i = 0; i < popup->GetCount(); ++i)
    if (auto* entry = dynamic_cast<ModelControlButton*>(popup->GetAt(i)); entry && entry->GetModel() != before)
      other = entry->GetID();
  ASSERT_NE(0, other);
  OpenModelChooser(static_cast<UINT>(other));
  ASSERT_NE(nullptr, Active());
  EXPECT_NE(before, Active()->GetModelNumber());
}

TEST_F(ModelChoosersTest, AOneComponentModelCarriesTheNoteAndTheSummaryNamesIt) {
  ASSERT_NO_FATAL_FAILURE(Build([](modeltest::Builder& b) {
    const int n = b.AddModel(ModelTypeE::PCA_X, 0);
    modeltest::ModelPtr model(b.project.GetModel(n));
    ASSERT_NE(nullptr, model.Get());
    OzmiraModelUtilities::FitNextComponent(model.Get());
  }));
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  OpenModelChooser();
  CXTPControls* popup = ModelPopup();
  ModelControlButton* entry = nullptr;
  for (int i = 0; i < popup->GetCount() && entry == nullptr; ++i) entry = dynamic_cast<ModelControlButton*>(popup->GetAt(i));
  ASSERT_NE(nullptr, entry);
  const std::string description = entry->GetDescription().str();
  EXPECT_NE(std::string::npos, description.find("Model type: PCA-X\n")) << description;
  EXPECT_NE(std::string::npos, description.find("Components: 1\n")) << description;
  const std::string note =
      "\n\nPlease note that this model has less than 2 components. Model evaluation might not be possible.";
  ASSERT_GE(description.size(), note.size());
  EXPECT_EQ(note, description.substr(description.size() - note.size()));

  // The summary: valid markup with the untitled model's link and its numbers.
  ModelSummaryControl* summary = Summary();
  ASSERT_NE(nullptr, summary);
  summary->Refresh();
  EXPECT_TRUE(summary->IsMarkupValid()) << summary->GetMarkup().str();
  const std::string markup = summary->GetMarkup().str();
  EXPECT_NE(std::string::npos, markup.find("<Hyperlink Name='title'>Untitled</Hyperlink>")) << markup;
  EXPECT_NE(std::string::npos, markup.find(">PCA-X<")) << markup;
  EXPECT_NE(std::string::npos, markup.find(">1<")) << "one component";
}

TEST_F(ModelChoosersTest, WithoutAProjectTheChooserIsEmptyAndTheSummaryBlank) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  ASSERT_NE(nullptr, Summary());
  EXPECT_EQ("", Summary()->GetMarkup());
  ActiveModelButton chooser;
  CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
  auto* added = static_cast<ActiveModelButton*>(bar->GetControls()->Add(new ActiveModelButton, kSelectModel));
  FillDynamicControls(*bar);
  EXPECT_EQ(1, bar->GetControls()->GetCount());
  EXPECT_FALSE(added->IsVisible());
  bar->InternalRelease();
}

}  // namespace
