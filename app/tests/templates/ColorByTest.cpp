/*
 * Resolves colour-by settings against a project made up in memory, first from given patterns or
 * names and then by automatic choice. Resolve writes its answer back into the settings, so a test
 * reads type, value and index after the call. The last test sends file notifications through the
 * handler and checks that its registry follows.
 */
#include <gtest/gtest.h>

#include "app/templates/DisplaySettings.h"
#include "app/templates/TemplateRegistry.h"
#include "TemplateTestSupport.h"

namespace {

// Identifiers and variables share one index range: the four identifiers are 0 to 3 and the three
// variables 4 to 6. Tests change the public fields to describe another project.
struct FakeProject : ColorByProject {
  std::vector<CString> ids{"Primary ID", "Batch", "pH-probe", "Operator"};
  std::vector<CString> variables{"Temperature", "phase", "Yield"};
  bool batch = false;
  int batchId = 0;
  int modelType = 17;
  bool spectral = false;
  CString classColumn;
  int groups = 0;

  std::vector<CString> GetObservationIDLabels() const override { return ids; }
  std::vector<CString> GetVariableNames() const override { return variables; }
  bool IsBatchProject() const override { return batch; }
  int GetBatchID() const override { return batchId; }
  int GetModelType() const override { return modelType; }
  bool HasSpectralFilter() const override { return spectral; }
  CString GetFirstXVariable() const override { return variables.front(); }
  CString GetFirstYVariable() const override { return variables.back(); }
  CString GetClassGroupingColumn() const override { return classColumn; }
  int GetNumberOfClassGroups() const override { return groups; }
};

TEST(ColorByTest, CustomPatternsTryIdentifiersBeforeVariables) {
  FakeProject project;
  const struct {
    const char* value;
    bool found;
    int index;
  } cases[] = {
      {"ph*, temp", true, 2},      // identifier pH-probe, case-insensitive
      {"temp*, oper*", true, 3},   // identifier Operator wins over the variable
      {"temp*", true, 4},          // variable 1 after four identifiers
      {"PHASE", true, 5},
      {"nothing", false, -1},
      {"primary*", false, -1},     // the primary identifier is not offered
  };
  for (const auto& c : cases) {
    ColorBySettings settings;
    settings.type = ColorBySettings::Custom;
    settings.value = c.value;
    // The whole pattern list is tried on the identifiers first. For "temp*, oper*" Operator at 3
    // therefore wins, although temp* comes earlier and would match Temperature at 4. No match
    // leaves -1.
    EXPECT_EQ(settings.Resolve(project, false), c.found) << c.value;
    EXPECT_EQ(settings.index, c.index) << c.value;
  }
  ColorBySettings column;
  column.type = ColorBySettings::ByColumn;
  column.value = "yield";  // exact names only
  EXPECT_FALSE(column.Resolve(project, false));
  column.value = "Yield";
  EXPECT_TRUE(column.Resolve(project, false));
  // Yield is the third variable: 4 identifiers + 2 = 6.
  EXPECT_EQ(column.index, 6);
  EXPECT_EQ(column.GetDescription(), "By column (Yield)");
}

TEST(ColorByTest, AutomaticChoiceFollowsTheProjectAndModel) {
  FakeProject project;
  ColorBySettings settings;
  settings.type = ColorBySettings::NoColor;
  // The result is false, yet the settings have been filled with the automatic choice.
  EXPECT_FALSE(settings.Resolve(project, true));
  EXPECT_EQ(settings.type, ColorBySettings::Default);
  EXPECT_EQ(settings.value, "Temperature");  // PCA: the first X variable
  EXPECT_EQ(settings.index, 4);

  project.modelType = 2;
  // A fresh record each time keeps the previous choice from influencing the next.
  settings = ColorBySettings();
  settings.Resolve(project, true);
  EXPECT_EQ(settings.value, "Yield");

  project.modelType = 82;
  project.classColumn = "Operator";
  project.groups = 3;
  settings = ColorBySettings();
  settings.Resolve(project, true);
  EXPECT_EQ(settings.type, ColorBySettings::Class);
  EXPECT_EQ(settings.value, "Operator");

  // The class column is still set here, so this also shows that a batch project goes before
  // classes.
  project.batch = true;
  project.batchId = 2;
  settings = ColorBySettings();
  settings.Resolve(project, true);
  EXPECT_EQ(settings.type, ColorBySettings::ByColumn);
  EXPECT_EQ(settings.value, "Batch");
  // The batch id counts from 1 and the index from 0, so id 2 is "Batch" at 1. Id 9 lies beyond the
  // four identifiers and gives no colour, without going back to the classes.
  EXPECT_EQ(settings.index, 1);
  project.batchId = 9;
  settings = ColorBySettings();
  settings.Resolve(project, true);
  EXPECT_EQ(settings.type, ColorBySettings::NoColor);

  project = FakeProject();
  project.spectral = true;
  settings = ColorBySettings();
  settings.Resolve(project, true);
  EXPECT_EQ(settings.type, ColorBySettings::NoColor);
  EXPECT_TRUE(settings.value.IsEmpty());
}

class TemplateChangeHandlerTest : public TemplateFolderTest {};

TEST_F(TemplateChangeHandlerTest, NotificationsReachTheRegistryThroughTheHandler) {
  WriteFile(templates / "First_pca_.oztemplate", "<html><body></body></html>");
  OzmiraTemplateChangeHandler handler;
  // Calls go through the base class, as from a watcher that knows only that interface.
  CDirectoryChangeHandler& watcherSide = handler;
  EXPECT_EQ(handler.registry.GetTemplates().size(), 1u);
  const auto added = templates / "Sub" / "Second_pls_.oztemplate";
  WriteFile(added, "<html><body></body></html>");
  watcherSide.FileAdded(added.c_str());
  EXPECT_TRUE(handler.registry.Contains(added.c_str()));
  // The file is still on disk, so the registry drops it on the strength of the notification alone.
  watcherSide.FileRemoved(added.c_str());
  EXPECT_FALSE(handler.registry.Contains(added.c_str()));
}

}  // namespace
