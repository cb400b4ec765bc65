// The plot settings files in a temporary $XDG_CONFIG_HOME: seeding from the
// shipped file, named configurations, the recent list, damaged files and
// two handlers on one file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/win/Registry.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

// A file that is missing or can't be opened reads as an empty string, so two absent files compare
// equal. A test comparing two files needs one of them known to be non-empty.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// line can read the file. It creates no folder: the parent must exist or the text is silently
// lost.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Zero means xmllint accepted the file; a machine without xmllint gives a non-zero result too. The
// path sits in single quotes for the shell, so it must not contain one itself.
int Lint(const std::string& path) {
  return std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str());
}

// Joins the list front to back, newest name first: after adding A and then B the text is "B;A". An
// empty list gives an empty string.
std::string RecentText() {
  std::vector<std::string> names;
  PlotSettingsHandler::GetRecentConfigs(names);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i ? ";" : "") + names[i];
  return text;
}

// A fresh user folder, data folder and registry for each test.
class SettingsFiles : public ::testing::Test {
protected:
  // The redirections come before any handler exists, because constructing a PlotSettingsHandler
  // already looks for the user's file and may seed it. A fatal failure in here keeps the test body
  // from running, while TearDown still does its work.
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_hadConfig = old != nullptr;
    // Copied at once: the pointer from getenv may no longer be valid after the setenv that
    // follows.
    if (old) m_oldConfig = old;
    ::setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    // The registry lives inside the temporary config folder, so recent names of one test can't
    // reach the next.
    OvRegistryStore::SetFolder(m_config.File("registry"));
    PlotSettingsHandler::SetDataFolder(m_data.Path());
    // The shipped file: one default configuration.
    XMLSection shipped(m_data.File("nordveilplotsettings.oxl").c_str(), false);
    std::unique_ptr<ConfigurationSection> top(shipped.CreateSubSection("PlotSettings"));
    std::unique_ptr<ConfigurationSection> plot(top->CreateSubSection("Plot", 1));
    // The value "shipped" marks this file's content; tests write "edited" over it to tell the
    // user's copy from the original.
    plot->WriteKey("HeaderText", "shipped");
    ASSERT_TRUE(shipped.Flush());
  }
  // Runs before the TempDir members are destroyed, so neither the environment nor the static
  // folder settings still name them afterwards.
  void TearDown() override {
    PlotSettingsHandler::SetDataFolder("");
    OvRegistryStore::SetFolder("");
    if (m_hadConfig) ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  // Builds the path of a file in the handler's subfolder of $XDG_CONFIG_HOME. It creates neither
  // the folder nor the file.
  std::string UserFile(const char* name) const { return m_config.Path() + "/ozmira/" + name; }

  plottest::TempDir m_config, m_data;
  // Kept apart from the text so that a variable that was set but empty is put back as empty, and
  // one that was unset is removed.
  bool m_hadConfig = false;
  std::string m_oldConfig;
};

}  // namespace

TEST_F(SettingsFiles, FirstUseSeedsTheDefaultFileOnce) {
  const std::string target = UserFile("plotsettings.oxl");
  {
    // Construction alone seeds the file: it is compared with the shipped one below before any
    // section is asked for.
    PlotSettingsHandler handler;
    EXPECT_EQ(handler.GetFile(), target);
    EXPECT_TRUE(handler.IsDefault());
    EXPECT_EQ(ReadAll(target), ReadAll(m_data.File("nordveilplotsettings.oxl"))) << "a copy of the shipped file";
    // The caller owns the returned section object. Edits made through it are written to the file
    // by the handler's Save, not by releasing the section.
    std::unique_ptr<ConfigurationSection> section(handler.GetConfigSection());
    ASSERT_NE(section, nullptr);
    std::string header;
    EXPECT_TRUE(section->ReadKey("HeaderText", header));
    EXPECT_EQ(header, "shipped");
    section->WriteKey("HeaderText", "edited");
    ASSERT_TRUE(handler.Save());
  }
  const std::string edited = ReadAll(target);
  // The first handler is gone by now, so this one starts from the file alone. Seeding again would
  // bring back "shipped" and change the text.
  PlotSettingsHandler second;
  EXPECT_EQ(ReadAll(target), edited) << "a later start leaves the edited file alone";
  EXPECT_EQ(Lint(target), 0) << "the file passes xmllint";
  second.SetCustomConfig("Mine");
  EXPECT_FALSE(second.IsDefault());
}

TEST_F(SettingsFiles, NamedConfigurationsOfTheCustomFile) {
  PlotSettingsHandler handler;
  handler.SetCustomConfig("Alpha");
  EXPECT_FALSE(handler.HasConfigSection()) << "the custom file does not exist yet";
  // The static lookup goes by what is stored: with no custom file there is no "Alpha", and it
  // returns null instead of making one.
  EXPECT_EQ(PlotSettingsHandler::CreateCustomHandler("Alpha"), nullptr);
  {
    // Unlike HasConfigSection, GetConfigSection makes the section when the name has none yet.
    std::unique_ptr<ConfigurationSection> alpha(handler.GetConfigSection());
    ASSERT_NE(alpha, nullptr);
    alpha->WriteKey("Colour", "1");
  }
  // Changes the name but stays on the same file, so the single Save below writes Alpha and Beta
  // together.
  handler.SetConfig("Beta");
  // The temporary unique_ptr lives to the end of the full expression, so the key is written before
  // the section object is released.
  std::unique_ptr<ConfigurationSection>(handler.GetConfigSection())->WriteKey("Colour", "2");
  // Asks for Beta once more and drops the result. A lookup that added a section each time would
  // show up as a third name below.
  std::unique_ptr<ConfigurationSection>(handler.GetConfigSection());
  ASSERT_TRUE(handler.Save());
  const std::string custom = UserFile("customsettings.oxl");
  EXPECT_EQ(Lint(custom), 0);

  PlotSettingsHandler reader;
  reader.SetCustomConfig("");
  std::vector<std::string> names;
  reader.GetConfigNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta"})) << "asking again made no third section";

  // The caller owns the new handler, which already stands on the requested name.
  std::unique_ptr<PlotSettingsHandler> found(PlotSettingsHandler::CreateCustomHandler("Beta"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetConfig(), "Beta");

  EXPECT_TRUE(handler.DeleteConfig("Beta"));
  EXPECT_EQ(handler.GetConfig(), "") << "deleting the current configuration clears its name";
  EXPECT_FALSE(handler.DeleteConfig("Gamma"));
}

TEST_F(SettingsFiles, TwoHandlersOnOneFileLoseNothing) {
  // Both handlers exist before either saves, as with two open windows, so neither has seen the
  // other's configuration on disk.
  PlotSettingsHandler first, second;
  first.SetCustomConfig("One");
  second.SetCustomConfig("Two");
  std::unique_ptr<ConfigurationSection>(first.GetConfigSection())->WriteKey("Colour", "1");
  std::unique_ptr<ConfigurationSection>(second.GetConfigSection())->WriteKey("Colour", "2");
  // After this save the file holds "Two", which the first handler never made. Its own save must
  // therefore take in what is on disk and not just write out its own state.
  ASSERT_TRUE(second.Save());
  ASSERT_TRUE(first.Save()) << "the last save must not drop the other window's configuration";
  const std::string text = ReadAll(UserFile("customsettings.oxl"));
  EXPECT_NE(text.find("One"), std::string::npos);
  EXPECT_NE(text.find("Two"), std::string::npos);
}

TEST_F(SettingsFiles, ADamagedFileIsReportedAndLeftAlone) {
  const std::string custom = UserFile("customsettings.oxl");
  // Called for its effect: the settings folder must exist before WriteAll, which makes no folders.
  PlotSettingsHandler::GetSettingsFolder();
  // Neither Plot nor PlotSettings is closed, so the text is not well-formed although the name "A"
  // can be read in it.
  const std::string damaged = "<?xml version=\"1.0\"?>\n<PlotSettings><Plot><Name>A</Name>";
  WriteAll(custom, damaged);
  PlotSettingsHandler handler;
  handler.SetCustomConfig("A");
  // A file that fails to parse gives null, not a fresh section as a missing file does. A fresh one
  // could later be saved over the user's damaged but perhaps repairable text.
  EXPECT_EQ(handler.GetConfigSection(), nullptr);
  EXPECT_NE(handler.GetLastError().find("parsing"), std::string::npos) << handler.GetLastError();
  EXPECT_FALSE(handler.HasConfigSection());
  std::vector<std::string> names;
  handler.GetConfigNames(names);
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(handler.Save()) << "nothing loaded, nothing written";
  EXPECT_EQ(ReadAll(custom), damaged) << "the file stays as it was on disk";
}

// AddToRecentConfig returns whether the list changed: an empty name and a name already in front
// give false. Its second argument is the greatest length of the list.
TEST_F(SettingsFiles, RecentListKeepsFiveNames) {
  EXPECT_FALSE(PlotSettingsHandler::AddToRecentConfig("", 5));
  // Six names go into five places: F ends up in front and A, the first one added, is gone.
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) EXPECT_TRUE(PlotSettingsHandler::AddToRecentConfig(name, 5));
  EXPECT_EQ(RecentText(), "F;E;D;C;B") << "the oldest name drops off";

  // Each new name pushes one out at the back: B, then C, then D, which leaves F and E behind the
  // three new ones.
  for (const char* name : {"Gamma", "Beta", "Alpha"}) PlotSettingsHandler::AddToRecentConfig(name, 5);
  EXPECT_EQ(RecentText(), "Alpha;Beta;Gamma;F;E");
  // A name already in the list moves to the front instead of being added twice, so the length
  // stays five and nothing drops off.
  EXPECT_TRUE(PlotSettingsHandler::AddToRecentConfig("Beta", 5));
  EXPECT_EQ(RecentText(), "Beta;Alpha;Gamma;F;E");
  EXPECT_FALSE(PlotSettingsHandler::AddToRecentConfig("Beta", 5)) << "already first";
  EXPECT_EQ(RecentText(), "Beta;Alpha;Gamma;F;E");

  // Only names of existing configurations stay.
  PlotSettingsHandler custom;
  custom.SetCustomConfig("Alpha");
  // Asking for the section is what creates the configuration; it needs no keys to count as
  // existing.
  std::unique_ptr<ConfigurationSection>(custom.GetConfigSection());
  custom.SetConfig("Beta");
  std::unique_ptr<ConfigurationSection>(custom.GetConfigSection());
  ASSERT_TRUE(custom.Save());
  // This handler stands on the default file, yet the names are checked against the custom file.
  // Gamma, F and E have no section there and go; Beta and Alpha keep their order.
  PlotSettingsHandler onDefault;
  onDefault.UpdateRecentConfigs();
  EXPECT_EQ(RecentText(), "Beta;Alpha");
}

TEST_F(SettingsFiles, RestoringTheDefaultsCopiesTheShippedFileAgain) {
  PlotSettingsHandler handler;
  std::unique_ptr<ConfigurationSection>(handler.GetConfigSection())->WriteKey("HeaderText", "edited");
  ASSERT_TRUE(handler.Save());
  EXPECT_TRUE(handler.RestoreDefaultSettings());
  EXPECT_EQ(ReadAll(UserFile("plotsettings.oxl")), ReadAll(m_data.File("nordveilplotsettings.oxl")));
  std::string header;
  // The same handler is asked again, so this also shows that Restore drops the edited state it
  // held and does not merely replace the file.
  std::unique_ptr<ConfigurationSection>(handler.GetConfigSection())->ReadKey("HeaderText", header);
  EXPECT_EQ(header, "shipped");
  // Nothing creates this folder, so there is no file to copy from and Restore reports false.
  PlotSettingsHandler::SetDataFolder(m_config.File("nowhere"));
  EXPECT_FALSE(handler.RestoreDefaultSettings()) << "no shipped file";
}

// The settings that ship with the program, where the built program finds
// them (its data folder, as an installed one has it): a first start seeds
// the user's file with them, and Restore copies them again.
TEST_F(SettingsFiles, TheProgramsOwnFolderShipsTheDefaultSettings) {
  // Drops the folder set by the fixture, so GetDataFolder answers with the program's own one.
  PlotSettingsHandler::SetDataFolder("");
  const std::string source = std::string(OZ_TEST_DATA_DIR) + "/../../data/nordveilplotsettings.oxl";
  const std::string shipped = PlotSettingsHandler::GetDataFolder() + "/nordveilplotsettings.oxl";
  // Without this, a wrong source path would read as empty text and could match an equally missing
  // shipped file.
  ASSERT_FALSE(ReadAll(source).empty());
  EXPECT_EQ(ReadAll(shipped), ReadAll(source)) << shipped;
  EXPECT_EQ(Lint(shipped), 0) << "well-formed XML";

  PlotSettingsHandler handler;
  EXPECT_EQ(ReadAll(UserFile("plotsettings.oxl")), ReadAll(source)) << "seeded at the first start";
  // Makes the user's file differ from the shipped one first; otherwise the comparison after
  // Restore would hold even if it copied nothing.
  std::unique_ptr<ConfigurationSection>(handler.GetConfigSection())->WriteKey("HeaderText", "edited");
  ASSERT_TRUE(handler.Save());
  EXPECT_TRUE(handler.RestoreDefaultSettings());
  EXPECT_EQ(ReadAll(UserFile("plotsettings.oxl")), ReadAll(source));
  // The default configuration changes nothing of the built-in look.
  std::unique_ptr<ConfigurationSection> section(handler.GetConfigSection());
  ASSERT_TRUE(section);
  // The "edited" header is gone as well, since the shipped file has no such key.
  EXPECT_FALSE(section->HasKey("HeaderText"));
  std::vector<std::string> names;
  handler.GetConfigNames(names);
  EXPECT_TRUE(names.empty()) << "no named configuration";
}

TEST_F(SettingsFiles, PlotsRunOnBuiltInValuesOverADamagedDefaultFile) {
  PlotSettingsHandler::GetSettingsFolder();
  const std::string target = UserFile("plotsettings.oxl");
  const std::string damaged = "<PlotSettings><Plot>";
  // The damaged file is in place before the settings object is made. A file that already exists is
  // not seeded over, whatever its content.
  WriteAll(target, damaged);
  DefaultPlot2DSettings settings;
  // With nothing readable the settings answer with no series and no named styles, and the caller
  // goes on with its built-in values.
  EXPECT_EQ(settings.NumberOfSeries(), 0);
  SeriesData data;
  EXPECT_FALSE(settings.GetNamedSeriesData(&data, "any"));
  EXPECT_EQ(ReadAll(target), damaged) << "not written over";
}
