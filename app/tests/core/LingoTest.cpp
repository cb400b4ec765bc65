/*
 * Checks how placeholders such as $(Observation;pl) turn into words, from the stored
 * "singular;plural" terms through letter case, articles and conditional blocks to the finished
 * text. Most tests change the process-wide terms and then expand a text, so the order of the calls
 * within a test matters. The fixture starts each test from the defaults. Tidying of expanded text
 * and storage in configuration sections are covered at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/core/Lingo.h"
#include "utilities/config/XMLSection.h"

namespace {

// Every test works on the process-wide terminology; put it back afterwards so
// that the template tests in the same program see the defaults.
class TerminologyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The copy has to be taken before the reset, or TearDown would put back the defaults instead
    // of the terms that were in force.
    saved_ = GetLingo();
    SetDefaultLingo(nullptr);
  }
  void TearDown() override { GetLingo() = saved_; }
  LingoMap saved_;
};

// The article test uses this type too, with a bare word as text and its article as expected.
struct ModifierCase {
  const char* text;
  const char* expected;
};

// The letter case of the modifier matters: "pl", "PL" and "Pl" give observations, OBSERVATIONS and
// Observations. A trailing "a" puts the article in front, and the case then applies to the whole,
// as in "An observation" and "A PHASE".
TEST_F(TerminologyTest, ModifiersWithTheDefaultTerms) {
  const ModifierCase cases[] = {
      {"$(Observation)", "observation"},
      {"$(Observation;lc)", "observation"},
      {"$(Observation;uc)", "OBSERVATION"},
      {"$(Observation;sc)", "Observation"},
      {"$(Observation;pl)", "observations"},
      {"$(Observation;PL)", "OBSERVATIONS"},
      {"$(Observation;Pl)", "Observations"},
      {"$(Observation;sca)", "An observation"},
      {"$(Observation;pla)", "an observations"},
      {"Select $(Observation;pl):", "Select observations:"},
      // The X variable keeps its capital; the article is chosen on the
      // lower-cased word and capitalised by "sc".
      {"$(XVariable;lc)", "X variable"},
      {"$(XVariable;sca)", "A X variable"},
      {"$(XVariable;PL)", "X variables"},
      {"$(YVariable;Pl)", "Responses"},
      {"$(Batch;pla)", "a batches"},
      {"$(Phase;uca)", "A PHASE"},
      // Unknown names stay as they are, modifier included.
      {"$(Unknown;pl) and $(Observation;pl)", "$(Unknown;pl) and observations"},
      {"$(Observation", "$(Observation"},
      {"$(Observation)$(Batch;pl)", "observationbatches"},
  };
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), ExpandLingo(c.text)) << c.text;
}

TEST_F(TerminologyTest, Conditionals) {
  // The space before "colored" belongs to the block, so it disappears together with the block and
  // "Scores" is left without a trailing blank.
  const char* text = "Scores$if{$(ColorBy); colored by $(ColorBy)}";
  EXPECT_EQ(CString("Scores"), ExpandLingo(text));  // absent
  SetLingoTerm("$(ColorBy)", "", false);
  EXPECT_EQ(CString("Scores"), ExpandLingo(text));  // empty
  SetLingoTerm("$(ColorBy)", "Batch", false);
  EXPECT_EQ(CString("Scores colored by Batch"), ExpandLingo(text));

  // The part after the second semicolon is used when the tested term is empty: "Batch" gives "by
  // Batch", and "" gives "no colour".
  const char* twoTexts = "$if{$(ColorBy);by $(ColorBy);no colour}";
  EXPECT_EQ(CString("by Batch"), ExpandLingo(twoTexts));
  SetLingoTerm("$(ColorBy)", "", false);
  EXPECT_EQ(CString("no colour"), ExpandLingo(twoTexts));
  // No ";": the block vanishes; an unclosed block stays.
  EXPECT_EQ(CString("ab"), ExpandLingo("a$if{$(ColorBy)}b"));
  EXPECT_EQ(CString("a$if{$(Nothing);x"), ExpandLingo("a$if{$(Nothing);x"));
}

TEST_F(TerminologyTest, EmptyPluralAndEmptyTerm) {
  // The semicolon is there but the plural is empty, so expansion falls back to the singular: "pl"
  // gives "sample", and the literal "s?" after it makes "samples?". GetPluralForm alone returns
  // the empty text for such a term.
  SetLingoTerm("$(Observation)", "sample;", false);
  EXPECT_EQ(CString("Sample"), ExpandLingo("$(Observation;Pl)"));
  EXPECT_EQ(CString("samples?"), ExpandLingo("$(Observation;pl)s?"));
  // An empty term gets no article either, so "sca" leaves nothing between the brackets.
  SetLingoTerm("$(Observation)", "", false);
  EXPECT_EQ(CString("[]"), ExpandLingo("[$(Observation;sca)]"));
  // An empty term does not hide the placeholder right after it.
  EXPECT_EQ(CString("batches"), ExpandLingo("$(Observation;pl)$(Batch;pl)"));
}

TEST_F(TerminologyTest, TermHoldingItsOwnPlaceholderExpandsOnce) {
  // Inserted text must not be scanned again, or a term that contains its own placeholder would
  // expand without end. The "pl" modifier still lower-cases what it inserts, hence the small "o"
  // in the second result.
  SetLingoTerm("$(Observation)", "x $(Observation);xs $(Observation;pl)", false);
  EXPECT_EQ(CString("x $(Observation) and xs $(observation;pl)"),
            ExpandLingo("$(Observation) and $(Observation;pl)"));
  SetLingoTerm("$(Observation)", "$(Observation)", false);
  EXPECT_EQ(CString("$(Observation)!"), ExpandLingo("$(Observation)!"));
}

TEST_F(TerminologyTest, ApplyLingoResetsDefaultsAndKeepsOtherEntries) {
  SetLingoTerm("$(ModelTitle)", "M1", false);
  SetLingoTerm("$(Batch)", "lot;lots", true);
  // The map names only Observation. Batch therefore returns from "lot;lots" to its default text,
  // while ModelTitle, which is not a default term, keeps "M1".
  LingoMap map;
  map["$(Observation)"] = LingoTerm{"sample;samples", false};
  ApplyLingo(map);
  EXPECT_EQ(CString("Samples, batches, M1"), ExpandLingo("$(Observation;Pl), $(Batch;pl), $(ModelTitle)"));
  // The default text came back but the flag of a non-X term is kept.
  EXPECT_TRUE(GetLingo()["$(Batch)"].keepCase);
}

// A term without a semicolon serves as both forms. With more than one semicolon the plural ends at
// the second, so "a;b;c" gives "b".
TEST_F(TerminologyTest, SingularAndPluralForms) {
  EXPECT_EQ(CString("a"), GetSingularForm("a;b"));
  EXPECT_EQ(CString("b"), GetPluralForm("a;b"));
  EXPECT_EQ(CString("word"), GetSingularForm("word"));
  EXPECT_EQ(CString("word"), GetPluralForm("word"));
  EXPECT_EQ(CString("b"), GetPluralForm("a;b;c"));
  EXPECT_EQ(CString(""), GetPluralForm("a;"));
}

// Sound decides, not just the first letter: "user", "one" and "Euro" take "a", while the single
// letter "f" takes "an". An empty word gets no article.
TEST_F(TerminologyTest, IndefiniteArticle) {
  const ModifierCase cases[] = {{"", ""},      {"f", "an"},    {"x", "a"},        {"apple", "an"},
                                {"Euro", "a"}, {"ewe", "a"},   {"u-boat", "a"},   {"user", "a"},
                                {"one", "a"},  {"onion", "an"}, {"banana", "a"}};
  for (const auto& c : cases) EXPECT_EQ(CString(c.expected), GetIndefiniteArticle(c.text)) << c.text;
}

TEST_F(TerminologyTest, PlaceholdersAndTidying) {
  LingoMap values;
  // Text from the values map is inserted whole, so ";ignored" survives, whereas $(Observation;pl)
  // is still looked up in the terminology and takes its plural.
  values["$(PlotLongName)"] = LingoTerm{"Scores;ignored", false};
  values["$(ColorBy)"] = LingoTerm{"", false};
  CString header = ExpandPlaceholders("$(PlotLongName) of $(Observation;pl)  ($if{$(ColorBy);$(ColorBy)})", values);
  EXPECT_EQ(CString("Scores;ignored of observations  ()"), header);
  TidyExpandedText(header);
  EXPECT_EQ(CString("Scores;ignored of observations"), header);
  // Removing "[]" leaves the blanks on both sides of it, hence two spaces between a and b. The
  // three line breaks shrink to one, and the empty parentheses at the end go together with the
  // blanks around them.
  CString brackets("a [] b\n\n\nc  ()  ");
  TidyExpandedText(brackets);
  EXPECT_EQ(CString("a  b\nc"), brackets);
}

TEST_F(TerminologyTest, LanguageSectionRoundTrip) {
  SetLingoTerm("$(Observation)", "sample;samples", false);
  XMLSection document;
  std::unique_ptr<ConfigurationSection> language(document.CreateSubSection("Language"));
  WriteLingoTerm(language.get(), "$(Observation)");
  // The subsection is named after the placeholder without its "$(" and ")".
  std::unique_ptr<ConfigurationSection> obs(language->CopyAndChangeSubSection("Observation"));
  CString singular, plural;
  // Starts as true, so the false expected below can only come from the stored key.
  bool useCase = true;
  ASSERT_TRUE(obs);
  obs->ReadKey("Singular", singular);
  obs->ReadKey("Plural", plural);
  obs->ReadBool("UseCase", useCase);
  EXPECT_EQ(CString("sample"), singular);
  EXPECT_EQ(CString("samples"), plural);
  EXPECT_FALSE(useCase);

  LingoMap map;
  ReadLingoTerm(language.get(), "$(Observation)", &map);
  EXPECT_EQ((LingoTerm{"sample;samples", false}), map["$(Observation)"]);

  // An empty plural takes the default one; X variable keeps its case even
  // when "UseCase" says false; an absent section gives the defaults.
  std::unique_ptr<ConfigurationSection> x(language->CreateSubSection("XVariable"));
  ASSERT_TRUE(x);
  x->WriteKey("Singular", "wavelength");
  x->WriteKey("Plural", "");
  x->WriteBool("UseCase", false);
  // The stored singular is kept and joined with the default plural, giving "wavelength;X
  // variables".
  ReadLingoTerm(language.get(), "$(XVariable)", &map);
  EXPECT_EQ((LingoTerm{"wavelength;X variables", true}), map["$(XVariable)"]);
  // With a null map the term goes into the process-wide terminology, which is why the result is
  // read from GetLingo.
  ReadLingoTerm(language.get(), "$(Batch)", nullptr);
  EXPECT_EQ((LingoTerm{"batch;batches", false}), GetLingo()["$(Batch)"]);
}

}  // namespace
