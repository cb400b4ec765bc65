// Byte sources for the XML parser, the DOM writer and the UTF-16 text
// helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include <xercesc/dom/DOM.hpp>

#include "utilities/config/WriteXMLFile.h"
#include "utilities/config/XMLInputStream.h"
#include "utilities/config/XMLSection.h"
#include "utilities/config/XMLText.h"

using namespace xercesc;

TEST(XmlSectionInput, MemoryStreamDeliversInChunks) {
  const char data[] = "0123456789";
  MemoryXMLInputStream stream(data, 10);
  unsigned char buffer[8];
  // Ten bytes in requests of 4 give 4, 4 and 2; the final 0 is how the stream reports its end.
  const unsigned int expected[] = {4, 4, 2, 0};
  for (unsigned int n : expected) EXPECT_EQ(stream.readBytes(buffer, 4), n);
  EXPECT_EQ(stream.curPos(), 10u);

  MemoryXMLInputStream first(data, 10);
  first.readBytes(buffer, 5);
  // The copy starts at the original's position and then moves on its own: it delivers the 5 bytes
  // left while the original stays at 5.
  MemoryXMLInputStream copy(first);
  EXPECT_EQ(copy.curPos(), 5u);
  ASSERT_EQ(copy.readBytes(buffer, 8), 5u);
  EXPECT_EQ(std::memcmp(buffer, "56789", 5), 0);
  EXPECT_EQ(first.curPos(), 5u);
}

TEST(XmlSectionInput, StringStreamOwnsItsCopy) {
  std::unique_ptr<StringXMLInputStream> stream;
  {
    CString text("<a/>");
    // The source is changed and destroyed before the first read, so the stream must hold its own
    // text.
    stream.reset(new StringXMLInputStream(text));
    text = "changed";
  }
  // Filled with zeros so that the 4 bytes read end up terminated for the string comparison.
  unsigned char buffer[16] = {};
  EXPECT_EQ(stream->readBytes(buffer, 3), 3u);
  EXPECT_EQ(stream->readBytes(buffer + 3, 10), 1u);
  EXPECT_EQ(stream->readBytes(buffer, 10), 0u);
  EXPECT_STREQ(reinterpret_cast<char*>(buffer), "<a/>");
  EXPECT_EQ(stream->curPos(), 4u);
}

TEST(XmlSectionInput, WriterDeclaresOnlyBeforeDocuments) {
  // The DOM calls need the parser library running. The inner block ends, and the document is
  // released, before Terminate.
  XMLSection::Initialize();
  {
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
    DOMDocument* doc = implementation->createDocument();
    DOMElement* root = doc->createElement(u"Root");
    doc->appendChild(root);
    root->setAttribute(u"k", u"v\u00e9");

    CString text("before|");
    // Writing an element appends a bare fragment to the text already there; writing the document
    // puts the declaration first.
    EXPECT_TRUE(WriteXMLFile(text, root, false));
    EXPECT_EQ(text, "before|<Root k=\"vé\"/>");

    std::ostringstream stream;
    EXPECT_TRUE(WriteXMLFile(stream, doc, false));
    EXPECT_EQ(stream.str().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u) << stream.str();
    EXPECT_NE(stream.str().find("<Root k=\"vé\"/>"), std::string::npos) << stream.str();

    CString pretty;
    EXPECT_TRUE(WriteXMLFile(pretty, doc, true));
    EXPECT_NE(pretty.Find('\n'), -1);
    doc->release();
  }
  XMLSection::Terminate();
}

TEST(XmlSectionInput, TextHelpers) {
  const XMLCh name[] = u"PlotSettings";
  EXPECT_TRUE(XMLEquals(name, "PlotSettings"));
  EXPECT_FALSE(XMLEquals(name, "plotsettings"));
  EXPECT_FALSE(XMLEquals(name, "PlotSetting"));
  EXPECT_TRUE(XMLEqualsNoCase(name, "PLOTSETTINGS"));
  EXPECT_FALSE(XMLEqualsNoCase(name, "PLOTSETTINGSX"));
  EXPECT_FALSE(XMLEqualsNoCase(name, "PLOTSETTING"));
  // Bytes beyond ASCII never match code units.
  EXPECT_FALSE(XMLEquals(u"\u00e9", "\xe9"));

  // The emoji needs two UTF-16 units and four UTF-8 bytes, so the round trip covers surrogate
  // pairs too.
  const char* texts[] = {"", "plain", "Größe", "日本", "emoji \xF0\x9F\x98\x80"};
  for (const char* text : texts) {
    TranscodedText wide(text);
    EXPECT_EQ(XMLToCString(wide), text);
  }
  EXPECT_EQ(XMLToCString(nullptr), "");
  // Malformed program text becomes the replacement character, never a
  // read past the end.
  TranscodedText broken("a\xC3");
  EXPECT_EQ(XMLToCString(broken), "a\xEF\xBF\xBD");
}
