// The report window's "Template Settings" tab on the open PLS project: what
// it shows of the document's configuration, the OPLS question, Apply
// rebuilding the model only for model settings while keeping the
// document's variable roles, and the reload on a model change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/core/Lingo.h"
#include "app/templates/TemplateGridItems.h"
#include "app/templates/settings/TemplateSettingsView.h"
#include "app/tests/shell/templates/OpenDocumentFixture.h"
#include "platform/toolkit/PropertyGrid.h"

namespace {

// The questions asked, answered from a list (No when it runs out).
std::vector<std::string> g_tabQuestions;
// Answers are used from the front, one for each box. Both lists are globals because the handler is
// a plain function and cannot reach the fixture.
std::vector<int> g_tabAnswers;
// Records the question before choosing an answer, so a test can check the number of boxes even
// where the answer came from the IDNO fallback. A null text is stored as an empty string.
int TabTestMessageBox(CWnd*, const char* text, const char*, UINT) {
  g_tabQuestions.push_back(text ? text : "");
  if (g_tabAnswers.empty()) return IDNO;
  const int answer = g_tabAnswers.front();
  g_tabAnswers.erase(g_tabAnswers.begin());
  return answer;
}

// Tests change the document's configuration first and call Open afterwards, because the view fills
// its grid from the document when it opens. A later change to the document needs a signal to reach
// the grid.
class TemplateSettingsTabTest : public opendocumenttest::OpenDocumentTest {
protected:
  void Open() {
    g_tabQuestions.clear();
    g_tabAnswers.clear();
    // Replaces the fixture's handler only now, so boxes from opening the project are not among the
    // questions. RestoreAnswers still returns to the handler from before SetUp.
    OvSetMessageBoxHandler(&TabTestMessageBox);
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 500, 700), nullptr, 0));
    tab = std::make_unique<TemplateSettingsView2>();
    ASSERT_TRUE(tab->Create(nullptr, "tab", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 700), &parent, 1));
    tab->OnInitialUpdate();
    ASSERT_NE(tab->GetGrid(), nullptr);
  }
  void TearDown() override {
    // The view goes first, while its parent window and the document it shows still exist.
    tab.reset();
    OpenDocumentTest::TearDown();
  }
  int ModelNumber() { return document->GetProject()->GetActiveModelNumber(); }

  CWnd parent;
  std::unique_ptr<TemplateSettingsView2> tab;
};

// The tab opens with no edit permissions. Name then has no row at all, while Application is shown
// but read-only; the OPLS, component and colour rows stay open for editing.
TEST_F(TemplateSettingsTabTest, OnlyFittingAndNamingCanBeChangedHere) {
  document->GetTemplateConfiguration().application = "Tablet Lab";
  // Set before Open so that the OPLS row starts at No and does not count as changed.
  document->GetTemplateConfiguration().useOPLS = false;
  Open();
  EXPECT_EQ(tab->GetEditPermissions(), 0);
  CXTPPropertyGrid& grid = *tab->GetGrid();
  EXPECT_EQ(grid.FindItem("Name"), nullptr);
  ASSERT_NE(grid.FindItem("Application"), nullptr);
  EXPECT_TRUE(grid.FindItem("Application")->GetReadOnly());
  for (UINT id : {TemplateSettingsViewBase::kYColumns, TemplateSettingsViewBase::kExcludedColumns,
                  TemplateSettingsViewBase::kGroupBy, TemplateSettingsViewBase::kScaling,
                  TemplateSettingsViewBase::kTransformations, TemplateSettingsViewBase::kFilter})
    EXPECT_TRUE(tab->FindItem(id)->GetReadOnly()) << id;
  for (UINT id : {TemplateSettingsViewBase::kUseOpls, TemplateSettingsViewBase::kComponents,
                  TemplateSettingsViewBase::kColorBy})
    EXPECT_FALSE(tab->FindItem(id)->GetReadOnly()) << id;
  CXTPPropertyGridItem* opls = tab->FindItem(TemplateSettingsViewBase::kUseOpls);
  EXPECT_EQ(opls->GetValue(), CString("No"));
  EXPECT_FALSE(opls->IsValueChanged()) << "a PLS model without OPLS";
  EXPECT_EQ(tab->GetLockButtonText(), CString("Lock"));
}

// Two rows are edited but only the OPLS one raises the question. Answering No must also hold back
// the harmless description, so Apply takes all edits or none here.
TEST_F(TemplateSettingsTabTest, DecliningTheOplsQuestionAppliesNothing) {
  document->GetTemplateConfiguration().useOPLS = false;
  document->GetTemplateConfiguration().description = "before";
  Open();
  ASSERT_TRUE(tab->GetGrid()->EditItemValue(tab->GetGrid()->FindItem("Description"), "after"));
  ASSERT_TRUE(tab->GetGrid()->EditItemValue(tab->FindItem(TemplateSettingsViewBase::kUseOpls), "Yes"));
  const int model = ModelNumber();
  // IDNO is the fallback as well, so it is the count of one question below that proves the box
  // appeared.
  g_tabAnswers = {IDNO};
  tab->OnApply();
  ASSERT_EQ(g_tabQuestions.size(), 1u);
  EXPECT_EQ(g_tabQuestions[0],
            "The PLS/OPLS project setting has changed which might cause the current model to be replaced. Are you "
            "sure you want to continue?");
  EXPECT_EQ(document->GetTemplateConfiguration().description, CString("before"));
  EXPECT_FALSE(document->GetTemplateConfiguration().useOPLS);
  EXPECT_EQ(ModelNumber(), model);
  // The view edits its own configuration: it holds "after" while the document still holds
  // "before", so the user can apply again.
  EXPECT_EQ(tab->GetConfiguration().description, CString("after")) << "the grid keeps its edits";
}

TEST_F(TemplateSettingsTabTest, ComponentsRebuildTheModelAndTheRolesStayTheDocuments) {
  // Set as Weight, Waist, Pulse but read back below as Pulse, Waist, Weight: the expected list is
  // in alphabetical order, not in the order given.
  document->GetTemplateConfiguration().SetYVariables({"Weight", "Waist", "Pulse"});
  Open();
  const int before = ActiveType();
  const int model = ModelNumber();
  ASSERT_TRUE(tab->GetGrid()->EditItemValue(tab->FindItem(TemplateSettingsViewBase::kComponents), "3"));
  tab->OnApply();
  // The OPLS setting was not touched, so Apply must rebuild without asking.
  EXPECT_TRUE(g_tabQuestions.empty()) << Written();
  EXPECT_EQ(document->GetTemplateConfiguration().autoFitMaxNumComponents, 3);
  EXPECT_EQ(document->GetTemplateConfiguration().GetYVariables(), (std::vector<CString>{"Pulse", "Waist", "Weight"}))
      << "the grouping columns hold no responses; the document's Y stay";
  // A rebuild shows as a new active model number, while the model type has to stay the same.
  EXPECT_NE(ModelNumber(), model) << "rebuilt" << Written();
  EXPECT_EQ(ActiveType(), before);
  EXPECT_FALSE(tab->IsModelTypeChanged());
  EXPECT_FALSE(tab->IsModified());
}

// Apply handles the two edits separately when the rebuild fails: the component count returns to
// -1, the value the existing model was made with, but the description is kept because it does not
// depend on the model.
TEST_F(TemplateSettingsTabTest, AFailedRebuildKeepsTheDocumentsModelSettings) {
  // Nothing is left to model: the rebuild fails.
  document->GetTemplateConfiguration().SetExcludedVariables({"Chins", "Situps", "Jumps", "Weight", "Waist", "Pulse"});
  Open();
  const int model = ModelNumber();
  ASSERT_TRUE(tab->GetGrid()->EditItemValue(tab->GetGrid()->FindItem("Description"), "kept"));
  ASSERT_TRUE(tab->GetGrid()->EditItemValue(tab->FindItem(TemplateSettingsViewBase::kComponents), "4"));
  tab->OnApply();
  EXPECT_EQ(ModelNumber(), model);
  EXPECT_EQ(document->GetTemplateConfiguration().autoFitMaxNumComponents, -1) << "as the model was made";
  EXPECT_EQ(document->GetTemplateConfiguration().description, CString("kept"));
}

TEST_F(TemplateSettingsTabTest, ATermAloneLeavesTheModelAndAModelChangeReloads) {
  // The term lives outside the document, so its text and case flag are saved here and set again at
  // the end; otherwise a changed term could reach later tests in the same process.
  LingoTerm observation;
  GetLingoTerm("$(Observation)", observation);
  document->GetTemplateConfiguration().generic = true;
  Open();
  const int model = ModelNumber();
  CXTPPropertyGridItem* language = tab->FindItem(TemplateSettingsViewBase::kLanguage);
  ASSERT_TRUE(tab->GetGrid()->EditItemValue(language->GetChilds()[0], "runner;runners"));
  tab->OnApply();
  // An unchanged number shows that a new term was stored without a rebuild.
  EXPECT_EQ(ModelNumber(), model);
  EXPECT_EQ(document->GetTemplateConfiguration().lingo["$(Observation)"].text, CString("runner;runners"));
  EXPECT_FALSE(tab->IsModified());

  // Written straight to the document, behind the view's back. The grid can show it only by reading
  // the document again on the signal, which happens before ModelChanged returns.
  document->GetTemplateConfiguration().description = "refitted elsewhere";
  ApplicationSignals::Instance().ModelChanged();
  EXPECT_EQ(tab->GetGrid()->FindItem("Description")->GetValue(), CString("refitted elsewhere"));
  SetLingoTerm("$(Observation)", observation.text, observation.keepCase);
}

}  // namespace
