// Settings kept in XML documents: the section tree over elements and
// attributes, files, texts and resources, writing back, and the refusal of
// documents that are not well formed or reach outside themselves.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/win/HtmlResources.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLInputStream.h"
#include "utilities/config/XMLSection.h"
#include "utilities/tests/ConfigTestSupport.h"

using configtest::ReadAll;
using configtest::TempDir;
using configtest::WriteAll;

namespace {

// Takes ownership of the section. The result is null for a text that cannot be parsed, so callers
// check it before use.
std::unique_ptr<XMLSection> FromText(const char* text) {
  return std::unique_ptr<XMLSection>(XMLSection::CreateXMLSectionFromString(text));
}

// CreateSubSection returns an existing section of that name if there is one and adds it otherwise,
// so this serves for reading as well as for building.
std::unique_ptr<ConfigurationSection> Sub(const ConfigurationSection& s, const char* name) {
  return std::unique_ptr<ConfigurationSection>(s.CreateSubSection(name));
}

// With these flags the text has no declaration and no line breaks, but the indentation stays. That
// is why the expected strings below have blanks between elements.
CString Fragment(const XMLSection& s) {
  CString text;
  EXPECT_TRUE(s.Flush(text, true, false));
  return text;
}

}  // namespace

TEST(XmlSection, NewSectionCreatesTheRootOnce) {
  XMLSection doc;
  EXPECT_TRUE(doc.IsEmpty());
  EXPECT_TRUE(doc.SupportsSubSections());
  auto first = Sub(doc, "PlotSettings");
  first->WriteKey("Color", "red");
  // Must find the element made above and not add a second one, so the key written through the
  // first object is readable through this one.
  auto second = Sub(doc, "PlotSettings");
  CString color;
  ASSERT_TRUE(second->ReadKey("Color", color));
  EXPECT_EQ(color, "red");
  EXPECT_EQ(doc.NumSubSections("PlotSettings"), 1);
  EXPECT_FALSE(doc.IsEmpty());
}

TEST(XmlSection, KeysAreAttributes) {
  XMLSection doc;
  auto root = Sub(doc, "Root");
  EXPECT_TRUE(root->WriteKey("b", "2"));
  EXPECT_TRUE(root->WriteKey("a", "1"));
  EXPECT_TRUE(root->WriteKey("a", "one"));
  EXPECT_TRUE(root->HasKey("a"));
  EXPECT_FALSE(root->HasKey("c"));
  EXPECT_FALSE(root->DeleteKey("c"));
  EXPECT_TRUE(root->DeleteKey("b"));
  EXPECT_FALSE(root->HasKey("b"));
  // This form of Flush is called on XMLSection, and a section made by an XMLSection is one itself,
  // which the cast relies on.
  EXPECT_EQ(Fragment(static_cast<XMLSection&>(*root)), "<Root a=\"one\"/>");

  // The document node holds no keys.
  CString value("kept");
  EXPECT_FALSE(doc.ReadKey("a", value));
  EXPECT_FALSE(doc.WriteKey("a", "x"));
  EXPECT_FALSE(doc.HasKey("a"));
  // A failed read leaves the caller's value as it was.
  EXPECT_EQ(value, "kept");
}

TEST(XmlSection, TypedKeysThroughAttributes) {
  XMLSection doc;
  auto root = Sub(doc, "Root");
  root->WriteKey("mixed", "12abc");
  int i = 5;
  EXPECT_FALSE(root->ReadInt("mixed", i));
  double d = 5;
  EXPECT_FALSE(root->ReadDouble("mixed", d));
  // ReadDouble reports failure for trailing text but has already stored the leading number:
  // "12abc" gives false and 12. Callers must go by the result and not by the value.
  EXPECT_EQ(d, 12);
  root->WriteKey("comma", "1,5");
  // A comma is accepted as the decimal separator, so "1,5" reads as 1.5.
  EXPECT_TRUE(root->ReadDouble("comma", d));
  EXPECT_EQ(d, 1.5);

  root->WriteInt("count", -12);
  root->WriteBool("flag", false);
  root->WriteFloat("x", 0.25);
  root->WriteIntVector("list", {1, 2, 3});
  const double arr[] = {0, 1.5, 2.5};
  // The array counts from 1: with a count of 2, elements 1 and 2 are written, and element 0 is a
  // filler. The buffer for reading back needs three places for the same reason.
  root->WriteDoubleVector("arr", arr, 2);
  // The separator is a semicolon, so the blank inside "b c" does not split the name.
  root->WriteStringVector("names", {"a", "b c"}, ';');

  // Read back through a reparsed text, as a settings file would be.
  CString text;
  ASSERT_TRUE(doc.Flush(text, false, true));
  auto again = FromText(text);
  ASSERT_NE(again, nullptr);
  auto r = Sub(*again, "Root");
  EXPECT_TRUE(r->ReadInt("count", i));
  EXPECT_EQ(i, -12);
  bool flag = true;
  EXPECT_TRUE(r->ReadBool("flag", flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(r->ReadDouble("x", d));
  EXPECT_EQ(d, 0.25);
  std::vector<int> list;
  EXPECT_TRUE(r->ReadIntVector("list", list));
  EXPECT_EQ(list, std::vector<int>({1, 2, 3}));
  double back[3] = {0, 0, 0};
  EXPECT_EQ(r->ReadDoubleVector("arr", back, 2), 2);
  EXPECT_EQ(back[1], 1.5);
  EXPECT_EQ(back[2], 2.5);
  std::vector<CString> names;
  EXPECT_EQ(r->ReadStringVector("names", names, ';'), 2);
  EXPECT_EQ(names[1], "b c");
}

TEST(XmlSection, ReadIntTakesTheFirst63Characters) {
  XMLSection doc;
  auto root = Sub(doc, "Root");
  // 63 zeros followed by a 5: a read of the whole text would give 5, while the first 63 characters
  // give 0.
  root->WriteKey("long", (std::string(63, '0') + "5").c_str());
  int value = 9;
  EXPECT_TRUE(root->ReadInt("long", value));
  EXPECT_EQ(value, 0);
  // Beyond the largest 32-bit int, 2147483647, so the read fails and the 9 stays.
  root->WriteKey("huge", "99999999999");
  value = 9;
  EXPECT_FALSE(root->ReadInt("huge", value));
  EXPECT_EQ(value, 9);
}

TEST(XmlSection, IndexedSubSections) {
  auto doc = FromText("<R><Series n='1'/><Other/><Series n='2'/></R>");
  ASSERT_NE(doc, nullptr);
  // Moves this object itself down to R. The index checks below therefore count the children of R.
  ASSERT_TRUE(doc->ChangeSubSection("R"));
  EXPECT_EQ(doc->NumSubSections("Series"), 2);
  EXPECT_EQ(doc->NumSubSections("None"), 0);
  // Indexes start at 1 and count only sections of the given name, so Other between them does not
  // matter. -1 asks whether there is at least one.
  EXPECT_TRUE(doc->HasSection("Series", -1));
  EXPECT_TRUE(doc->HasSection("Series", 2));
  EXPECT_FALSE(doc->HasSection("Series", 3));
  EXPECT_FALSE(doc->HasSection("None", -1));

  // Returns a new object and leaves the one asked in place. Unlike CreateSubSection it adds
  // nothing: an index of 0, an index past the end or an unknown name gives null.
  std::unique_ptr<ConfigurationSection> second(doc->CopyAndChangeSubSection("Series", 2));
  ASSERT_NE(second, nullptr);
  CString n;
  ASSERT_TRUE(second->ReadKey("n", n));
  EXPECT_EQ(n, "2");
  EXPECT_EQ(doc->CopyAndChangeSubSection("Series", 3), nullptr);
  EXPECT_EQ(doc->CopyAndChangeSubSection("Series", 0), nullptr);
  EXPECT_EQ(doc->CopyAndChangeSubSection("Missing"), nullptr);
  // The object asked stays where it was.
  EXPECT_EQ(doc->NumSubSections("Series"), 2);

  // Index 5 with two sections present appends a single one and does not fill the gap, so the count
  // becomes 3.
  std::unique_ptr<ConfigurationSection> third(doc->CreateSubSection("Series", 5));
  third->WriteKey("n", "3");
  EXPECT_EQ(doc->NumSubSections("Series"), 3);

  std::unique_ptr<ConfigurationSectionVector> all(doc->GetAllSubSections("Series"));
  ASSERT_EQ(all->size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE((*all)[i]->ReadKey("n", n));
    EXPECT_EQ(n, CString(std::to_string(i + 1)));
  }
  // No match gives an empty vector and not null.
  std::unique_ptr<ConfigurationSectionVector> none(doc->GetAllSubSections("None"));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->empty());
}

TEST(XmlSection, ChangeAndDeleteSections) {
  auto doc = FromText("<R><A k='a'><Deep/></A><B k='b'/></R>");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->ChangeSubSection("R"));
  ASSERT_TRUE(doc->ChangeSubSection("A"));
  // Moves to a sibling: from A up to the parent R and down to B.
  doc->ChangeSection("B");
  CString k;
  ASSERT_TRUE(doc->ReadKey("k", k));
  EXPECT_EQ(k, "b");
  doc->ChangeSection("C");  // a missing sibling is appended
  EXPECT_TRUE(doc->WriteKey("k", "c"));

  // The copy stands on the same tree and not on a duplicate, so the C added through doc is visible
  // through it.
  std::unique_ptr<XMLSection> top(static_cast<XMLSection*>(doc->Copy()));
  top->ChangeSection("A");
  // Taken before the delete on purpose, to hold an object inside the subtree that is about to go.
  std::unique_ptr<ConfigurationSection> deep(top->CreateSubSection("Deep"));
  EXPECT_TRUE(top->DeleteSection());
  // The object is on R now; A is gone with its subtree, and an object that
  // stood inside it is still safe to use.
  EXPECT_FALSE(top->HasSection("A", 1));
  EXPECT_EQ(top->NumSubSections("C"), 1);
  EXPECT_TRUE(deep->WriteKey("x", "1"));
  EXPECT_EQ(Fragment(*top), "<R>  <B k=\"b\"/>  <C k=\"c\"/></R>");

  // The document node has no parent to change in or to delete from.
  XMLSection empty;
  EXPECT_FALSE(empty.DeleteSection());
}

TEST(XmlSection, SubSectionPaths) {
  XMLSection doc;
  // Walks the path level by level and creates what is missing; the result stands on the last
  // level, Series.
  std::unique_ptr<ConfigurationSection> series(ConfigurationSectionUtilities::CreateSubSection(&doc, "Plot/Group/Series"));
  ASSERT_NE(series, nullptr);
  series->WriteKey("id", "7");
  EXPECT_TRUE(ConfigurationSectionUtilities::HasSubSection(&doc, "Plot/Group/Series", 1));
  // An empty path names the starting section itself, which exists.
  EXPECT_TRUE(ConfigurationSectionUtilities::HasSubSection(&doc, "", 1));
  EXPECT_FALSE(ConfigurationSectionUtilities::HasSubSection(&doc, "Plot/Missing", 1));
  // A second walk finds the same levels instead of adding new ones.
  std::unique_ptr<ConfigurationSection> again(ConfigurationSectionUtilities::CreateSubSection(&doc, "Plot/Group/Series"));
  CString id;
  ASSERT_TRUE(again->ReadKey("id", id));
  EXPECT_EQ(id, "7");

  // Same index at every level: the first A has no B, the second has.
  auto two = FromText("<R><A/><A><B/></A></R>");
  ASSERT_NE(two, nullptr);
  // Index 1 picks the first A, which has no B. The walk does not go on to try the second A.
  EXPECT_FALSE(ConfigurationSectionUtilities::HasSubSection(two.get(), "R/A/B", 1));
  EXPECT_TRUE(ConfigurationSectionUtilities::HasSubSection(two.get(), "R/A", 1));
}

TEST(XmlSection, SubSectionOutlivesTheObjectItCameFrom) {
  std::unique_ptr<ConfigurationSection> child;
  {
    auto doc = FromText("<R><C v='1'/></R>");
    ASSERT_NE(doc, nullptr);
    std::unique_ptr<ConfigurationSection> root(doc->CreateSubSection("R"));
    // The document object and the object for R are both destroyed at the end of this block, yet
    // the child still needs the tree, so a section has to keep it alive by itself.
    child.reset(root->CreateSubSection("C"));
  }
  CString v;
  ASSERT_TRUE(child->ReadKey("v", v));
  EXPECT_EQ(v, "1");
  std::unique_ptr<ConfigurationSection> copy(child->Copy());
  // Now the copy is the last object on the tree, and writing through it must still work.
  child.reset();
  EXPECT_TRUE(copy->WriteKey("w", "2"));
}

TEST(XmlSection, WriteToSectionCopiesTheTreeInOrder) {
  auto source = FromText("<R><A n='1' m='x'/><A n='2'><Inner q='z'/></A><B n='3'/>text</R>");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->ChangeSubSection("R"));
  XMLSection target;
  std::unique_ptr<ConfigurationSection> root(target.CreateSubSection("Copy"));
  EXPECT_TRUE(source->WriteToSection(root.get()));
  // Attributes come out in name order, m before n, whatever their order in the source. The
  // elements keep their order, and the loose text "text" is not copied.
  EXPECT_EQ(Fragment(static_cast<XMLSection&>(*root)),
            "<Copy>  <A m=\"x\" n=\"1\"/>  <A n=\"2\">    <Inner q=\"z\"/>  </A>  <B n=\"3\"/></Copy>");

  // Into a filled target: keys overwritten, the k-th sub-section of a name
  // receives the k-th copied one.
  auto filled = FromText("<Copy keep='1'><A n='old' extra='e'/></Copy>");
  ASSERT_NE(filled, nullptr);
  ASSERT_TRUE(filled->ChangeSubSection("Copy"));
  // The first A gets n overwritten and m added but keeps its own extra. The second A and B have no
  // counterpart and are created, and keep on the target itself stays.
  EXPECT_TRUE(source->WriteToSection(filled.get()));
  EXPECT_EQ(Fragment(*filled),
            "<Copy keep=\"1\">  <A extra=\"e\" m=\"x\" n=\"1\"/>  <A n=\"2\">    <Inner q=\"z\"/>  </A>  <B n=\"3\"/>"
            "</Copy>");
}

TEST(XmlSection, FileRoundTrip) {
  TempDir dir;
  const std::string path = dir.File("settings.oxl");
  {
    // The file does not exist yet, and this is no error: the document starts empty and remembers
    // the path for Flush.
    XMLSection doc(path.c_str(), true);
    EXPECT_TRUE(doc.IsEmpty());
    std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("Settings"));
    // Umlauts, markup characters and quotes have to be escaped on writing and come back unchanged
    // on reading.
    root->WriteKey("Name", "Größe <&> \"q\"");
    std::unique_ptr<ConfigurationSection> sub(root->CreateSubSection("Wert"));
    sub->WriteInt("n", 3);
    EXPECT_TRUE(doc.Flush());
  }
  const std::string written = ReadAll(path);
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << written;
  {
    XMLSection doc(path.c_str(), false);
    ASSERT_TRUE(doc.ChangeSubSection("Settings"));
    CString name;
    ASSERT_TRUE(doc.ReadKey("Name", name));
    EXPECT_EQ(name, "Größe <&> \"q\"");
    ASSERT_TRUE(doc.ChangeSubSection("Wert"));
    int n = 0;
    EXPECT_TRUE(doc.ReadInt("n", n));
    EXPECT_EQ(n, 3);
  }
  // Backslashes are accepted as separators.
  std::string windowsStyle = path;
  // Only the last separator is replaced, the one between folder and file name.
  windowsStyle.replace(windowsStyle.rfind('/'), 1, "\\");
  XMLSection again(windowsStyle.c_str(), false);
  EXPECT_TRUE(again.HasSection("Settings", 1));
}

TEST(XmlSection, NonAsciiSectionNamesAreFoundAgain) {
  XMLSection doc;
  std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("Wurzel"));
  std::unique_ptr<ConfigurationSection> a(root->CreateSubSection("Größe"));
  a->WriteKey("v", "1");
  // The name has to be converted the same way for searching as for creating, otherwise a second
  // element would be added here.
  std::unique_ptr<ConfigurationSection> b(root->CreateSubSection("Größe"));
  EXPECT_EQ(root->NumSubSections("Größe"), 1);
  EXPECT_TRUE(b->HasKey("v"));
}

TEST(XmlSection, FlushFailures) {
  XMLSection noPath;
  try {
    // A document made without a path has nowhere to write and raises an exception. FAIL after it
    // is reached only if nothing was thrown.
    noPath.Flush();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "Not possible to flush this type of XMLSection");
  }
  TempDir dir;
  const std::string path = dir.File("missing-folder/settings.oxl");
  XMLSection doc(path.c_str(), false);
  std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("R"));
  // The path is known but its folder is missing, and this is reported by the result and not by an
  // exception.
  EXPECT_FALSE(doc.Flush());
  EXPECT_TRUE(root->HasSection("", -1) == false);
}

TEST(XmlSection, FlushIntoText) {
  auto doc = FromText("<R a='1'><C b='2'/></R>");
  ASSERT_NE(doc, nullptr);
  CString whole("prefix\n");
  // The text is appended to what the string already holds; these flags give the declaration and
  // keep the line breaks.
  EXPECT_TRUE(doc->Flush(whole, false, true));
  EXPECT_EQ(whole.Find("prefix\n<?xml"), 0) << whole.GetString();
  EXPECT_NE(whole.Find("\n  <C b=\"2\"/>"), -1) << whole.GetString();

  ASSERT_TRUE(doc->ChangeSubSection("R"));
  CString fragment("x\n");
  // Line breaks are removed from the whole string, including the one that was there before: "x\n"
  // becomes "x".
  EXPECT_TRUE(doc->Flush(fragment, true, false));
  EXPECT_EQ(fragment, "x<R a=\"1\">  <C b=\"2\"/></R>");

  std::ostringstream stream;
  // The object stands on R, but the stream form still begins with the XML declaration.
  EXPECT_TRUE(doc->Flush(stream));
  EXPECT_EQ(stream.str().rfind("<?xml", 0), 0u);
}

TEST(XmlSection, ParsesStreamsAndByteSources) {
  std::istringstream text("<?xml version='1.0'?><Root k='v'/>");
  XMLSection fromStream(text, false);
  ASSERT_TRUE(fromStream.ChangeSubSection("Root"));
  EXPECT_TRUE(fromStream.HasKey("k"));

  const char bytes[] = "<Root k='w'/>";
  // The size leaves out the terminating zero, which would otherwise count as content after the
  // root element.
  MemoryXMLInputStream memory(bytes, sizeof bytes - 1);
  XMLSection fromMemory(&memory, false);
  ASSERT_TRUE(fromMemory.ChangeSubSection("Root"));
  CString k;
  ASSERT_TRUE(fromMemory.ReadKey("k", k));
  EXPECT_EQ(k, "w");

  // A declared encoding other than UTF-8 is read as declared and comes back
  // as the program's UTF-8 text.
  const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><Root k='\xE9'/>";
  std::istringstream latin(latin1);
  XMLSection fromLatin(latin, false);
  ASSERT_TRUE(fromLatin.ChangeSubSection("Root"));
  ASSERT_TRUE(fromLatin.ReadKey("k", k));
  EXPECT_EQ(k, "é");
}

TEST(XmlSection, ResourceDocuments) {
  // Static, so that the text and the table outlast this test once registered; the size again
  // leaves out the terminating zero.
  static const char kDocument[] = "<Template name='Default'/>";
  static const OvHtmlResource kTable[] = {{91001, kDocument, sizeof kDocument - 1}};
  OvRegisterHtmlResources(kTable, 1);
  XMLSection doc(91001u, false);
  ASSERT_TRUE(doc.ChangeSubSection("Template"));
  EXPECT_TRUE(doc.HasKey("name"));
  // A document read from a resource has no file path, so Flush raises an exception as it does for
  // a new document.
  EXPECT_THROW(doc.Flush(), Exception);

  try {
    XMLSection missing(91002u, false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_GT(e.Why().GetLength(), 0);
  }
}

TEST(XmlSection, BadDocumentsGiveNullOrTheSystemsException) {
  TempDir dir;
  const std::string secret = dir.File("secret.txt");
  WriteAll(secret, "TOPSECRET");
  const std::string dtd = dir.File("evil.dtd");
  // Declares an entity whose text would be the content of the other file. One of the cases pulls
  // this file in through a parameter entity.
  WriteAll(dtd, "<!ENTITY leak SYSTEM 'file://" + secret + "'>");
  // The first six are not well formed: empty, unclosed, wrongly closed, a repeated attribute, no
  // root and two roots. The next three refer to outside files. The last nests entities tenfold at
  // each level: a has 10 characters, b 100, and so on up to f with 1,000,000, and is refused as
  // well.
  const std::string cases[] = {
      "",
      "<R>",
      "<R></S>",
      "<R a='1' a='2'/>",
      "text only",
      "<R/><S/>",
      "<!DOCTYPE R [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><R>&x;</R>",
      "<!DOCTYPE R [<!ENTITY x SYSTEM \"file://" + secret + "\">]><R v='1'>&x;</R>",
      "<!DOCTYPE R [<!ENTITY % p SYSTEM \"file://" + dtd + "\"> %p;]><R>&leak;</R>",
      "<!DOCTYPE R [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
      "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
      "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'><!ENTITY f '&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;'>]><R>&f;</R>",
  };
  for (const std::string& text : cases) {
    std::unique_ptr<XMLSection> doc;
    EXPECT_NO_THROW(doc = FromText(text.c_str())) << text;
    // The same text gives two kinds of failure: the factory for strings returns null without
    // throwing, while the constructor for streams throws.
    EXPECT_EQ(doc, nullptr) << text;
    std::istringstream stream(text);
    EXPECT_THROW(XMLSection(stream, true), Exception) << text;
  }
  // An external DTD is never loaded: the document reads as if it had none,
  // and nothing of the file it names reaches the tree.
  const std::string external = "<!DOCTYPE R SYSTEM \"file://" + dtd + "\"><R a='&leak;'>&leak;</R>";
  std::unique_ptr<XMLSection> parsed;
  EXPECT_NO_THROW(parsed = FromText(external.c_str()));
  // Either result is accepted, null or a document; if there is a document, the file's text must
  // not be in it.
  if (parsed) {
    CString all;
    EXPECT_TRUE(parsed->Flush(all, false, true));
    EXPECT_EQ(all.Find("TOPSECRET"), -1) << all.GetString();
  }

  // A file holding such a text fails the same way.
  const std::string path = dir.File("bad.oxl");
  // Index 7 is the case whose entity names the file written above, so rows put before it in the
  // table would shift this index.
  WriteAll(path, cases[7]);
  EXPECT_THROW(XMLSection(path.c_str(), true), Exception);

  // Internal entities are still expanded.
  auto fine = FromText("<!DOCTYPE R [<!ENTITY x 'inner'>]><R v='&x;'/>");
  ASSERT_NE(fine, nullptr);
  ASSERT_TRUE(fine->ChangeSubSection("R"));
  CString v;
  ASSERT_TRUE(fine->ReadKey("v", v));
  EXPECT_EQ(v, "inner");
}

// XML names may not contain a blank, be empty or start with a digit. The parser library's own
// error has to arrive as the program's Exception type.
TEST(XmlSection, InvalidNamesRaiseTheSystemsException) {
  XMLSection doc;
  std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("R"));
  EXPECT_THROW(root->CreateSubSection("bad name"), Exception);
  EXPECT_THROW(root->CreateSubSection(""), Exception);
  EXPECT_THROW(root->WriteKey("1bad", "v"), Exception);
  // A document takes one root element only.
  EXPECT_THROW(doc.CreateSubSection("Second"), Exception);
}

// The extension is given without a leading dot.
TEST(XmlSection, Extension) { EXPECT_STREQ(XMLSection::NordveilXMLExtension(), "oxl"); }
