// User functions from plug-in libraries built by the project.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "newvariables/UserFuncLoader.h"
#include "newvariables/tests/GenVarTestSupport.h"

namespace {

using genvartest::Column;
using genvartest::FormulaProject;

// A plug-in folder holding a.so and b.so, and c.so as a link to a
// library outside it.
class UserFunctionTest : public ::testing::Test {
protected:
  // Runs before each test, so each has a fresh folder. An ASSERT that fails here leaves SetUp, and
  // the test body is then skipped.
  void SetUp() override {
    // An empty TMPDIR counts as unset; otherwise the folder would be created directly under the
    // root.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/oz-userfunc-XXXXXX";
    // mkdtemp writes the unique name over the six X characters, so it needs the string's own
    // writable buffer, and the folder can be read from pattern only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::filesystem::copy_file(OZ_GENVAR_PLUGIN_A, folder / "a.so");
    std::filesystem::copy_file(OZ_GENVAR_PLUGIN_B, folder / "b.so");
    std::filesystem::create_symlink(OZ_GENVAR_PLUGIN_OUTSIDE, folder / "c.so");
    // Set once all three entries are in place, so the loader finds the complete folder whenever it
    // reads it.
    UserFuncLoader::Instance().SetPluginDir(folder.c_str());
  }
  // The loader is one instance shared by the tests, so it is pointed away from the folder before
  // the folder goes. The error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    UserFuncLoader::Instance().SetPluginDir("");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

TEST_F(UserFunctionTest, CatalogueKeepsTheFirstOfTwoFunctionsOfOneName) {
  UserFuncLoader& loader = UserFuncLoader::Instance();
  loader.Load();
  const std::string errors = loader.GetLastError().GetString();
  EXPECT_NE(errors.find("The function Clean in b.so already exists in a.so.\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("The function TooMany in b.so declares 33 arguments; at most 32 are supported.\n"),
            std::string::npos);
  // Lookup ignores case: the record was declared as "Clean". The library name "B.SO" below is
  // matched the same way.
  const UserFuncStruct* clean = loader.GetUserFuncStruct("CLEAN");
  ASSERT_NE(clean, nullptr);
  EXPECT_STREQ(clean->dllName.GetString(), "a.so");
  // The flag chooses between the prototype with markup and plain text. Scale's declared types 1
  // and 2 appear as vn and value, those of Times, 0 and 3, as set-of-variables and int.
  EXPECT_STREQ(UserFuncLoader::GetFunctionPrototype(loader.GetUserFuncStruct("Scale"), true).GetString(),
               "<b>Scale</b>(v<i>n</i>, <i>value</i>)");
  EXPECT_STREQ(UserFuncLoader::GetFunctionPrototype(loader.GetUserFuncStruct("Times"), false).GetString(),
               "Times(set-of-variables, int)");
  // The link c.so lies in the folder but leads out of it, so its function must not be catalogued.
  // The dlopen below uses RTLD_NOLOAD, which yields a handle just for a library already in the
  // process; null therefore shows it is not loaded.
  EXPECT_EQ(loader.GetUserFuncStruct("Outside"), nullptr);
  EXPECT_NE(loader.GetUserFuncDllInstance("B.SO"), nullptr);
  // The library behind the link was never opened.
  EXPECT_EQ(dlopen(OZ_GENVAR_PLUGIN_OUTSIDE, RTLD_NOW | RTLD_NOLOAD), nullptr);
  const std::string help = loader.GetUserFuncHelpString("<p>$$</p>", "$$").GetString();
  EXPECT_NE(help.find("<h3>Functions defined in a.so:</h3>\n<table><tr><td><b>Clean</b>(<i>set-of-variables</i>)"
                      "</td><td>Missing cells become 0</td></tr>\n"),
            std::string::npos)
      << help;
}

TEST_F(UserFunctionTest, CallsReturnNamedResults) {
  // One project serves all the formulas, so the single message expected at the end also shows that
  // the calls other than Copy were silent.
  FormulaProject p({{1, -99, 3, 4}, {2, 2, -99, 1}}, false);
  struct Case {
    const char* formula;
    std::vector<std::string> names;
    std::vector<std::vector<float>> columns;
  };
  // A result with as many columns as the input is named column by column, while RowSum's single
  // column keeps the whole argument. RowSum adds missing cells as plain numbers: row 2 gives -99 +
  // 2 = -97, which is no longer the missing value, so the + 1 applies and makes -96. The space in
  // "f:Clean (v2)" is dropped from the name.
  const Case cases[] = {
      {"f:Clean(v1&v2)", {"f:Clean(v1)", "f:Clean(v2)"}, {{1, 0, 3, 4}, {2, 2, 0, 1}}},
      {"f:Scale(v1, 3)", {"f:Scale(v1, 3)"}, {{3, -99, 9, 12}}},
      {"f:RowSum(v1&v2) + 1", {"f:RowSum(v1&v2)+1"}, {{4, -96, -95, 6}}},
      {"f:Copy(f:Clean (v2))", {"f:Copy(f:Clean(v2))"}, {{2, 2, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    genvartest::MatrixHolder m = p.Evaluate(c.formula);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->columnCount, static_cast<int>(c.names.size()));
    for (int col = 1; col <= m->columnCount; ++col) {
      EXPECT_EQ(GetGenVarColumnName(m.get(), col), c.names[col - 1]);
      EXPECT_EQ(Column(m.get(), col), c.columns[col - 1]);
    }
  }
  // Copy's result cannot be freed by its library: the user is told.
  ASSERT_EQ(p.Shown().size(), 1u);
  EXPECT_EQ(p.Shown()[0], "Warning: the user defined function Copy in b.so allocated memory for a matrix, but did not "
                          "provide a function to delete that memory. Memory leaks will result.");
}

TEST_F(UserFunctionTest, IntegerArgumentsAreTruncatedWithAWarning) {
  FormulaProject p({{1, 2}, {3, 4}}, false);
  // The call receives 2, so the cells are doubled and not multiplied by 2.5, while the column name
  // keeps the argument as written.
  genvartest::MatrixHolder m = p.Evaluate("f:Times(v1&v2, 2.5)");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Column(m.get(), 1), (std::vector<float>{2, 4}));
  EXPECT_EQ(Column(m.get(), 2), (std::vector<float>{6, 8}));
  EXPECT_EQ(GetGenVarColumnName(m.get(), 2), "f:Times(v2, 2.5)");
  ASSERT_EQ(p.Shown().size(), 1u);
  EXPECT_EQ(p.Shown()[0],
            "Warning: converting a decimal number 2.5 to an integer 2 in call to Times. Rounding errors might occur.");
}

TEST_F(UserFunctionTest, BatchDataIsPassedOneSegmentAtATime) {
  FormulaProject p(genvartest::ReferenceColumns(), true);
  // The sum restarts at rows 3, 6 and 9, the segment starts. Row 3 stays 3; a single call over all
  // ten rows would carry the 3 of row 2 into it and give 6. Row 5 is 8 - 99 = -91, since the
  // plug-in adds missing cells like others.
  genvartest::MatrixHolder running = p.Evaluate("f:RunningSum(v2)");
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(Column(running.get(), 1), (std::vector<float>{2, 3, 3, 8, -91, 2, 6, 12, 8, 9}));
  // The one-column results of the segments are joined into one column under a single name, not one
  // name per segment.
  genvartest::MatrixHolder sums = p.Evaluate("f:RowSum(v1&v2)");
  ASSERT_NE(sums, nullptr);
  ASSERT_EQ(sums->columnCount, 1);
  EXPECT_EQ(GetGenVarColumnName(sums.get(), 1), "f:RowSum(v1&v2)");
  EXPECT_EQ(Column(sums.get(), 1), (std::vector<float>{3, 3, -96, 9, -94, 8, 11, 14, 17, 11}));
  // Within Phase(...) only the selected segments are passed.
  genvartest::MatrixHolder phase = p.Evaluate("f:RunningSum(Phase(v2, 2))");
  // Phase 2 covers rows 3-5 and 9-10, which are summed; the other rows keep their values. Row 2 is
  // 1 and not 3, so the in-place RunningSum of the first formula did not alter the dataset's own
  // v2.
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(Column(phase.get(), 1), (std::vector<float>{2, 1, 3, 8, -91, 2, 4, 6, 8, 9}));
  EXPECT_TRUE(p.Shown().empty());
}

TEST_F(UserFunctionTest, RefusedCallsReportAndEndTheFormula) {
  struct Case {
    const char* formula;
    const char* shown;
  };
  // The first four are refused for their arguments: Number would return null without a message,
  // yet the text speaks of its argument. Throw, Fail, Wide and Shrink do run, and their outcome is
  // refused. A null text marks the case where just the beginning of the message is compared.
  const Case cases[] = {
      {"f:Scale(v1&v2, 2)", "Error while parsing Scale: the argument number 1 should be a vector.\n\nFunction "
                            "prototype: Scale(vn, value)"},
      {"f:Clean(v1, 2)", "Error while parsing Clean: the function takes 1 arguments.\n\nFunction prototype: "
                         "Clean(set-of-variables)"},
      {"f:Times(2, 3)", "Error while parsing Times: the argument number 1 should be a matrix.\n\nFunction prototype: "
                        "Times(set-of-variables, int)"},
      {"f:Number(v1)", "Error while parsing Number: the argument number 1 should be a number.\n\nFunction prototype: "
                       "Number(value)"},
      {"f:Throw(v1)", "An exception occurred when calling function Throw in a.so. Please make sure you called the "
                      "function with the correct arguments."},
      {"f:Fail(v1)", "An error occurred when calling the function Fail in a.so:\n\nFail says no"},
      {"f:Wide(v1)", "An error occurred when calling function Wide in a.so: \n\nUser defined functions must return a "
                     "matrix with 1 column or as many columns as in the input matrix."},
      {"f:Shrink(v1)",
       "An error occurred when calling function Shrink in a.so: \n\nThe function returned fewer rows than its input."},
      {"f:Outside(v1)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    // A new project for each case, so that the message count covers that formula alone.
    FormulaProject p({{1, 2}, {3, 4}}, false);
    EXPECT_EQ(p.Evaluate(c.formula), nullptr);
    ASSERT_EQ(p.Shown().size(), 1u);
    // rfind with position 0 can match at the very beginning and nowhere else, which makes it a
    // test for a prefix.
    if (c.shown != nullptr)
      EXPECT_EQ(p.Shown()[0], c.shown);
    else
      EXPECT_EQ(p.Shown()[0].rfind("The user defined function Outside could not be found.", 0), 0u);
  }
  // Batch data goes through the segment-wise call, whose message reads "the function Throw" where
  // the plain one reads "function Throw". The exception must still be reported once and not once
  // per segment.
  FormulaProject batch(genvartest::ReferenceColumns(), true);
  EXPECT_EQ(batch.Evaluate("f:Throw(v1)"), nullptr);
  ASSERT_EQ(batch.Shown().size(), 1u);
  EXPECT_EQ(batch.Shown()[0], "An exception occurred when calling the function Throw in a.so. Please make sure you "
                              "called the function with the correct arguments.");
}

}  // namespace
