/*
 * Builds XML settings documents in memory or from text, then checks the exact attribute strings,
 * the node identities and what survives a trip through a file. ConfigNode objects are handles onto
 * elements of a ConfigObj, so identity is tested by comparing Element() pointers. Tests that write
 * files take their paths from TempPath and delete those files at the end. The locale test changes
 * process-wide state and has to put it back for the tests that run after it.
 */
#include "glplot/settings/ConfigObj.h"
#include "glplot/fonts/FontInfo.h"
#include "glplot/base/OvRGB.h"
#include "glplot/base/Quaternion.h"

#include <boost/shared_ptr.hpp>
#include <tinyxml.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace OvPlot;

namespace {

// Only builds the path and creates nothing. An unset or empty TMPDIR falls back to /tmp, and the
// process id keeps test runs going on at the same time out of each other's files, as in
// /tmp/ovplot_4711_fresh.xml.
std::string TempPath(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/ovplot_" + std::to_string(::getpid()) + "_" + name;
}

// A file that cannot be opened reads as an empty string, so a failed read shows up in the caller's
// comparison.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool XmllintAccepts(const std::string& path) {
  // Where xmllint is not installed the answer is true, so the check passes without having looked
  // at the file.
  if (::access("/usr/bin/xmllint", X_OK) != 0) return true;
  return std::system(("/usr/bin/xmllint --noout '" + path + "' 2>/dev/null").c_str()) == 0;
}

// Decimal comma and thousands grouping, as a German locale has them, for
// machines where de_DE.UTF-8 is not generated.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the character of value 3, not the digit: groups of three, so 1234 would print
  // as 1.234 through a stream using this facet.
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(ConfigObj, FreshDocumentHoldsOnlyTheDeclaration) {
  ConfigObj doc;
  EXPECT_TRUE(doc.empty());
  EXPECT_FALSE(doc.RootNode().IsValid());
  std::string path = TempPath("fresh.xml");
  // Saving under an explicit path does not name the document, which is why the SaveFile() without
  // a path at the end still fails.
  ASSERT_TRUE(doc.SaveFile(path));
  std::string text = ReadAll(path);
  EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"), std::string::npos);
  // The search starts past the declaration's own bracket, so finding no other means there is no
  // element or comment after it.
  EXPECT_EQ(text.find('<', 1), std::string::npos);
  std::remove(path.c_str());
  // Never loaded and no name: nowhere to save.
  EXPECT_FALSE(doc.SaveFile());
}

TEST(ConfigObj, PlotNodeIsCreatedOnceAndForeignRootsAreLeftAlone) {
  auto doc = boost::shared_ptr<ConfigObj>(new ConfigObj);
  ConfigNode plot = GetPlotConfigNode(doc);
  ASSERT_TRUE(plot.IsValid());
  EXPECT_EQ(plot.GetName(), "Plot");
  EXPECT_EQ(doc->RootNode().GetName(), "PlotSettings");
  ConfigNode again = GetPlotConfigNode(doc);
  // Comparing elements rather than names shows that the second call found the same node instead of
  // adding another Plot.
  EXPECT_EQ(again.Element(), plot.Element());
  int children = 0;
  ConfigNode root = doc->RootNode();
  for (auto it = root.BeginNodes(); it != root.EndNodes(); ++it) ++children;
  EXPECT_EQ(children, 1);

  auto foreign = boost::shared_ptr<ConfigObj>(new ConfigObj);
  foreign->AddNode("Favourites");
  std::string before = foreign->ToString();
  // A root with another name gives an invalid node, and the text compared next proves that nothing
  // was added on the way. A null document gives an invalid node too.
  EXPECT_FALSE(GetPlotConfigNode(foreign).IsValid());
  EXPECT_EQ(foreign->ToString(), before);
  EXPECT_FALSE(GetPlotConfigNode(boost::shared_ptr<ConfigObj>()).IsValid());
}

TEST(ConfigNode, AttributeEncodings) {
  ConfigObj doc;
  ConfigNode n = doc.AddNode("N");
  SetAttributeColor(n, "none", kColorNone);
  EXPECT_EQ(n.GetAttribute("none"), "-1");
  EXPECT_EQ(GetAttributeColor(n, "none"), kColorNone);
  SetAttributeColor(n, "red", 0xFF0000u);
  // Colours are stored as decimal integers: 0xFF0000 is 255 * 65536 = 16711680. No colour is
  // stored as -1.
  EXPECT_EQ(n.GetAttribute("red"), "16711680");
  n.SetBoolAttribute("b", true);
  EXPECT_EQ(n.GetAttribute("b"), "1");
  n.SetAttribute("t", "true");
  // Booleans are read as numbers. The word "true" has no leading digits and counts as 0, while any
  // nonzero number such as 2 is true.
  EXPECT_FALSE(n.GetBoolAttribute("t"));
  n.SetAttribute("two", "2");
  EXPECT_TRUE(n.GetBoolAttribute("two"));
  n.SetDoubleAttribute("d", 0.123456789);
  // Doubles are written with six significant digits, so a saved value can differ from the one set.
  // The same rounding turns 0.3f, which is slightly more than 0.3, into a plain "0.3".
  EXPECT_EQ(n.GetAttribute("d"), "0.123457");
  n.SetFloatAttribute("f", 0.3f);
  EXPECT_EQ(n.GetAttribute("f"), "0.3");
  n.SetDoubleAttribute("small", 0.0000001);
  EXPECT_EQ(n.GetAttribute("small"), "1e-07");
  EXPECT_DOUBLE_EQ(n.GetDoubleAttribute("small"), 1e-7);
  n.SetAttribute("lead", "  42abc");
  // Reading skips leading blanks and stops at the first character that is not part of the number.
  // Text without a number and a missing attribute both give 0, so HasAttribute is needed to tell
  // them apart.
  EXPECT_EQ(n.GetIntAttribute("lead"), 42);
  n.SetAttribute("junk", "abc");
  EXPECT_EQ(n.GetIntAttribute("junk"), 0);
  EXPECT_EQ(n.GetIntAttribute("missing"), 0);
  EXPECT_EQ(n.GetAttribute("missing"), "");
  EXPECT_FALSE(n.HasAttribute("missing"));
  n.SetAttribute("fl", " 2.5xyz");
  EXPECT_FLOAT_EQ(n.GetFloatAttribute("fl"), 2.5f);
  float keep = 7.0f;
  // Unlike GetFloatAttribute, this reports the failure and leaves the caller's value alone, so a
  // default can be put in beforehand.
  EXPECT_FALSE(n.TryGetFloat("junk", keep));
  EXPECT_EQ(keep, 7.0f);
  // Overwriting keeps the attribute's place; new ones go last.
  n.SetIntAttribute("none", 5);
  EXPECT_EQ(std::string(n.BeginAttributes()->Name()), "none");
  n.RemoveAttribute("none");
  EXPECT_FALSE(n.HasAttribute("none"));
  EXPECT_EQ(std::string(n.BeginAttributes()->Name()), "red");
}

TEST(ConfigNode, ChildrenAddGetRemoveAndIterate) {
  ConfigObj doc;
  ConfigNode root = doc.AddNode("Root");
  EXPECT_TRUE(root.BeginNodes() == root.EndNodes());
  int visits = 0;
  for (auto it = root.BeginNodes(); it != root.EndNodes(); ++it) ++visits;
  EXPECT_EQ(visits, 0);
  ConfigNode p1 = root.AddChild("Plot");
  ConfigNode p2 = root.AddChild("Plot");
  root.AddChild("Legend");
  EXPECT_NE(p1.Element(), p2.Element());
  // With two children of the same name, the lookup returns the one added first.
  EXPECT_EQ(root.GetChild("Plot").Element(), p1.Element());
  std::vector<std::string> names;
  for (auto it = root.BeginNodes(); it != root.EndNodes(); ++it) names.push_back(it->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Plot", "Plot", "Legend"}));
  // Removes both Plot children, so p1 and p2 must not be used from here on.
  root.RemoveChildren("Plot");
  EXPECT_FALSE(root.HasChild("Plot"));
  EXPECT_TRUE(root.HasChild("Legend"));
  EXPECT_EQ(GetOrAddChild(root, "Legend").Element(), root.GetChild("Legend").Element());
  root.SetIntAttribute("a", 1);
  // Clearing drops the children but keeps the node's attributes.
  root.clear();
  EXPECT_FALSE(root.HasChild("Legend"));
  EXPECT_TRUE(root.HasAttribute("a"));
}

TEST(ConfigNode, IterationPassesOverCommentsInHandEditedFiles) {
  ConfigObj doc;
  // Comments stand first and last and bare text sits in between, so the start, the step and the
  // end of the iteration each have something to pass over.
  ASSERT_TRUE(doc.Parse("<R><!-- note --><A/>text<B/><!-- end --></R>"));
  std::vector<std::string> names;
  ConfigNode root = doc.RootNode();
  for (auto it = root.BeginNodes(); it != root.EndNodes(); ++it) names.push_back((*it).GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST(ConfigHelpers, CompoundValues) {
  ConfigObj doc;
  ConfigNode n = doc.AddNode("Font");
  n.SetAttribute("FontName", "Arial");
  n.SetIntAttribute("Size", 14);
  FontInfo info;
  info.style = Italic;
  info.depth = 2.0f;
  // The result is false because style, depth and others are missing, yet the name and size that
  // are present have been stored. The missing ones keep what info held before.
  EXPECT_FALSE(InitFontInfoFromConfig(n, info));
  EXPECT_EQ(info.name, "Arial");
  EXPECT_EQ(info.size, 14);
  EXPECT_EQ(info.style, Italic);
  EXPECT_EQ(info.depth, 2.0f);
  FontInfo full;
  full.name = "Courier New";
  full.style = BoldItalic;
  full.type = ExtrudePolygon;
  full.size = 9;
  full.billboarded = true;
  full.depth = 0.25f;
  ConfigNode m = doc.AddNode("Font2");
  SaveFontInfoToConfig(m, full);
  FontInfo back;
  EXPECT_TRUE(InitFontInfoFromConfig(m, back));
  EXPECT_EQ(back, full);
  // FontInfo's equality leaves depth out, so it needs a check of its own.
  EXPECT_EQ(back.depth, 0.25f);

  ConfigNode q = doc.AddNode("Q");
  q.SetDoubleAttribute("q0", 0.5);
  q.SetDoubleAttribute("q1", 0.5);
  q.SetDoubleAttribute("q2", 0.5);
  Quaternion target(0, 0, 0, 1);
  // With q3 missing, the target is not filled in part: its first component stays 0 although q0 is
  // there. This differs from the font reader above.
  EXPECT_FALSE(InitQuaternionFromConfig(q, target));
  EXPECT_EQ(target[0], 0.0);
  q.SetDoubleAttribute("q3", 0.5);
  EXPECT_TRUE(InitQuaternionFromConfig(q, target));
  EXPECT_EQ(target[3], 0.5);

  ConfigNode v = doc.AddNode("V");
  SaveVector3DToConfig(v, Vector3D(1.5f, -2, 1e-7f));
  Vector3D back3;
  EXPECT_TRUE(InitVector3DFromConfig(v, back3));
  EXPECT_EQ(back3, Vector3D(1.5f, -2, 1e-7f));
}

// Numbers stay in the C locale even when the user's locale writes decimal commas.
TEST(ConfigObj, SaveLoadSaveIsStableUnderAGermanLocale) {
  // A null locale only asks for the current one. The answer is copied into a string because later
  // setlocale calls may overwrite it.
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  // Installing a named locale also sets the C locale, whereas the unnamed one built with
  // CommaPunct affects only C++ streams. The locale takes ownership of the facet.
  std::locale previous = std::locale::global(german ? std::locale("de_DE.UTF-8")
                                                    : std::locale(std::locale::classic(), new CommaPunct));

  ConfigObj doc;
  ConfigNode plot = GetPlotConfigNode(&doc);
  ConfigNode a = plot.AddChild("Axis");
  a.SetFloatAttribute("Min", 0.5f);
  a.SetDoubleAttribute("Max", 1234.5678);
  SetAttributeColor(a, "LineColor", kColorNone);
  std::string p1 = TempPath("loc1.xml"), p2 = TempPath("loc2.xml");
  ASSERT_TRUE(doc.SaveFile(p1));
  // A locale-dependent writer would give 0,5 here, and 1.234,57 for Max.
  EXPECT_NE(ReadAll(p1).find("Min=\"0.5\""), std::string::npos);
  EXPECT_NE(ReadAll(p1).find("Max=\"1234.57\""), std::string::npos);
  ConfigObj back;
  ASSERT_TRUE(back.LoadFile(p1));
  EXPECT_FLOAT_EQ(GetPlotConfigNode(&back).GetChild("Axis").GetFloatAttribute("Min"), 0.5f);
  ASSERT_TRUE(back.SaveFile());  // to the file it came from
  ASSERT_TRUE(back.SaveFile(p2));
  EXPECT_EQ(ReadAll(p1), ReadAll(p2));
  EXPECT_TRUE(XmllintAccepts(p2));

  // The C++ locale goes back first, since restoring a named one also sets the C locale. The
  // setlocale call after it then has the last word.
  std::locale::global(previous);
  std::setlocale(LC_ALL, saved.c_str());
  std::remove(p1.c_str());
  std::remove(p2.c_str());
}

TEST(ConfigObj, BadFilesFailToLoad) {
  ConfigObj doc;
  EXPECT_FALSE(doc.LoadFile(TempPath("does-not-exist.xml")));
  std::string bad = TempPath("bad.xml");
  { std::ofstream(bad) << "<PlotSettings><Plot></PlotSettings>"; }
  // Plot is still open when PlotSettings is closed, so the parse fails. The temporary stream has
  // been destroyed by now, which puts the text on disk before the load.
  EXPECT_FALSE(doc.LoadFile(bad));
  std::remove(bad.c_str());
  // A directory can exist and even be opened on some systems, but it must not load as a document.
  EXPECT_FALSE(doc.LoadFile("/tmp"));
  EXPECT_FALSE(doc.SaveFile("/nonexistent-dir/x.xml"));
}
