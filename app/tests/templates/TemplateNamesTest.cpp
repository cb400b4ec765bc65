/*
 * Runs tables of names, model type numbers and resource ids through the template naming functions
 * and compares the answers. Markers in a name, such as _pls_ or _batch, yield a label, a type and
 * a cleaned title, and further tables lead from types to default names and ids and back. The
 * folder tests then resolve such names to paths, writing the files they need into the fixture's
 * templates folder before each lookup. A last test expands $(...) placeholders after putting the
 * shared lingo into a known state.
 */
#include <gtest/gtest.h>

#include "app/core/Lingo.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "TemplateTestSupport.h"

namespace {

// One name with what the three parsing functions should make of it. The type and batch fields are
// compared only where hasType is true.
struct NameCase {
  const char* name;
  const char* label;
  bool hasType;
  int type;
  bool batch;
  const char* cleaned;
};

TEST(TemplateNamesTest, ObjectiveMarkersGiveLabelTypeAndTitle) {
  // Markers match in either case, and directories do not reach the title. What follows the last
  // dot goes as well, even if it is no known extension: "Run1.5_pls_" gives the title "Run1" yet
  // keeps its label PLS.
  const NameCase cases[] = {
      {"MyData_PLS_.oztemplate", "PLS", true, 2, false, "MyData"},
      {"/some/where/MyData_PLS_.oztemplate", "PLS", true, 2, false, "MyData"},
      {"Run_batch.oztemplate", "Batch", true, 2, true, "Run"},
      {"Run1.5_pls_", "PLS", true, 2, false, "Run1"},
      {"_nir_oplsda_", "OPLS-DA", true, 88, false, ""},
      {"x_raman_pca_.oztemplate", "PCA", true, 17, false, "x"},
      {"default_batch_pls_.oztemplate", "PLS", true, 2, true, "default"},
      {"Plain.oztemplate", "", false, 0, false, "Plain"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetTemplateObjectiveLabel(c.name), c.label);
    // Set anew for each row, so a value left by the previous name cannot pass for an answer.
    bool batch = false;
    int type = 0;
    EXPECT_EQ(GetModelTypeFromTemplateName(c.name, batch, type), c.hasType);
    if (c.hasType) {
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(batch, c.batch);
    }
    EXPECT_EQ(StripTemplateObjectiveSuffix(c.name), c.cleaned);
  }
  TemplateConfiguration configuration;
  configuration.name = "Run1.5_pls_";
  // The title "Run1" and the label "PLS" are joined with the label in brackets.
  EXPECT_EQ(configuration.GetDisplayName(true, false), "Run1 (PLS)");
  // Named after its objective, it says the objective once (the report's
  // footer read "from the template OPLS (OPLS)").
  configuration.name = "OPLS_opls_";
  EXPECT_EQ(configuration.GetDisplayName(true, false), "OPLS");
  // The title is compared with the label without regard to case, so "Pls" is not followed by
  // "(PLS)" and keeps its own spelling.
  configuration.name = "Pls_pls_";
  EXPECT_EQ(configuration.GetDisplayName(true, false), "Pls");
}

TEST(TemplateNamesTest, DefaultTemplateNames) {
  // Types 4 and 8 share one name. For a batch the last argument decides whether the objective
  // follows: type 2 gives "default_batch_pls_" with it and "default_batch" without.
  EXPECT_EQ(BuildDefaultTemplateBaseName("default", 4, false, false), "default_opls_");
  EXPECT_EQ(BuildDefaultTemplateBaseName("default", 8, false, false), "default_opls_");
  EXPECT_EQ(BuildDefaultTemplateBaseName("default", 2, true, true), "default_batch_pls_");
  EXPECT_EQ(BuildDefaultTemplateBaseName("default", 2, true, false), "default_batch");
  EXPECT_EQ(BuildDefaultTemplateBaseName("default", 82, false, false), "default_plsda_");
  EXPECT_EQ(BuildDefaultTemplateBaseName("default", 17, false, false), "default_pca_");
  // With 255 the capitalised Default_PCA_ is accepted, while with 17 only the lower-case spelling
  // is. A name that does not begin with "default" fails even with 255.
  EXPECT_TRUE(IsDefaultTemplateOfType("/t/Default_PCA_.oztemplate", 255));
  EXPECT_FALSE(IsDefaultTemplateOfType("/t/Default_PCA_.oztemplate", 17));
  EXPECT_TRUE(IsDefaultTemplateOfType("/t/default_pca_.oztemplate", 17));
  EXPECT_FALSE(IsDefaultTemplateOfType("/t/mine_pca_.oztemplate", 255));
}

// The default pages of the objectives for models of observations, built in
// (known by their objective) or the user's copy (by its file name); a batch
// default and the user's own templates are none of them.
TEST(TemplateNamesTest, ObservationDefaultTemplatesByNameOrFile) {
  const struct {
    const char* name;
    const char* path;
    bool expected;
  } cases[] = {
      {"PCA", "", true},
      {"OPLS-DA", "", true},
      {"", "/t/default_pls_.oztemplate", true},
      {"Batch", "", false},
      {"Batch PLS", "/t/default_batch_pls_.oztemplate", false},
      {"mine", "/t/mine_pca_.oztemplate", false},
      {"", "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsObservationDefaultTemplate(c.name, c.path), c.expected) << c.name << " " << c.path;
}

TEST(TemplateNamesTest, ResourceIdsByModelTypeAndBack) {
  // Several types share an id. The batch flag moves types 2 and 66 from 148 to 200, and 1, 17 and
  // 255 come out as 147.
  const struct {
    int type;
    bool batch;
    int id;
  } forward[] = {{2, false, 148}, {66, false, 148}, {2, true, 200}, {66, true, 200}, {4, false, 145},
                 {8, false, 145}, {82, false, 150}, {88, false, 146}, {1, false, 147}, {255, false, 147},
                 {17, false, 147}};
  for (const auto& c : forward) EXPECT_EQ(GetDefaultTemplateResourceId(c.batch, c.type), c.id) << c.type;
  // Not an exact inverse: 145 stands for types 4 and 8 but returns 8, and 148 returns 2, never 66.
  // The unlisted id 999 is answered like 147, with type 17.
  const struct {
    int id;
    int type;
    bool batch;
  } backward[] = {{145, 8, false}, {146, 88, false}, {150, 82, false}, {148, 2, false}, {200, 2, true}, {147, 17, false}, {999, 17, false}};
  for (const auto& c : backward) {
    // Starts as the opposite of the expected value, so the check passes only if the function
    // really writes it.
    bool batch = !c.batch;
    EXPECT_EQ(GetModelTypeFromResourceId(c.id, batch), c.type) << c.id;
    EXPECT_EQ(batch, c.batch) << c.id;
  }
  EXPECT_EQ(GetDefaultTemplateObjective(149), "Batch PLS");
  EXPECT_EQ(GetDefaultTemplateObjective(1), "");
}

class TemplateFolderNamesTest : public TemplateFolderTest {};

TEST_F(TemplateFolderNamesTest, PathsResolveInTheTemplatesFolder) {
  // Asked before any file is written; the same question is answered with true further down, once
  // default_opls_ exists.
  EXPECT_FALSE(HasDefaultTemplateFiles());
  WriteFile(templates / "Process.oztemplate", "<html></html>");
  WriteFile(templates / "default_opls_.oztemplate", "<html></html>");
  EXPECT_EQ(ResolveTemplatePath("Process"), (templates / "Process.oztemplate").string().c_str());
  EXPECT_EQ(ResolveTemplatePath("Missing"), "");
  // A name that already carries the extension, in whatever case, must not get a second one.
  WriteFile(templates / "Upper.OZTEMPLATE", "<html></html>");
  EXPECT_EQ(ResolveTemplatePath("Upper.OZTEMPLATE"), (templates / "Upper.OZTEMPLATE").string().c_str());
  CString path;
  EXPECT_TRUE(GetDefaultTemplatePath(145, path));
  EXPECT_EQ(path, (templates / "default_opls_.oztemplate").string().c_str());
  // The variable still holds the path found above, so this also shows that a failed lookup clears
  // it.
  EXPECT_FALSE(GetDefaultTemplatePath(147, path));
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_TRUE(HasDefaultTemplateFiles());
  // Only builds the path: no default_oplsda_ file has been written here.
  EXPECT_EQ(GetDefaultTemplateFilePath("default", 88, false, false),
            (templates / "default_oplsda_.oztemplate").string().c_str());
}

// The report view's "Save as default" and the default choice of "Save
// template" write the same file: the helper's name in the templates folder,
// or in an application's own sub-folder.
TEST_F(TemplateFolderNamesTest, CustomDefaultTemplatesLieInTheFolderOrTheApplicationsSubFolder) {
  // A file of that name keeps the sub-folder from being made, and the path then falls back to the
  // templates folder itself.
  WriteFile(templates / "Blocked", "a file where the sub-folder would be");
  // The rows below keep pointers into this string, so it has to outlive the table.
  const std::string folder = templates.string();
  const struct {
    const char* folder;
    const char* name;
    const char* application;
    std::string expected;
  } cases[] = {
      {folder.c_str(), "default_pls_.oztemplate", "", folder + "/default_pls_.oztemplate"},
      {folder.c_str(), "/elsewhere/default_pca_.oztemplate", "", folder + "/default_pca_.oztemplate"},
      {folder.c_str(), "default_opls_.oztemplate", "Biotech", folder + "/Biotech/default_opls_.oztemplate"},
      {folder.c_str(), "default_opls_.oztemplate", "Blocked", folder + "/default_opls_.oztemplate"},
      {"", "default_pls_.oztemplate", "", ""},
      {folder.c_str(), "", "Biotech", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.application);
    EXPECT_EQ(std::string(GetCustomDefaultTemplatePath(c.folder, c.name, c.application).GetString()), c.expected);
  }
  EXPECT_TRUE(std::filesystem::is_directory(templates / "Biotech")) << "the application's folder is made";
}

TEST(LingoTest, ModifiersFormsAndArticles) {
  SetDefaultLingo(nullptr);
  // The case of a modifier matters: "Pl" capitalises the first letter and "PL" the whole word. A
  // trailing "a" adds the article, also before a plural ("an observations"). An unknown term is
  // left exactly as it was written.
  const struct {
    const char* text;
    const char* expanded;
  } cases[] = {
      {"$(Observation)", "observation"},      {"$(Observation;uc)", "OBSERVATION"},
      {"$(Observation;sc)", "Observation"},   {"$(Observation;Pl)", "Observations"},
      {"$(Observation;PL)", "OBSERVATIONS"},  {"$(Observation;sca)", "An observation"},
      {"$(Observation;pla)", "an observations"}, {"$(XVariable;pl)", "X variables"},
      {"$(Unknown;pl) stays", "$(Unknown;pl) stays"}, {"Select $(Observation;pl):", "Select observations:"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandLingo(c.text), c.expanded) << c.text;
}

}  // namespace
