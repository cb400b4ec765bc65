// The template settings view of the create-project page: which items the
// user may change by the page's permissions and the lock, the roles kept
// apart, the checked number of components, the transformation constant,
// the terminology read back, the lock button and "Done".
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/core/Lingo.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateGridItems.h"
#include "app/templates/TemplateLockDialogs.h"
#include "app/templates/settings/TemplateSettingsView.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/toolkit/PropertyGrid.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"

namespace {

using SettingsViewRole = TemplateSettingsViewBase::Role;

// Replaces the steps that lead out of the view by records of the calls, so a test needs neither a
// create-project page nor a frame. The rest of the view runs as it is.
class SettingsViewUnderTest : public TemplateSettingsView {
public:
  bool HandToCreateProjectPage(const TemplateConfiguration& configuration) override {
    // Stores a copy, so the result can be examined after the view has gone on or is closed.
    handedBack.push_back(configuration);
    return true;
  }
  CreateProjectView* ShowCreateProjectPage() override {
    ++pageShown;
    return nullptr;
  }
  // Counts the request without destroying a window; tests go on using the view after Done or
  // Cancel.
  void CloseFrame() override { ++closed; }
  std::vector<TemplateConfiguration> handedBack;
  int pageShown = 0;
  int closed = 0;
};

// With no roles in the template, the view makes Name an identifier, Y1 a response, Q qualitative
// and X2 excluded. Y2, X1 and T start without a role, which leaves the tests something to move.
const TemplateColumnKinds kSettingsViewColumns = {{"Name", 1024}, {"Y1", 2}, {"Y2", 1}, {"X1", 1},
                                                  {"X2", 16},     {"Q", 4},  {"T", 512}};

class TemplateSettingsViewTest : public ::testing::Test {
protected:
  // A test fills the fixture's configuration before calling this, since the view takes its start
  // values from it here. The options go in before OnInitialUpdate, which builds the grid from
  // them. A failed ASSERT leaves Open only, not the calling test.
  void Open(int permissions) {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 500, 700), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "settings", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 700), &parent, 1));
    TemplateSettingsView::ViewArgs args;
    args.columnKinds = &kSettingsViewColumns;
    args.editPermissions = permissions;
    args.configuration = &configuration;
    view.SetViewOptions(&args);
    view.OnInitialUpdate();
    ASSERT_NE(view.GetGrid(), nullptr);
  }
  // A missing item is reported as a failure but still returned as null, so callers that
  // dereference the result depend on the id being in the grid.
  CXTPPropertyGridItem* Item(UINT id) {
    CXTPPropertyGridItem* item = view.FindItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item;
  }
  // A missing item counts as not read-only here, besides the failure that Item reports.
  bool ReadOnly(UINT id) { return Item(id) && Item(id)->GetReadOnly() != FALSE; }
  // The cast to a reference throws std::bad_cast when the item is not a column list, so a wrong id
  // stops the test.
  std::vector<CString> Selection(UINT id) { return dynamic_cast<PropertyGridItemColumns&>(*Item(id)).GetSelection(); }
  // Ticks the names (toggling their check boxes) in the selection dialog
  // of item id of a settings view (the fixture's unless told).
  void Toggle(UINT id, std::vector<std::string> names) { Toggle(view, id, names); }
  void Toggle(TemplateSettingsViewBase& on, UINT id, std::vector<std::string> names) {
    // The script must be registered before the button is pressed, because the dialog is modal and
    // runs inside that press. The names are captured by copy and the driver by reference.
    driver.ScriptModal(GuiDialogIds::kSelectItems, [&, names](CDialog& d) {
      auto& list = ui::test::Driver::Get<CListCtrl>(d, GuiDialogIds::kSelectList);
      // Compares the whole text, including letter case. A click reverses the check box, so a name
      // already ticked is unticked; a name not in the list is passed over without a failure.
      for (int i = 0; i < list.GetItemCount(); ++i)
        for (const std::string& name : names)
          if (list.GetItemText(i, 0) == CString(name.c_str())) driver.ClickListCheckBox(list, i);
      driver.Click(d, IDOK);
    });
    CXTPPropertyGridItem* item = on.FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    ASSERT_TRUE(on.GetGrid()->PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON));
  }

  // Declared first and so destroyed last: the driver outlives the windows it serves. The view goes
  // before its parent for the same reason.
  ui::test::Driver driver;
  CWnd parent;
  SettingsViewUnderTest view;
  TemplateConfiguration configuration;
};

TEST_F(TemplateSettingsViewTest, PermissionsDecideWhatCanBeChanged) {
  configuration.SetYVariables({"Y2"});
  configuration.SetExcludedVariables({"X1"});
  Open(18);  // model settings and exclusions
  EXPECT_TRUE(ReadOnly(TemplateSettingsViewBase::kYColumns));
  EXPECT_TRUE(ReadOnly(TemplateSettingsViewBase::kGroupBy));
  EXPECT_TRUE(ReadOnly(TemplateSettingsViewBase::kIdColumns));
  EXPECT_TRUE(ReadOnly(TemplateSettingsViewBase::kQualitativeColumns));
  EXPECT_FALSE(ReadOnly(TemplateSettingsViewBase::kExcludedColumns));
  for (UINT id : {TemplateSettingsViewBase::kScaling, TemplateSettingsViewBase::kTransformations,
                  TemplateSettingsViewBase::kComponents, TemplateSettingsViewBase::kFilter,
                  TemplateSettingsViewBase::kColorBy})
    EXPECT_FALSE(ReadOnly(id)) << id;
  // Without the Y permission the template's own Y are not taken; the
  // table's responses are.
  EXPECT_EQ(Selection(TemplateSettingsViewBase::kYColumns), (std::vector<CString>{"Y1"}));
  // For a role the user may change, the template's own columns are joined with those of the table:
  // X1 comes from the configuration and X2 from the column kinds.
  EXPECT_EQ(Selection(TemplateSettingsViewBase::kExcludedColumns), (std::vector<CString>{"X1", "X2"}));
  EXPECT_EQ(Selection(TemplateSettingsViewBase::kIdColumns), (std::vector<CString>{"Name"}));
  EXPECT_EQ(Selection(TemplateSettingsViewBase::kQualitativeColumns), (std::vector<CString>{"Q"}));
  // Columns already excluded, X1 and X2, are still offered as Y; choosing one moves it. Q, T and
  // Name are not offered.
  EXPECT_EQ(view.GetRoleCandidates(SettingsViewRole::Y), (std::vector<CString>{"X1", "X2", "Y1", "Y2"}));
  // T is a candidate although it is not selected, so being offered and being chosen are separate
  // things.
  EXPECT_EQ(view.GetRoleCandidates(SettingsViewRole::Qualitative), (std::vector<CString>{"Q", "T"}));
  EXPECT_EQ(view.GetRoleCandidates(SettingsViewRole::Excluded), (std::vector<CString>{"Q", "X1", "X2", "Y1", "Y2"}));
  // Any column may serve as an identifier, so all seven are offered.
  EXPECT_EQ(view.GetRoleCandidates(SettingsViewRole::Identifier).size(), kSettingsViewColumns.size());
  // No generated variables, no such category.
  EXPECT_EQ(view.FindItem(TemplateSettingsViewBase::kGeneratedVariables), nullptr);
}

TEST_F(TemplateSettingsViewTest, MovingAColumnBetweenYAndExcludeUpdatesBothLists) {
  configuration.SetYVariables({"Y2"});
  configuration.SetExcludedVariables({"X1"});
  Open(30);
  // Unlike in the test before, the Y role may be changed here, so the template's Y2 joins Y1 from
  // the table.
  ASSERT_EQ(Selection(TemplateSettingsViewBase::kYColumns), (std::vector<CString>{"Y1", "Y2"}));
  // X1 starts as excluded. Ticking it as Y must also take it off the other list, since a column
  // cannot be a response and excluded at once.
  Toggle(TemplateSettingsViewBase::kYColumns, {"X1"});
  EXPECT_EQ(Selection(TemplateSettingsViewBase::kYColumns), (std::vector<CString>{"X1", "Y1", "Y2"}));
  EXPECT_EQ(Selection(TemplateSettingsViewBase::kExcludedColumns), (std::vector<CString>{"X2"}));
  EXPECT_TRUE(view.GetConfiguration().IsYVariable("X1"));
  EXPECT_FALSE(view.GetConfiguration().IsExcludedVariable("X1"));
  EXPECT_TRUE(view.IsModified());

  // One dialog takes columns from two roles: Y1 leaves the responses and Q leaves the qualitative
  // list.
  Toggle(TemplateSettingsViewBase::kExcludedColumns, {"Y1", "Q"});
  EXPECT_EQ(Selection(TemplateSettingsViewBase::kYColumns), (std::vector<CString>{"X1", "Y2"}));
  EXPECT_TRUE(Selection(TemplateSettingsViewBase::kQualitativeColumns).empty());
  // The grid and the configuration are checked separately, because the lists shown could be right
  // while the stored roles are not.
  EXPECT_TRUE(view.GetConfiguration().IsExcludedVariable("Y1"));
  EXPECT_FALSE(view.GetConfiguration().IsYVariable("Y1"));
  EXPECT_FALSE(view.GetConfiguration().IsQualitativeVariable("Q"));
}

TEST_F(TemplateSettingsViewTest, ComponentsAreMinusOneOrAtLeastTwo) {
  Open(2);
  CXTPPropertyGridItem* components = Item(TemplateSettingsViewBase::kComponents);
  // The edit itself succeeds even though the value is refused. The refusal shows in the message
  // and in the item and the configuration both going back to -1.
  ASSERT_TRUE(view.GetGrid()->EditItemValue(components, "1"));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text,
            "Please enter a number equal to or larger than 2, or enter -1 to use autofit.");
  EXPECT_EQ(components->GetValue(), CString("-1"));
  EXPECT_EQ(view.GetConfiguration().autoFitMaxNumComponents, -1);
  ASSERT_TRUE(view.GetGrid()->EditItemValue(components, "3"));
  EXPECT_EQ(view.GetConfiguration().autoFitMaxNumComponents, 3);
  ASSERT_TRUE(view.GetGrid()->EditItemValue(components, "-1"));
  EXPECT_EQ(view.GetConfiguration().autoFitMaxNumComponents, -1);
  // Still the one message from the "1" above, so 3 and -1 were accepted silently.
  EXPECT_EQ(driver.MessageBoxes().size(), 1u);
}

TEST_F(TemplateSettingsViewTest, TheConstantFollowsTheTransformation) {
  Open(2);
  CXTPPropertyGrid& grid = *view.GetGrid();
  // Fetched once and used throughout: the item is hidden and shown again as the transformation
  // changes, not created anew.
  auto* c2 = dynamic_cast<PropertyGridItemAutoManual*>(Item(TemplateSettingsViewBase::kConstantC2));
  ASSERT_NE(c2, nullptr);
  EXPECT_TRUE(c2->GetHidden());
  ASSERT_TRUE(grid.EditItemValue(Item(TemplateSettingsViewBase::kTransformations), "Automatic (Conditional)"));
  EXPECT_EQ(view.GetConfiguration().transform.kind, 2);
  EXPECT_FALSE(c2->GetHidden());
  // An automatic constant is stored as -99, so that value must not be read as a constant to
  // calculate with.
  EXPECT_EQ(view.GetConfiguration().transform.c2, -99.0f) << "automatic";
  // Manual "abc" is taken as 1 once the transformation is chosen again.
  ASSERT_TRUE(grid.EditItemValue(c2, "Manual"));
  EXPECT_FALSE(c2->GetManualItem()->GetReadOnly());
  ASSERT_TRUE(grid.EditItemValue(c2->GetManualItem(), "abc"));
  // This choice is what reads the manual text. "abc" is not a number and becomes 1, which is
  // stored both in c2 and as constant 2 of the default transformation.
  ASSERT_TRUE(grid.EditItemValue(Item(TemplateSettingsViewBase::kTransformations), "Automatic"));
  EXPECT_EQ(view.GetConfiguration().transform.c2, 1.0f);
  EXPECT_EQ(view.GetConfiguration().transform.defaultTransform.GetConstant(2), 1.0f);
  // Typing the number is not enough; the next line chooses another transformation so that 0.5
  // reaches the configuration.
  ASSERT_TRUE(grid.EditItemValue(c2->GetManualItem(), "0.5"));
  ASSERT_TRUE(grid.EditItemValue(Item(TemplateSettingsViewBase::kTransformations), "Automatic (Conditional)"));
  EXPECT_EQ(view.GetConfiguration().transform.c2, 0.5f);
  // Choosing None hides the constant and stores -99 again, although the manual child still holds
  // 0.5.
  ASSERT_TRUE(grid.EditItemValue(Item(TemplateSettingsViewBase::kTransformations), "None"));
  EXPECT_TRUE(c2->GetHidden());
  EXPECT_EQ(view.GetConfiguration().transform.c2, -99.0f);
  // Back to automatic: the child goes read-only and keeps its text.
  c2->OnValueChanged("Automatic");
  // The text has survived the change to None as well, so switching back to manual would offer 0.5
  // again.
  EXPECT_TRUE(c2->GetManualItem()->GetReadOnly());
  EXPECT_EQ(c2->GetManualValue(), CString("0.5"));
}

TEST_F(TemplateSettingsViewTest, ALockedTemplateIsReadOnlyUntilTheRightPasswordUnlocksIt) {
  // A password that is not empty makes the template locked. It is also marked generic, so that
  // only the lock can explain the read-only terms below.
  configuration.password = "Secret";
  configuration.generic = true;
  Open(30);
  EXPECT_TRUE(view.IsLocked());
  EXPECT_EQ(view.GetLockButtonText(), CString("Unlock"));
  // Permission 30 would leave these items open, so the lock has to take precedence over the
  // permissions.
  for (UINT id : {TemplateSettingsViewBase::kYColumns, TemplateSettingsViewBase::kGroupBy,
                  TemplateSettingsViewBase::kExcludedColumns, TemplateSettingsViewBase::kScaling,
                  TemplateSettingsViewBase::kComponents, TemplateSettingsViewBase::kFilter,
                  TemplateSettingsViewBase::kColorBy})
    EXPECT_TRUE(ReadOnly(id)) << id;
  for (CXTPPropertyGridItem* term : Item(TemplateSettingsViewBase::kLanguage)->GetChilds())
    EXPECT_TRUE(term->GetReadOnly());
  // The description is the exception: it can be edited while the template is locked.
  EXPECT_FALSE(view.GetGrid()->FindItem("Description")->GetReadOnly());

  // A wrong letter case is refused and asked again; the right one unlocks.
  std::vector<std::string> typed = {"secret", "Secret"};
  // Both dialogs are scripted in advance and used in order within the single OnLock call below.
  // The first, "secret", brings the message and a second dialog; the second, "Secret", matches.
  // Each script captures its own copy of the password.
  for (const std::string& password : typed)
    driver.ScriptModal(OzmiraUnLockDlg::kTemplateId, [&, password](CDialog& d) {
      driver.Type(d, OzmiraUnLockDlg::kPasswordId, password);
      driver.Click(d, IDOK);
    });
  view.OnLock();
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The password is incorrect.");
  EXPECT_FALSE(view.IsLocked());
  // Unlocking removes the password from the configuration instead of only opening the view. Done
  // would therefore hand back an unlocked template unless it is locked again.
  EXPECT_TRUE(view.GetConfiguration().password.IsEmpty());
  EXPECT_TRUE(view.IsModified());
  EXPECT_EQ(view.GetLockButtonText(), CString("Lock"));
  EXPECT_FALSE(ReadOnly(TemplateSettingsViewBase::kYColumns));
  EXPECT_FALSE(ReadOnly(TemplateSettingsViewBase::kScaling));

  // Locking again takes the password of the lock dialog.
  driver.ScriptModal(OzmiraLockDlg::kTemplateId, [&](CDialog& d) {
    // Password and confirmation are typed alike. What is entered here becomes the new password;
    // the old "Secret" is not restored.
    driver.Type(d, OzmiraLockDlg::kPasswordId, "abc");
    driver.Type(d, OzmiraLockDlg::kConfirmationId, "abc");
    driver.Click(d, IDOK);
  });
  // The same call locks or unlocks, depending on the present state; with the password empty it
  // opens the lock dialog.
  view.OnLock();
  EXPECT_TRUE(view.IsLocked());
  EXPECT_EQ(view.GetConfiguration().password, CString("abc"));
  EXPECT_TRUE(ReadOnly(TemplateSettingsViewBase::kScaling));
}

TEST_F(TemplateSettingsViewTest, TerminologyIsTrimmedAndDoneHandsBackTheEditedCopy) {
  // The terms belong to the whole program and not to the view, so they are kept here and put back
  // at the end for the tests that follow.
  LingoTerm observation, batch;
  GetLingoTerm("$(Observation)", observation);
  GetLingoTerm("$(Batch)", batch);
  configuration.generic = true;
  configuration.name = "Tablets_pls_";
  Open(30);
  // The display name drops the model type at the end of the file name, "_pls_".
  EXPECT_EQ(view.GetDisplayName(), CString("Tablets"));
  CXTPPropertyGridItem* language = Item(TemplateSettingsViewBase::kLanguage);
  // The test finds terms by position, 0 for observations and 3 for batches. A change in their
  // order would have to be followed here.
  ASSERT_EQ(language->GetChilds().size(), 5u);
  CXTPPropertyGridItem* observations = language->GetChilds()[0];
  EXPECT_FALSE(observations->GetReadOnly()) << "generic and unlocked";
  // Singular and plural are separated by a semicolon and trimmed one by one, so " obs ; samples "
  // comes back as "obs;samples".
  ASSERT_TRUE(view.GetGrid()->EditItemValue(observations, " obs ; samples "));
  // The batch term: the program's own is shown; cleared, the default comes back.
  CXTPPropertyGridItem* batches = language->GetChilds()[3];
  EXPECT_EQ(batches->GetValue(), batch.text);
  // Both halves are empty, which stands for no term at all. The default "batch;batches" is then
  // stored instead of an empty one.
  ASSERT_TRUE(view.GetGrid()->EditItemValue(batches, ";"));

  view.OnDone();
  ASSERT_EQ(view.handedBack.size(), 1u);
  EXPECT_EQ(view.closed, 1);
  const TemplateConfiguration& back = view.handedBack[0];
  EXPECT_EQ(back.lingo.at("$(Observation)").text, CString("obs;samples"));
  EXPECT_EQ(back.lingo.at("$(Batch)").text, CString("batch;batches"));
  // The template named no responses, so the one handed back is the table's Y1: Done returns the
  // roles shown in the grid.
  EXPECT_EQ(back.GetYVariables(), (std::vector<CString>{"Y1"}));
  SetLingoTerm("$(Observation)", observation.text, observation.keepCase);
  SetLingoTerm("$(Batch)", batch.text, batch.keepCase);
}

TEST_F(TemplateSettingsViewTest, CancelDropsTheCopyAndAFixedTemplatesTermsStayReadOnly) {
  configuration.name = "Tablets_pls_";  // not generic
  configuration.generatedVariables.names = {"Sum", "Ratio"};
  configuration.generatedVariables.recipe = {"v1+v2", "v1/v12"};
  configuration.generatedVariables.variableMap = {{"v1", "A"}, {"v2", "B"}, {"v12", "C"}};
  Open(30);
  // There is no password and the permissions are wide, so what keeps the terms read-only is that
  // the template is not generic.
  for (CXTPPropertyGridItem* term : Item(TemplateSettingsViewBase::kLanguage)->GetChilds())
    EXPECT_TRUE(term->GetReadOnly());
  CXTPPropertyGridItem* generated = Item(TemplateSettingsViewBase::kGeneratedVariables);
  // One child for each generated variable, in the order of names. The name is the caption and the
  // recipe, with its references replaced, is the value.
  ASSERT_EQ(generated->GetChilds().size(), 2u);
  EXPECT_EQ(generated->GetChilds()[0]->GetCaption(), CString("Sum"));
  EXPECT_EQ(generated->GetChilds()[0]->GetValue(), CString("A + B"));
  // "v1/v12" checks again that v12 is read as a whole; replacing v1 inside it would give "A / A2".
  EXPECT_EQ(generated->GetChilds()[1]->GetValue(), CString("A / C"));
  view.OnCancel();
  EXPECT_TRUE(view.handedBack.empty());
  // Cancel returns to the create-project page and closes the frame, but hands nothing back.
  EXPECT_EQ(view.pageShown, 1);
  EXPECT_EQ(view.closed, 1);
}

TEST_F(TemplateSettingsViewTest, ArgumentsOfAnotherKindAreIgnoredAndLateOnesRebuildTheGrid) {
  Open(0);
  OzViewOptionsArgs other;
  // The object is of the general options type and not ViewArgs, so the view leaves its state alone
  // and the permissions stay 0.
  view.TakeViewOptions(&other);
  EXPECT_EQ(view.GetEditPermissions(), 0);
  TemplateSettingsView::ViewArgs args;
  args.columnKinds = &kSettingsViewColumns;
  args.editPermissions = 4;
  TemplateConfiguration late;
  late.description = "arrived late";
  args.configuration = &late;
  // The grid already exists at this point and is built anew. Items fetched earlier must not be
  // used afterwards, so the checks look theirs up again.
  view.TakeViewOptions(&args);
  EXPECT_EQ(view.GetGrid()->FindItem("Description")->GetValue(), CString("arrived late"));
  EXPECT_FALSE(ReadOnly(TemplateSettingsViewBase::kYColumns));
  // Without a main window no frame opens.
  EXPECT_EQ(OpenTemplateSettingsView(nullptr, args), nullptr);
}

TEST_F(TemplateSettingsViewTest, AFilterChosenAloneIsHandedBackByDone) {
  Open(2);
  // Makes sure that opening the view does not mark it as modified, so the flag below can come only
  // from the filter.
  ASSERT_FALSE(view.IsModified());
  ASSERT_TRUE(view.GetGrid()->EditItemValue(Item(TemplateSettingsViewBase::kFilter), "Row Center"));
  EXPECT_TRUE(view.IsModified()) << "the filter item tells the view";
  view.OnDone();
  ASSERT_EQ(view.handedBack.size(), 1u);
  // Modified is not enough: the chosen filter must also have reached the configuration that Done
  // hands over.
  ASSERT_EQ(view.handedBack[0].filterSettings.filters.size(), 1u);
  EXPECT_EQ(view.handedBack[0].filterSettings.filters[0].type, kFilterRowCenter);
}

// The names of the settings in which two configurations differ, so that a
// failed round trip says which one came back changed.
std::vector<std::string> SettingsThatDiffer(const TemplateConfiguration& a, const TemplateConfiguration& b) {
  // Names are added in the order of the checks below, so a test that expects several differences
  // must list them in that order.
  std::vector<std::string> differ;
  auto check = [&](bool same, const char* name) {
    if (!same) differ.push_back(name);
  };
  check(a.batchImportSettings == b.batchImportSettings, "batchImportSettings");
  check(a.filterSettings == b.filterSettings, "filterSettings");
  check(a.scaling.kind == b.scaling.kind, "scaling.kind");
  check(a.scaling.defaultScaling == b.scaling.defaultScaling, "scaling.defaultScaling");
  check(a.scaling.percent == b.scaling.percent, "scaling.percent");
  check(a.scaling.variables == b.scaling.variables, "scaling.variables");
  check(a.transform.kind == b.transform.kind, "transform.kind");
  check(a.transform.c2 == b.transform.c2, "transform.c2");
  check(a.transform.defaultTransform == b.transform.defaultTransform, "transform.defaultTransform");
  check(a.transform.variables == b.transform.variables, "transform.variables");
  check(a.plotSettings == b.plotSettings, "plotSettings");
  check(a.generatedVariables == b.generatedVariables, "generatedVariables");
  check(a.groupBy == b.groupBy, "groupBy");
  check(a.hideXVariables == b.hideXVariables, "hideXVariables");
  check(a.colorBy == b.colorBy, "colorBy");
  check(a.name == b.name, "name");
  check(a.path == b.path, "path");
  check(a.application == b.application, "application");
  check(a.generic == b.generic, "generic");
  check(a.description == b.description, "description");
  check(a.password == b.password, "password");
  check(a.useOPLS == b.useOPLS, "useOPLS");
  check(a.autoFitMaxNumComponents == b.autoFitMaxNumComponents, "autoFitMaxNumComponents");
  check(a.lingo == b.lingo, "lingo");
  check(a.fileTime == b.fileTime, "fileTime");
  check(a.pageText == b.pageText, "pageText");
  check(a.GetIdVariables() == b.GetIdVariables(), "idVariables");
  check(a.GetYVariables() == b.GetYVariables(), "yVariables");
  check(a.GetQualitativeVariables() == b.GetQualitativeVariables(), "qualitativeVariables");
  check(a.GetExcludedVariables() == b.GetExcludedVariables(), "excludedVariables");
  // Guards this list itself. If each named setting agrees but the type's own comparison does not,
  // a setting was added to TemplateConfiguration without a check here.
  if (differ.empty()) {
    EXPECT_TRUE(a == b) << "a setting the comparison above does not name differs";
  }
  return differ;
}

// A template's settings saved by Done, changed and saved, then changed back
// and saved again, come back equal setting by setting: no item leaves a
// trace of the values it went through, and an unchanged view changes
// nothing.
TEST_F(TemplateSettingsViewTest, SettingsChangedAndChangedBackComeBackEqual) {
  LingoTerm observation;
  GetLingoTerm("$(Observation)", observation);
  // Puts the program's term back from a destructor, which also runs when a failed ASSERT leaves
  // the test early.
  struct RestoreTerm {
    LingoTerm term;
    ~RestoreTerm() { SetLingoTerm("$(Observation)", term.text, term.keepCase); }
  } restoreTerm{observation};
  configuration.generic = true;
  configuration.name = "Tablets_pls_";
  configuration.description = "Tablet hardness";
  // The roles the page's columns give (the view starts from those).
  configuration.SetIdVariables({"Name"});
  // With these columns the view adds Y1 by itself, so naming it here keeps the first, unchanged
  // visit free of differences.
  configuration.SetYVariables({"Y1"});
  configuration.SetQualitativeVariables({"Q"});
  configuration.SetExcludedVariables({"X2"});
  configuration.scaling.kind = ScalingSettings::Pareto;
  // This must equal what the grid stores when "Pareto" is chosen, because the last visit gets back
  // to it that way. Another value would show up as scaling.defaultScaling.
  configuration.scaling.defaultScaling = ScaleStruct(2, 2, 1.0f, 0, 0, -99.0f);
  configuration.transform.kind = TransformSettings::Automatic;
  // The constant is held in two places, here and as constant 2 of the default transformation. Both
  // are set alike, as the view itself does.
  configuration.transform.c2 = 0.5f;
  configuration.transform.defaultTransform.SetConstant(2, 0.5f);
  configuration.useOPLS = false;
  configuration.autoFitMaxNumComponents = 4;

  // One visit of the settings view: edit runs on its grid, then Done.
  auto visit = [&](const TemplateConfiguration& start, const std::function<void(SettingsViewUnderTest&)>& edit) {
    // Each visit has its own windows, so nothing can carry over except the configuration. The
    // frame is declared first and thus outlives the view inside it.
    CWnd frame;
    SettingsViewUnderTest settings;
    EXPECT_TRUE(frame.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 500, 700), nullptr, 0));
    EXPECT_TRUE(settings.Create(nullptr, "settings", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 700), &frame, 1));
    TemplateSettingsView::ViewArgs args;
    args.columnKinds = &kSettingsViewColumns;
    args.editPermissions = 30;
    args.configuration = &start;
    settings.SetViewOptions(&args);
    settings.OnInitialUpdate();
    edit(settings);
    settings.OnDone();
    // Copied before the window is destroyed. When Done hands nothing back, the view's own
    // configuration is used, so the comparison has a result in either case.
    TemplateConfiguration saved = settings.handedBack.empty() ? settings.GetConfiguration() : settings.handedBack[0];
    frame.DestroyWindow();
    return saved;
  };
  // A failed ASSERT returns from this lambda only. The remaining edits of the visit still run, and
  // the wrong value shows in the comparison as well.
  auto edit = [&](SettingsViewUnderTest& settings, UINT id, const char* value) {
    CXTPPropertyGridItem* item = settings.FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    ASSERT_TRUE(settings.GetGrid()->EditItemValue(item, value)) << id << " " << value;
  };
  auto observations = [](SettingsViewUnderTest& settings) {
    return settings.FindItem(TemplateSettingsViewBase::kLanguage)->GetChilds()[0];
  };

  // The visit without edits also fills in the terminology, so its result, not the original
  // configuration, is the base for the later comparisons.
  const TemplateConfiguration saved = visit(configuration, [](SettingsViewUnderTest&) {});
  // Done writes the terminology it shows into the template; nothing else.
  std::vector<std::string> differ;
  for (const std::string& name : SettingsThatDiffer(configuration, saved))
    if (name != "lingo") differ.push_back(name);
  EXPECT_EQ(differ, std::vector<std::string>{}) << "an unchanged view changed the template";

  const TemplateConfiguration changed = visit(saved, [&](SettingsViewUnderTest& settings) {
    edit(settings, TemplateSettingsViewBase::kScaling, "Unit Variance");
    edit(settings, TemplateSettingsViewBase::kTransformations, "None");
    edit(settings, TemplateSettingsViewBase::kComponents, "-1");
    edit(settings, TemplateSettingsViewBase::kUseOpls, "Yes");
    // Ticks Y2 beside Y1. The last visit makes the same call again, which unticks it.
    Toggle(settings, TemplateSettingsViewBase::kYColumns, {"Y2"});
    ASSERT_TRUE(settings.GetGrid()->EditItemValue(observations(settings), "sample;samples"));
  });
  // The expected names follow the order of the checks in SettingsThatDiffer. One choice may change
  // several: "None" alters the kind, sets c2 from 0.5 to -99 and changes the default
  // transformation.
  EXPECT_EQ(SettingsThatDiffer(saved, changed),
            (std::vector<std::string>{"scaling.kind", "scaling.defaultScaling", "transform.kind", "transform.c2",
                                      "transform.defaultTransform", "useOPLS", "autoFitMaxNumComponents", "lingo",
                                      "yVariables"}));

  const TemplateConfiguration back = visit(changed, [&](SettingsViewUnderTest& settings) {
    edit(settings, TemplateSettingsViewBase::kScaling, "Pareto");
    // Taken from the view of this visit; items of the earlier visits ended with their windows.
    auto* c2 = dynamic_cast<PropertyGridItemAutoManual*>(settings.FindItem(TemplateSettingsViewBase::kConstantC2));
    ASSERT_NE(c2, nullptr);
    // The constant is taken when the transformation is chosen: the
    // constant's item shows for a log transformation, is set, and then the
    // transformation wanted is chosen.
    edit(settings, TemplateSettingsViewBase::kTransformations, "Automatic (Conditional)");
    // Possible only now: the stored transformation was None, so the constant's item was hidden
    // until the choice above.
    ASSERT_TRUE(settings.GetGrid()->EditItemValue(c2, "Manual"));
    ASSERT_TRUE(settings.GetGrid()->EditItemValue(c2->GetManualItem(), "0.5"));
    // This second choice reads the 0.5 just typed and restores the wanted kind at the same time.
    edit(settings, TemplateSettingsViewBase::kTransformations, "Automatic");
    edit(settings, TemplateSettingsViewBase::kComponents, "4");
    edit(settings, TemplateSettingsViewBase::kUseOpls, "No");
    Toggle(settings, TemplateSettingsViewBase::kYColumns, {"Y2"});
    ASSERT_TRUE(settings.GetGrid()->EditItemValue(observations(settings), observation.text));
  });
  // Compares with the first saved result, which includes the terminology, so no setting needs to
  // be left out this time.
  EXPECT_EQ(SettingsThatDiffer(saved, back), std::vector<std::string>{});
  // None of the edited values was refused along the way; a refused number of components, for
  // example, would have left a message.
  EXPECT_TRUE(driver.MessageBoxes().empty());
}

TEST(GeneratedVariableExpressionTest, OnlyReferencesNotInsideWordsAreReplaced) {
  const std::map<CString, CString> map = {{"v1", "Temp"}, {"v3", "Flow"}};
  // The v1 at the end of "lev1" follows a letter and is part of a word, so it stays. The operators
  // around it still get their blanks.
  EXPECT_EQ(FormatGeneratedVariableExpression("v1*v3&lev1", map), CString("Temp * Flow & lev1"));
  // A reference missing from the map is kept as written, whereas FormatRecipeForDisplay leaves it
  // empty.
  EXPECT_EQ(FormatGeneratedVariableExpression("v9-v1", map), CString("v9 - Temp"));
}

}  // namespace
