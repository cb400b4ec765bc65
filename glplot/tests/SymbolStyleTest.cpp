/*
 * Checks how a single symbol style, the shape factory and the style collection behave, mostly
 * through their getters and signals. A style holds plain settings plus a shape object built from
 * them, so several tests separate changing a setting from rebuilding the shape. The collection
 * fills new places from stored settings first and from the default table after that, which is why
 * SetConfigNode comes before resize. Signal tests connect a counter or recorder after the setup
 * they want to leave out. Settings tests write, read and write again, then compare the XML text.
 */
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplot/styles/SymbolShapes.h"
#include "glplot/styles/SymbolStyle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

std::string Xml(ConfigObj& doc) { return doc.ToString(); }

}  // namespace

TEST(SymbolStyle, FreshStyleHasNoShapeAndDrawsNothing) {
  SymbolStyle s;
  EXPECT_FALSE(s.HasSymbolObject());
  EXPECT_EQ(s.GetColor(), 0x000000u);
  EXPECT_EQ(s.GetFillStyle(), FillStyleEnum::SolidFill);
  EXPECT_EQ(s.GetDetails(), 15);
  EXPECT_EQ(s.GetScale(), 1.0f);
  EXPECT_TRUE(s.IsVisible());
  SymbolStyle copy(s);  // copying an empty style is fine too
  EXPECT_FALSE(copy.HasSymbolObject());
}

TEST(SymbolStyle, DefaultTableRowOneIsARedCube) {
  SymbolStyle s;
  std::vector<int> shapeDuringSignal;
  // Records the shape number as a listener sees it during the signal, which differs from the
  // number the style reports once the call is over.
  s.ChangedSignal.connect([&](SymbolStyle* st) { shapeDuringSignal.push_back(st->GetDefaultSymbolStyle()); });
  s.SetStyleFromDefaultStyle(DefaultStyleTable[1]);
  EXPECT_EQ(s.GetColor(), 0xFF0000u);
  EXPECT_EQ(s.GetDefaultSymbolStyle(), SymbolStyleFactory::Cube);
  EXPECT_EQ(s.GetDrawStyle(), SymbolDrawStyleEnum::Fill);
  EXPECT_EQ(s.GetSize(), 1.0f);
  ASSERT_TRUE(s.HasSymbolObject());
  EXPECT_NE(dynamic_cast<CubeStyle2*>(&s.GetSymbolObject()), nullptr);
  // One entry of value 0: applying a whole table row signals once, and during that signal the
  // shape number reads 0 although it is Cube afterwards.
  EXPECT_EQ(shapeDuringSignal, std::vector<int>{0});
}

TEST(SymbolStyle, DefaultTableColoursAndShapes) {
  const unsigned colors[9] = {0x00FF00, 0xFF0000, 0x0000FF, 0x333333, 0xFFFF00, 0xEE82EE, 0x006400, 0xA52A2A, 0xFF00FF};
  const int shapes[9] = {4, 2, 3, 5, 4, 9, 6, 7, 8};
  // The loop bound comes from the table itself, so both lists above must have an entry for each
  // row; a longer table needs longer lists.
  for (int i = 0; i < kDefaultStyleCount; ++i) {
    EXPECT_EQ(DefaultStyleTable[i].color, colors[i]) << i;
    EXPECT_EQ(DefaultStyleTable[i].shape, shapes[i]) << i;
    // Row 4 is the one wireframe row. It shares shape 4 with row 0, so colour and draw style tell
    // the two apart.
    EXPECT_EQ(DefaultStyleTable[i].drawStyle, i == 4 ? 1 : 0) << i;
  }
}

TEST(SymbolStyle, ShapeNumberAloneDoesNotRebuildTheShape) {
  SymbolStyle s;
  s.SetStyleFromDefaultStyle(DefaultStyleTable[1]);
  // This stores the number alone. The existing cube stays in use until UpdateDefaultSymbolObject
  // builds the sphere, so between the two calls number and shape disagree.
  s.SetDefaultSymbolStyle(SymbolStyleFactory::Sphere);
  EXPECT_NE(dynamic_cast<CubeStyle2*>(&s.GetSymbolObject()), nullptr);
  std::vector<int> seen;
  s.ChangedSignal.connect([&](SymbolStyle* st) { seen.push_back(st->GetDefaultSymbolStyle()); });
  s.UpdateDefaultSymbolObject();
  EXPECT_NE(dynamic_cast<SphereStyle*>(&s.GetSymbolObject()), nullptr);
  // The rebuild signals once, with the number reading 0 while listeners run; the check below shows
  // that Sphere is back when the call returns.
  EXPECT_EQ(seen, std::vector<int>{0});
  EXPECT_EQ(s.GetDefaultSymbolStyle(), SymbolStyleFactory::Sphere);
}

TEST(SymbolStyle, SignalsOnlyOnLookChanges) {
  SymbolStyle s;
  s.SetStyleFromDefaultStyle(DefaultStyleTable[2]);
  int signals = 0;
  // Connected after the table row is applied, so that row's own signal is not counted.
  s.ChangedSignal.connect([&](SymbolStyle*) { ++signals; });
  // The style is already visible, so this is no change and stays silent, unlike the switch to
  // false further down.
  s.SetVisible(true);
  s.SetSize(2.0f);
  s.SetTitle("t");
  s.SetDetails(9);
  EXPECT_EQ(signals, 0);
  // The new size reaches the existing shape object although no signal was sent.
  EXPECT_EQ(s.GetSymbolObject().GetSize(), 2.0f);
  s.SetVisible(false);
  s.SetColor(0x123456);
  s.SetTransparency(0.5f);
  // One signal each for visibility, colour and transparency.
  EXPECT_EQ(signals, 3);
}

TEST(SymbolStyle, CopyHasItsOwnShapeAndNoConnections) {
  SymbolStyle s;
  s.SetStyleFromDefaultStyle(DefaultStyleTable[1]);
  s.SetTitle("series");
  s.SetScale(0.06f);
  int signals = 0;
  s.ChangedSignal.connect([&](SymbolStyle*) { ++signals; });
  SymbolStyle c(s);
  // Shared shapes would let a size change on the copy alter the original as well.
  EXPECT_NE(&c.GetSymbolObject(), &s.GetSymbolObject());
  EXPECT_EQ(c.GetTitle(), "series");
  EXPECT_EQ(c.GetScale(), 0.06f);
  // Silence here shows that the copy did not take over the listener connected to s.
  c.SetColor(1);
  EXPECT_EQ(signals, 0);
  EXPECT_EQ(s.GetColor(), 0xFF0000u);
  // Assignment keeps the target's listeners and tells them.
  s = c;
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(s.GetColor(), 1u);
}

TEST(SymbolStyle, SettingsRoundTripGivesIdenticalXml) {
  SymbolStyle s;
  // Row 4 and the values set below differ from those of a fresh style, so a setting that was saved
  // but not read back would show up as a difference in the XML.
  s.SetStyleFromDefaultStyle(DefaultStyleTable[4]);
  s.SetLineStyle(LineStyleEnum::DashDot);
  s.SetFillStyle(FillStyleEnum::Fill50);
  s.SetTransparency(0.25f);
  s.SetDetails(7);
  s.SetSize(1.5f);
  s.SetVisible(false);
  s.SetScale(3.0f);
  ConfigObj a, b;
  ConfigNode na = a.AddNode("S");
  s.SaveToConfig(na);
  SymbolStyle r;
  r.InitFromConfig(na);
  ConfigNode nb = b.AddNode("S");
  r.SaveToConfig(nb);
  EXPECT_EQ(Xml(a), Xml(b));
  EXPECT_EQ(r.GetDrawStyle(), SymbolDrawStyleEnum::Wireframe);
  EXPECT_EQ(r.GetDefaultSymbolStyle(), SymbolStyleFactory::Tetrahedron);
  EXPECT_EQ(r.GetSize(), 1.5f);
  EXPECT_EQ(r.GetDetails(), 7);
  EXPECT_EQ(r.GetScale(), 1.0f);  // scale and title are not stored
  EXPECT_FALSE(r.IsVisible());
  ASSERT_TRUE(r.HasSymbolObject());
  EXPECT_NE(dynamic_cast<TetrahedronStyle*>(&r.GetSymbolObject()), nullptr);
}

TEST(SymbolStyle, PartialSettingsStillRebuildTheShapeOnce) {
  SymbolStyle s;
  s.SetStyleFromDefaultStyle(DefaultStyleTable[2]);
  int signals = 0;
  s.ChangedSignal.connect([&](SymbolStyle*) { ++signals; });
  ConfigObj doc;
  ConfigNode n = doc.AddNode("S");
  n.SetAttribute("Transparency", "0.5");
  s.InitFromConfig(n);
  // Reading one attribute still rebuilds the shape and signals once. Attributes that are absent
  // keep their present values, so colour and sphere from row 2 remain.
  EXPECT_EQ(signals, 1);
  EXPECT_EQ(s.GetTransparency(), 0.5f);
  EXPECT_EQ(s.GetColor(), 0x0000FFu);
  EXPECT_NE(dynamic_cast<SphereStyle*>(&s.GetSymbolObject()), nullptr);
}

TEST(SymbolStyle, HostileDetailsAreClampedAndUnknownShapesGiveNone) {
  ConfigObj doc;
  ConfigNode n = doc.AddNode("S");
  n.SetAttribute("DefaultSymbolStyle", "3");
  n.SetAttribute("Details", "1000000");
  SymbolStyle s;
  s.InitFromConfig(n);
  // Details are held within 3 to 100: 1000000 becomes 100 here, and -5 becomes 3 below. The sphere
  // has to receive the limited value too, not the one from the settings.
  EXPECT_EQ(s.GetDetails(), 100);
  auto* sphere = dynamic_cast<SphereStyle*>(&s.GetSymbolObject());
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->GetDetails(), 100);
  n.SetAttribute("Details", "-5");
  n.SetAttribute("DefaultSymbolStyle", "99");
  s.InitFromConfig(n);
  EXPECT_EQ(s.GetDetails(), 3);
  // The sphere from the first reading is dropped and not kept as a fallback, so callers need
  // HasSymbolObject before they use the shape.
  EXPECT_FALSE(s.HasSymbolObject());
}

TEST(SymbolStyleFactory, NamesAndFallbacks) {
  EXPECT_EQ(SymbolStyleFactory::ToSymbolStyleString(SymbolStyleFactory::DefaultSymbolStyle(13)), "");
  // The function works in both directions, from number to name and from name to number. Names are
  // matched with case, so "cube" in lower case gives None.
  EXPECT_EQ(SymbolStyleFactory::ToSymbolStyleString("Icosahedron"), SymbolStyleFactory::Icosahedron);
  EXPECT_EQ(SymbolStyleFactory::ToSymbolStyleString("cube"), SymbolStyleFactory::None);
  EXPECT_EQ(SymbolStyleFactory::Instance().MakeDefaultSymbolStyle(SymbolStyleFactory::None,
                                                                  SymbolDrawStyleEnum::Fill, 1, 15),
            nullptr);
  EXPECT_EQ(SymbolStyleFactory::Instance().MakeDefaultSymbolStyle(SymbolStyleFactory::DefaultSymbolStyle(13),
                                                                  SymbolDrawStyleEnum::Fill, 1, 15),
            nullptr);
  EXPECT_EQ(&SymbolStyleFactory::Instance(), &SymbolStyleFactory::Instance());
}

// ---- collections -------------------------------------------------------------------

TEST(Plot3DStyles, ResizeTakesTheDefaultTableInTurn) {
  Plot3DStyles styles;
  int added = 0;
  styles.SymbolAddedSignal.connect([&](Plot3DStyles::StylePtr) { ++added; });
  styles.resize(12);
  ASSERT_EQ(styles.size(), 12u);
  EXPECT_EQ(added, 12);
  for (unsigned i = 0; i < 12; ++i) {
    // The table has nine rows and is used in turn: index 8 takes row 8, index 9 starts again at
    // row 0, and index 11 takes row 2.
    EXPECT_EQ(styles.GetStyleIndex(i)->GetColor(), DefaultStyleTable[i % 9].color) << i;
    EXPECT_EQ(styles.GetStyleIndex(i)->GetScale(), 0.06f);
    EXPECT_EQ(styles.GetEntryName(i), "DefaultSymbolStyle");
  }
}

TEST(Plot3DStyles, StoredStylesComeFirstThenTheTable) {
  ConfigObj doc;
  ConfigNode plot = doc.AddNode("Plot");
  ConfigNode own = plot.AddChild("DefaultSymbolStyles");
  for (unsigned color : {0x111111u, 0x222222u}) {
    ConfigNode c = own.AddChild("DefaultSymbolStyle");
    SetAttributeColor(c, "SymbolColor", color);
    c.SetIntAttribute("DefaultSymbolStyle", 10);
  }
  Plot3DStyles styles;
  // The node has to be set before resize, since the stored styles are looked up while new ones are
  // added.
  styles.SetConfigNode(plot);
  styles.resize(3);
  EXPECT_EQ(styles.GetStyleIndex(0)->GetColor(), 0x111111u);
  EXPECT_EQ(styles.GetStyleIndex(1)->GetColor(), 0x222222u);
  EXPECT_EQ(styles.GetStyleIndex(1)->GetDefaultSymbolStyle(), SymbolStyleFactory::Torus);
  // Two stored elements serve indices 0 and 1. Index 2 falls back to the table at its own
  // position, row 2, and does not start from row 0.
  EXPECT_EQ(styles.GetStyleIndex(2)->GetColor(), DefaultStyleTable[2].color);
  EXPECT_EQ(styles.GetLastStyleIndex(), 3);

  std::vector<Plot3DStyles::StylePtr> removed;
  styles.SymbolRemovedSignal.connect([&](Plot3DStyles::StylePtr s) { removed.push_back(s); });
  auto s1 = styles.GetStyleIndex(1), s2 = styles.GetStyleIndex(2);
  styles.resize(1);
  // Shrinking removes from the end, so style 2 is reported before style 1.
  EXPECT_EQ(removed, (std::vector<Plot3DStyles::StylePtr>{s2, s1}));
  // This counter is not the size: dropping two styles lowers it from 3 to 2, and clear lowers it
  // to 1 with no style left.
  EXPECT_EQ(styles.GetLastStyleIndex(), 2);

  styles.clear();
  EXPECT_EQ(styles.GetLastStyleIndex(), 1);
  styles.resize(2);
  // After clear, the stored elements are used again from the first one.
  EXPECT_EQ(styles.GetStyleIndex(0)->GetColor(), 0x111111u);
}

TEST(Plot3DStyles, NamedStylesReadTheirOwnElement) {
  ConfigObj doc;
  ConfigNode plot = doc.AddNode("Plot");
  ConfigNode own = plot.AddChild("DefaultSymbolStyles");
  ConfigNode region = own.AddChild("Region");
  region.SetIntAttribute("SymbolColor", 0x0A0B0C);
  Plot3DStyles styles;
  styles.SetConfigNode(plot);
  auto s = styles.AddStyle("r", "Region");
  EXPECT_EQ(s->GetColor(), 0x0A0B0Cu);
  EXPECT_EQ(s->GetTitle(), "r");
  auto t = styles.AddStyle("other", "Missing");
  // With no element of that name, the style takes the table row for its position: it is the second
  // style, so row 1.
  EXPECT_EQ(t->GetColor(), DefaultStyleTable[1].color);
}

TEST(Plot3DStyles, SaveReadSaveGivesIdenticalXmlAndSkipsUnnamedEntries) {
  Plot3DStyles styles;
  styles.resize(3);
  styles.GetStyleIndex(1)->SetColor(0x445566);
  // This entry has no name to serve as an element name, so saving has to leave it out.
  styles.AddStyle(Plot3DStyles::StylePtr(new SymbolStyle), "");
  styles.AddStyle("region", "Region");
  ConfigObj a;
  ConfigNode pa = a.AddNode("Plot");
  styles.SaveToConfig(pa);
  // Kept as a copy of the text, because the same document is written to again at the end.
  const std::string first = Xml(a);
  EXPECT_EQ(first.find("<>"), std::string::npos);

  Plot3DStyles read;
  read.SetConfigNode(pa);
  read.resize(3);
  // The named style must be added again by hand; resize only creates the default ones.
  read.AddStyle("region", "Region");
  EXPECT_EQ(read.GetStyleIndex(1)->GetColor(), 0x445566u);
  ConfigObj b;
  ConfigNode pb = b.AddNode("Plot");
  read.SaveToConfig(pb);
  EXPECT_EQ(Xml(b), first);
  // Saving again into the same document reuses the stored elements.
  read.SaveToConfig(pa);
  // Equal text shows that no second set of elements was appended beside the first.
  EXPECT_EQ(Xml(a), first);
}

TEST(Plot3DStyles, CopiesAreDeepAndUnconnected) {
  Plot3DStyles styles;
  styles.resize(2);
  int added = 0;
  styles.SymbolAddedSignal.connect([&](Plot3DStyles::StylePtr) { ++added; });
  Plot3DStyles copy(styles);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_NE(copy.GetStyleIndex(0), styles.GetStyleIndex(0));
  copy.GetStyleIndex(0)->SetColor(0x010203);
  EXPECT_EQ(styles.GetStyleIndex(0)->GetColor(), DefaultStyleTable[0].color);
  copy.resize(3);
  // Growing the copy does not reach the listener connected to the original collection.
  EXPECT_EQ(added, 0);
  Plot3DStyles assigned;
  assigned = copy;
  EXPECT_EQ(assigned.size(), 3u);
  EXPECT_EQ(assigned.GetStyleIndex(0)->GetColor(), 0x010203u);
}

TEST(Plot3DStyles, IteratorsWalkTheStylesAndEmptyOnesThrow) {
  Plot3DStyles styles;
  styles.resize(3);
  std::vector<Plot3DStyles::StylePtr> walked;
  for (auto it = styles.begin(); it != styles.end(); ++it) walked.push_back(*it);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[2], styles.GetStyleIndex(2));
  auto it = styles.end();
  --it;
  EXPECT_EQ(*it, styles.GetStyleIndex(2));
  // The postfix form returns the old position, so before still points at style 2 while it has
  // moved on to style 1.
  auto before = it--;
  EXPECT_EQ(*before, styles.GetStyleIndex(2));
  EXPECT_EQ(*it, styles.GetStyleIndex(1));

  Plot3DStyles::iterator empty, other;
  EXPECT_TRUE(empty == other);
  EXPECT_FALSE(empty == styles.begin());
  try {
    *empty;
    // Reached if the dereference did not throw. FAIL records the failure and returns from the
    // test, so the catch below does not see it.
    FAIL() << "no throw";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "SymbolStyle iterator out of range");
  }
  EXPECT_THROW(*styles.end(), std::out_of_range);
}

TEST(Plot3DStyles, TitlesAndErasure) {
  Plot3DStyles styles;
  styles.resize(3);
  std::vector<std::string> titles;
  styles.SymbolChangedSignal.connect([&](Plot3DStyles::StylePtr s) { titles.push_back(s->GetTitle()); });
  // Setting the title through the collection signals, whereas SetTitle on a style by itself is
  // silent.
  styles.SetStyleTitle(1, "B");
  EXPECT_EQ(titles, std::vector<std::string>{"B"});
  styles.erase(2);
  // Erasing a style leaves the counter at 3, in contrast to shrinking with resize.
  EXPECT_EQ(styles.GetLastStyleIndex(), 3);
  styles.erase(0);
  EXPECT_EQ(styles.size(), 1u);
  // Erasing index 0 moves the later styles down by one, so the style titled "B" goes from index 1
  // to index 0.
  EXPECT_EQ(styles.GetStyleIndex(0)->GetTitle(), "B");
  styles.erase(5);  // out of range: ignored
  EXPECT_EQ(styles.size(), 1u);
}
