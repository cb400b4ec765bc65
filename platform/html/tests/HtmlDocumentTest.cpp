/*
 * Drives the document interface over the libxml2 implementation with small pages and two stored
 * ones. A typical test parses a page, finds an element through the live collections, edits it
 * directly or through a selection and a command, and then compares the body's markup or the whole
 * saved page. Many expectations are therefore exact serialiser output, including quotes and
 * spaces. Several tests parse the saved page again, because a tree that looks right in memory can
 * still read back differently.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/html/tests/PlaceholderPass.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

// A failed parse is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller then gets null, so the parser's error text is printed before the test goes on
// to use the pointer.
std::unique_ptr<HtmlDocument> ParseOrFail(const std::string& html) {
  std::string error;
  auto doc = ParseHtmlDocument(html, &error);
  EXPECT_TRUE(doc) << error;
  return doc;
}

// A page without a body gives a marker text, so a comparison fails with a readable message and no
// null pointer is followed.
std::wstring BodyOf(HtmlDocument& doc) { return doc.Body() ? doc.Body()->InnerHTML() : L"<no body>"; }

std::string TemplateText() { return filetest::ReadAll(std::string(OZ_TEST_DATA_DIR) + "/report_template.htm"); }

}  // namespace

// The template has six SPAN elements, and five pass the placeholder check. The expected list is in
// document order, which the filling code relies on too.
TEST(HtmlDocumentTest, PlaceholderWalkReadsTheSpanForm) {
  auto doc = ParseOrFail(TemplateText());
  auto spans = doc->All()->Tags(L"span");
  ASSERT_EQ(spans->Length(), 6);
  std::vector<std::wstring> ids;
  for (long i = 0; i < spans->Length(); ++i) {
    HtmlElementPtr e = spans->Item(i);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->TagName(), L"SPAN");
    if (!html_test::IsFixturePlaceholder(*e)) continue;
    // Both strings are new in each turn. The result of reading PlaceholderID is not checked, so a
    // string kept from the turn before could pass off an old id as that of a span without one.
    std::wstring id, atomic;
    e->GetAttribute(L"PlaceholderID", id);
    EXPECT_TRUE(e->GetAttribute(L"ATOMICSELECTION", atomic));
    EXPECT_EQ(atomic, L"true");
    ids.push_back(id);
  }
  // A class with a second name is no placeholder; the comment has no id.
  EXPECT_EQ(ids, (std::vector<std::wstring>{L"ProjectName", L"ScorePlot", L"ModelTable", L"", L"Date"}));
  std::wstring data;
  ASSERT_TRUE(spans->Item(1)->GetAttribute(L"data", data));
  EXPECT_EQ(data, L"<plot kind='score'/>");
  // A missing attribute is told by the return value, so callers can tell it from an attribute that
  // is present but empty.
  EXPECT_FALSE(spans->Item(0)->GetAttribute(L"data", data));
  // An index one past the end or below zero gives an empty handle, which callers have to test
  // before use.
  EXPECT_FALSE(spans->Item(6));
  EXPECT_FALSE(spans->Item(-1));
  EXPECT_EQ(doc->Title(), L"Score report");
  EXPECT_EQ(doc->ReadyState(), L"complete");
}

TEST(HtmlDocumentTest, FillAndEditGiveTheReferencePage) {
  auto doc = ParseOrFail(TemplateText());
  // The table placeholders leave their paragraphs and, coming again later
  // in the live collection, are filled in the same round; the second round
  // finds nothing left.
  EXPECT_EQ(html_test::FillFixturePlaceholders(*doc), 2);
  // The edits come after the filling, and the stored reference page holds the result of both steps
  // in that order.
  html_test::EditFixture(*doc);
  const std::string page = doc->Serialize();
  // The comparison is byte for byte. A change in how the serialiser writes quotes, line ends or
  // the charset shows up here, and the reference file must then change along with it.
  EXPECT_EQ(page, filetest::ReadAll(std::string(OZ_TEST_DATA_DIR) + "/report_filled.htm"));
  // The script stayed text: nothing ran it.
  EXPECT_EQ(doc->Title(), L"Score report");
  // The saved page reads back to the same page.
  auto again = ParseOrFail(page);
  // Saving must be a fixed point: parsing the saved page and saving it again may not add, drop or
  // reorder anything, or a report would drift a little with every open and save.
  EXPECT_EQ(again->Serialize(), page);
}

#ifdef OZ_XMLLINT
// Built when OZ_XMLLINT gives the path of the xmllint tool, so that a second reader judges the
// saved page and not just the parser that made the tree.
TEST(HtmlDocumentTest, SavedPagePassesXmllint) {
  auto doc = ParseOrFail(TemplateText());
  html_test::FillFixturePlaceholders(*doc);
  const std::string path = testing::TempDir() + "html_saved_page.htm";
  const std::string report = testing::TempDir() + "html_saved_page.txt";
  {
    // Binary mode keeps the bytes as they were serialised, and the file is closed before the tool
    // starts, so no part of the page is still in the buffer when it is read.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    const std::string page = doc->Serialize();
    std::fwrite(page.data(), 1, page.size(), f);
    std::fclose(f);
  }
  const std::string command = std::string(OZ_XMLLINT) + " --html --noout '" + path + "' > '" + report + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  // The output has to be empty as well, so a message printed together with a zero exit status
  // still fails the test.
  EXPECT_EQ(filetest::ReadAll(report), "");
  std::remove(path.c_str());
  std::remove(report.c_str());
}
#endif

TEST(HtmlDocumentTest, CollectionsAreLiveAndStaleHandlesFail) {
  auto doc = ParseOrFail("<body><p id=a>one</p><p id=b>two <span>x</span></p></body>");
  auto all = doc->All();
  auto paragraphs = all->Tags(L"P");
  const long before = all->Length();
  HtmlElementPtr b = paragraphs->Item(1);
  // The inner handle is taken before the replacement, so that a descendant of the replaced element
  // can be tested as well as the element itself.
  HtmlElementPtr inner = b->Children().at(0);
  ASSERT_EQ(b->SetOuterHTML(L"<div>new</div>"), HtmlResult::Ok);
  EXPECT_EQ(paragraphs->Length(), 1);
  // The P and the SPAN inside it leave and one DIV comes in, so the count falls by one. Neither
  // collection is fetched again; both show the edit by themselves.
  EXPECT_EQ(all->Length(), before - 1);
  // The replaced element and everything in it are detached.
  EXPECT_FALSE(b->IsAttached());
  EXPECT_FALSE(inner->IsAttached());
  // A handle may outlive its element. Its calls then answer with Fail, an empty text or an empty
  // handle, and code that keeps handles across edits has to expect this.
  EXPECT_EQ(b->SetInnerHTML(L"x"), HtmlResult::Fail);
  EXPECT_EQ(b->TagName(), L"");
  EXPECT_FALSE(b->ParentElement());
  // Two handles of one element are the same element.
  EXPECT_TRUE(paragraphs->Item(0)->IsSame(*all->Tags(L"p")->Item(0)));
  EXPECT_EQ(BodyOf(*doc), L"<p id=\"a\">one</p><div>new</div>");
  // The body and the document element cannot be replaced or removed.
  EXPECT_EQ(doc->Body()->SetOuterHTML(L"<p>x</p>"), HtmlResult::Fail);
  EXPECT_EQ(doc->DocumentElement()->Remove(), HtmlResult::Fail);
}

// The place names are matched without regard to case, which is why the rows mix their spelling. An
// unknown name gives InvalidArg and leaves the body untouched.
TEST(HtmlDocumentTest, InsertAdjacentHtmlPlacesTheFragment) {
  struct Case {
    const wchar_t* where;
    long result;
    const wchar_t* body;
  };
  const Case cases[] = {
      {L"beforeBegin", HtmlResult::Ok, L"<i>n</i><p><b>x</b></p>"},
      {L"AfterBegin", HtmlResult::Ok, L"<p><i>n</i><b>x</b></p>"},
      {L"beforeend", HtmlResult::Ok, L"<p><b>x</b><i>n</i></p>"},
      {L"afterEnd", HtmlResult::Ok, L"<p><b>x</b></p><i>n</i>"},
      {L"inside", HtmlResult::InvalidArg, L"<p><b>x</b></p>"},
  };
  for (const Case& c : cases) {
    // Each row starts from a fresh page, so an insertion made by one row cannot show up in the
    // next.
    auto doc = ParseOrFail("<body><p><b>x</b></p></body>");
    HtmlElementPtr p = doc->All()->Tags(L"P")->Item(0);
    EXPECT_EQ(p->InsertAdjacentHTML(c.where, L"<i>n</i>"), c.result) << c.where;
    EXPECT_EQ(BodyOf(*doc), c.body) << c.where;
  }
}

TEST(HtmlDocumentTest, FragmentsStayInTheBodyAndBrokenMarkupIsRepaired) {
  struct Case {
    const wchar_t* fragment;
    const wchar_t* body;
  };
  // End tags in a fragment cannot close the element that receives it. In the third row </div>,
  // </body> and </html> are dropped, the text b after them gets a paragraph of its own, and all of
  // it stays inside the DIV. An empty fragment empties the element.
  const Case cases[] = {
      {L"<style>p{}</style>text", L"<div><style>p{}</style>text</div>"},
      {L"<b>open", L"<div><b>open</b></div>"},
      {L"a</div></body></html>b<p>c", L"<div>a<p>b</p><p>c</p></div>"},
      {L"<title>t</title>", L"<div><title>t</title></div>"},
      {L"", L"<div></div>"},
      {L"&lt;script&gt; &amp; \u00e9", L"<div>&lt;script&gt; &amp; \u00e9</div>"},
      // Plain text, as most placeholders are filled, becomes the same text
      // node the parser makes of it.
      {L"12/29/26", L"<div>12/29/26</div>"},
      {L"a > b \"q\" 'r'", L"<div>a &gt; b \"q\" 'r'</div>"},
      {L"0.9444", L"<div>0.9444</div>"},
      {L"x&y", L"<div>x&amp;y</div>"},
  };
  for (const Case& c : cases) {
    auto doc = ParseOrFail("<body><div>old</div></body>");
    HtmlElementPtr div = doc->All()->Tags(L"DIV")->Item(0);
    ASSERT_EQ(div->SetInnerHTML(c.fragment), HtmlResult::Ok) << c.fragment;
    EXPECT_EQ(BodyOf(*doc), c.body) << c.fragment;
  }
}

TEST(HtmlDocumentTest, AttributesKeepQuotesAndRefuseBrokenNames) {
  auto doc = ParseOrFail("<body><span class=x>t</span></body>");
  HtmlElementPtr span = doc->All()->Tags(L"SPAN")->Item(0);
  // The value holds both kinds of quote and a literal "&amp;". It is set as plain text, not as
  // markup, so saving has to escape it in such a way that reading gives back these same
  // characters.
  ASSERT_EQ(span->SetAttribute(L"data", L"<a b=\"1\" c='2'>&amp;</a>"), HtmlResult::Ok);
  // The name is matched without regard to case: this replaces the class x the page came with, as
  // the class name read back below shows.
  ASSERT_EQ(span->SetAttribute(L"CLASS", L"OvPlaceholder"), HtmlResult::Ok);
  // Each of these names would end the attribute name early or break the start tag once the page is
  // saved, so they are refused when set and not when written.
  for (const wchar_t* bad : {L"", L"a b", L"x\"y", L"on>", L"a/b", L"k=v"})
    EXPECT_EQ(span->SetAttribute(bad, L"v"), HtmlResult::InvalidArg) << bad;
  auto again = ParseOrFail(doc->Serialize());
  HtmlElementPtr read = again->All()->Tags(L"SPAN")->Item(0);
  std::wstring value;
  ASSERT_TRUE(read->GetAttribute(L"DATA", value));
  EXPECT_EQ(value, L"<a b=\"1\" c='2'>&amp;</a>");
  EXPECT_EQ(read->ClassName(), L"OvPlaceholder");
  EXPECT_TRUE(read->RemoveAttribute(L"Data"));
  // The second removal finds nothing and says so, which also proves that the first one, spelled
  // "Data", took the attribute away.
  EXPECT_FALSE(read->RemoveAttribute(L"data"));
}

TEST(HtmlDocumentTest, TextKeepsItsCharactersAndTheSavedPageSaysUtf8) {
  // A page in Latin-1 that says so reads right and is saved as UTF-8.
  auto latin = ParseOrFail(
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\"></head>"
      "<body><p>Gr\xFC\xDF"
      "e</p></body></html>");
  // In Latin-1 the bytes FC and DF are the two letters expected here. The page's literal is split
  // after \xDF because the e that follows is a hex digit and would be read as part of the escape.
  EXPECT_EQ(latin->Body()->InnerText(), L"Gr\u00fc\u00dfe");
  const std::string saved = latin->Serialize();
  // The declaration has to change together with the bytes. If it still said ISO-8859-1, a reader
  // that trusts it would show two wrong characters for each of these letters.
  EXPECT_NE(saved.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(saved.find("Gr\xC3\xBC\xC3\x9F"), std::string::npos);
  auto back = ParseOrFail(saved);
  EXPECT_EQ(back->Body()->InnerText(), L"Gr\u00fc\u00dfe");
  // UTF-8 with its byte-order mark, characters beyond the basic plane.
  auto utf8 = ParseOrFail("\xEF\xBB\xBF<p>\xE2\x82\xAC \xF0\x9F\x98\x80</p>");
  EXPECT_EQ(utf8->Body()->InnerText(), L"\u20ac \U0001F600");
  // FF cannot occur in UTF-8. It becomes U+FFFD, which is EF BF BD in UTF-8, and the letters on
  // both sides survive.
  EXPECT_EQ(HtmlUtf8FromWide(HtmlWideFromUtf8("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
}

TEST(HtmlDocumentTest, Utf8FillsAndPageTextAreThoseOfTheWideText) {
  // Well-formed sequences of one to four bytes stand for themselves; a stray
  // continuation byte, an overlong form, a surrogate, a code point beyond
  // U+10FFFF and a sequence cut short each become U+FFFD, as in the wide text.
  const std::string cases[] = {
      "plain ASCII <b>bold</b>",
      "\xC2\xB7 \xE2\x82\xAC \xF0\x9F\x98\x80",
      "a\x80" "b",
      "\xC0\xAF",
      "\xED\xA0\x80",
      "\xF4\x90\x80\x80",
      "cut \xE2\x82",
      "\xFF\xFE<i>x</i>\xC3",
      "",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // The way through wide text serves as the measure: cleaning UTF-8 directly must give the same
    // bytes as converting to wide text and back, so the two paths cannot disagree about how many
    // replacement characters a broken sequence gets.
    EXPECT_EQ(HtmlCleanUtf8(text), HtmlUtf8FromWide(HtmlWideFromUtf8(text)));
    // Two equal pages get the same text, one as wide characters and one as UTF-8, so a difference
    // between the bodies can come from the fill path alone.
    auto wide = ParseOrFail("<html><body><p>x</p></body></html>");
    auto narrow = ParseOrFail("<html><body><p>x</p></body></html>");
    ASSERT_EQ(wide->All()->Tags(L"P")->Item(0)->SetInnerHTML(HtmlWideFromUtf8(text)), HtmlResult::Ok);
    ASSERT_EQ(narrow->All()->Tags(L"P")->Item(0)->SetInnerHTMLUtf8(text), HtmlResult::Ok);
    EXPECT_EQ(BodyOf(*narrow), BodyOf(*wide));
    EXPECT_EQ(narrow->DocumentHTMLUtf8(), HtmlUtf8FromWide(narrow->DocumentHTML()));
  }
}

TEST(HtmlDocumentTest, StyleSheetTextIsCreatedReadAndKeptInItsElement) {
  auto doc = ParseOrFail("<html><head><title>t</title></head><body><p>x</p></body></html>");
  std::wstring css;
  // Without a STYLE element there is no text to read, and the call returns false; the first
  // SetStyleSheetText creates the element.
  EXPECT_FALSE(doc->GetStyleSheetText(css));
  ASSERT_EQ(doc->SetStyleSheetText(L"SPAN.OvPlaceholder { color: Blue }"), HtmlResult::Ok);
  ASSERT_TRUE(doc->GetStyleSheetText(css));
  EXPECT_EQ(css, L"SPAN.OvPlaceholder { color: Blue }");
  // An end tag inside the text cannot close the element and let markup in.
  ASSERT_EQ(doc->SetStyleSheetText(L"p{}</style><script>x()</script>"), HtmlResult::Ok);
  // The check needs the saved page, because in the tree the text is a single node whatever it
  // contains; it could turn into markup when parsed again. The count of one STYLE also shows that
  // the second call reused the element.
  auto again = ParseOrFail(doc->Serialize());
  EXPECT_EQ(again->All()->Tags(L"SCRIPT")->Length(), 0);
  EXPECT_EQ(again->All()->Tags(L"STYLE")->Length(), 1);
}

TEST(HtmlDocumentTest, EditingCommandsOnASelectedWord) {
  struct Case {
    const wchar_t* command;
    const wchar_t* value;
    const wchar_t* body;
  };
  // Character commands wrap the selected word, while formatBlock and the list commands act on the
  // whole paragraph around it. Deleting the word leaves the spaces on both sides, hence two in a
  // row. The last two rows, a block tag that is not accepted and an unknown command, must change
  // nothing.
  const Case cases[] = {
      {L"bold", L"", L"<p>one <b>two</b> three</p>"},
      {L"italic", L"", L"<p>one <i>two</i> three</p>"},
      {L"underline", L"", L"<p>one <u>two</u> three</p>"},
      {L"strikeThrough", L"", L"<p>one <strike>two</strike> three</p>"},
      {L"foreColor", L"#ff0000", L"<p>one <font color=\"#ff0000\">two</font> three</p>"},
      {L"fontName", L"Arial", L"<p>one <font face=\"Arial\">two</font> three</p>"},
      {L"fontSize", L"5", L"<p>one <font size=\"5\">two</font> three</p>"},
      {L"createLink", L"report2.htm", L"<p>one <a href=\"report2.htm\">two</a> three</p>"},
      {L"formatBlock", L"<H3>", L"<h3>one two three</h3>"},
      {L"insertOrderedList", L"", L"<ol><li>one two three</li></ol>"},
      {L"insertUnorderedList", L"", L"<ul><li>one two three</li></ul>"},
      {L"insertHTML", L"<em>2</em>", L"<p>one <em>2</em> three</p>"},
      {L"insertHorizontalRule", L"", L"<p>one <hr> three</p>"},
      {L"delete", L"", L"<p>one  three</p>"},
      {L"formatBlock", L"<script>", L"<p>one two three</p>"},
      {L"noSuchCommand", L"", L"<p>one two three</p>"},
  };
  for (const Case& c : cases) {
    auto doc = ParseOrFail("<body><p>one two three</p></body>");
    HtmlElementPtr p = doc->All()->Tags(L"P")->Item(0);
    ASSERT_EQ(doc->SelectText(*p, L"two"), HtmlResult::Ok);
    EXPECT_EQ(doc->SelectionType(), HtmlSelectionType::Text);
    // The result is not checked, as the table mixes commands that work with ones that are refused;
    // the body decides.
    doc->ExecCommand(c.command, c.value);
    EXPECT_EQ(BodyOf(*doc), c.body) << c.command;
  }
}

TEST(HtmlDocumentTest, CommandStatesValuesAndToggles) {
  auto doc = ParseOrFail("<body><p>a <b>bold <font face=Arial size=3>word</font></b> z</p></body>");
  HtmlElementPtr p = doc->All()->Tags(L"P")->Item(0);
  ASSERT_EQ(doc->SelectText(*p, L"word"), HtmlResult::Ok);
  // The state comes from the ancestors: the word sits in a FONT, and the B is one level further
  // out.
  EXPECT_TRUE(doc->QueryCommandState(L"bold"));
  EXPECT_FALSE(doc->QueryCommandState(L"italic"));
  std::wstring value;
  ASSERT_TRUE(doc->QueryCommandValue(L"fontName", value));
  EXPECT_EQ(value, L"Arial");
  ASSERT_TRUE(doc->QueryCommandValue(L"formatBlock", value));
  EXPECT_EQ(value, L"p");
  // Nothing has been edited yet, and making a selection does not count as a step to undo.
  EXPECT_FALSE(doc->QueryCommandEnabled(L"undo"));
  // Bold inside bold takes the bold away.
  ASSERT_TRUE(doc->ExecCommand(L"bold"));
  // The whole B element goes, so the unselected text "bold " loses its weight along with the
  // selected word.
  EXPECT_EQ(BodyOf(*doc), L"<p>a bold <font face=\"Arial\" size=\"3\">word</font> z</p>");
  // A font command on exactly a FONT element changes that element.
  ASSERT_EQ(doc->SelectText(*p, L"word"), HtmlResult::Ok);
  // The size changes from 3 to 6 in place and the face stays. No second FONT is nested inside the
  // first.
  ASSERT_TRUE(doc->ExecCommand(L"fontSize", L"6"));
  EXPECT_EQ(BodyOf(*doc), L"<p>a bold <font face=\"Arial\" size=\"6\">word</font> z</p>");
  // Undo goes back step by step, redo forward again.
  ASSERT_TRUE(doc->ExecCommand(L"undo"));
  EXPECT_EQ(BodyOf(*doc), L"<p>a bold <font face=\"Arial\" size=\"3\">word</font> z</p>");
  ASSERT_TRUE(doc->ExecCommand(L"undo"));
  EXPECT_EQ(BodyOf(*doc), L"<p>a <b>bold <font face=\"Arial\" size=\"3\">word</font></b> z</p>");
  // Two edits were made and two undone, so a third undo has nothing to go back to and returns
  // false.
  EXPECT_FALSE(doc->ExecCommand(L"undo"));
  ASSERT_TRUE(doc->ExecCommand(L"redo"));
  EXPECT_EQ(BodyOf(*doc), L"<p>a bold <font face=\"Arial\" size=\"3\">word</font> z</p>");
  // A list item toggles back to a paragraph.
  auto list = ParseOrFail("<body><p>item</p></body>");
  // A caret is enough for the list commands, since they work on the block around it and need no
  // selected text.
  list->SetCaret(*list->All()->Tags(L"P")->Item(0), false);
  ASSERT_TRUE(list->ExecCommand(L"insertOrderedList"));
  EXPECT_EQ(BodyOf(*list), L"<ol><li>item</li></ol>");
  ASSERT_TRUE(list->ExecCommand(L"insertOrderedList"));
  EXPECT_EQ(BodyOf(*list), L"<p>item</p>");
}

TEST(HtmlDocumentTest, RangesAtTheCaretAndControlSelections) {
  auto doc = ParseOrFail(
      "<body><p>before <span class='OvPlaceholder' placeholderid='X'>text</span> after</p></body>");
  HtmlElementPtr span = doc->All()->Tags(L"SPAN")->Item(0);
  // A caret in the placeholder's text: the range's parent is the placeholder.
  ASSERT_EQ(doc->SetCaret(*span, true), HtmlResult::Ok);
  auto range = doc->CreateRange();
  ASSERT_TRUE(range);
  EXPECT_TRUE(range->ParentElement()->IsSame(*span));
  // A caret reports the type None although CreateRange still gives a range, so the type does not
  // tell whether there is a place to insert at.
  EXPECT_EQ(doc->SelectionType(), HtmlSelectionType::None);
  // Selected text across elements: the partly selected placeholder is taken whole.
  HtmlElementPtr p = doc->All()->Tags(L"P")->Item(0);
  ASSERT_EQ(doc->SelectContents(*p), HtmlResult::Ok);
  EXPECT_EQ(doc->CreateRange()->Text(), L"before text after");
  // Pasting replaces the selection; the caret follows the pasted HTML.
  ASSERT_EQ(doc->SelectText(*p, L"before"), HtmlResult::Ok);
  ASSERT_EQ(doc->CreateRange()->PasteHTML(L"<i>pasted</i>"), HtmlResult::Ok);
  // The second paste takes a new range from the selection. That "!" lands directly after </i>
  // shows that the caret was moved behind the pasted markup and not left before it.
  ASSERT_EQ(doc->CreateRange()->PasteHTML(L"!"), HtmlResult::Ok);
  EXPECT_EQ(BodyOf(*doc),
            L"<p><i>pasted</i>! <span class=\"OvPlaceholder\" placeholderid=\"X\">text</span> after</p>");
  // A control selection has no text range; delete takes the element.
  ASSERT_EQ(doc->SelectControl(*span), HtmlResult::Ok);
  // Code that asks for a range must be ready for an empty one while an element is selected as a
  // control.
  EXPECT_FALSE(doc->CreateRange());
  EXPECT_TRUE(doc->ControlElement()->IsSame(*span));
  ASSERT_TRUE(doc->ExecCommand(L"delete"));
  EXPECT_FALSE(span->IsAttached());
  EXPECT_EQ(BodyOf(*doc), L"<p><i>pasted</i>!  after</p>");
  // A range whose ends left the document does nothing.
  ASSERT_EQ(doc->SelectText(*p, L"after"), HtmlResult::Ok);
  // The range is taken while its paragraph is still in the page. Replacing the paragraph then
  // detaches both ends, and the range must notice this by itself when it is used.
  auto stale = doc->CreateRange();
  p->SetOuterHTML(L"<p>new</p>");
  EXPECT_EQ(stale->PasteHTML(L"x"), HtmlResult::Fail);
  EXPECT_FALSE(stale->ParentElement());
}

TEST(HtmlDocumentTest, HostilePagesAreRefusedOrRepairedWithinBounds) {
  std::string error;
  // Nesting deeper than the parser keeps: refused, not cut off silently.
  std::string deep;
  // 100000 levels are far beyond the parser's 256, while the text, 500000 bytes, is well within
  // the default size bound, so the depth is what refuses the page.
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  EXPECT_FALSE(ParseHtmlDocument(deep, &error));
  EXPECT_NE(error.find("levels"), std::string::npos);
  // Beyond the size and element bounds.
  HtmlLimits small;
  // Each bound is hit alone: the title of 2 MiB exceeds the 1 MiB of text with a single element,
  // and the 2000 B elements exceed the limit of 1000 with 14000 bytes.
  small.maxBytes = 1 << 20;
  small.maxElements = 1000;
  EXPECT_FALSE(ParseHtmlDocument("<p title='" + std::string(2 << 20, 'a') + "'>x</p>", &error, small));
  EXPECT_NE(error.find("larger"), std::string::npos);
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "<b></b>";
  EXPECT_FALSE(ParseHtmlDocument(many, &error, small));
  EXPECT_NE(error.find("elements"), std::string::npos);
  // The parser's work grows with the square of a tag's attributes.
  std::string attributes = "<p";
  // 20000 attributes in one tag count as 20000 squared, 400 million, against a bound of 2^25,
  // about 33.5 million. A single tag reaches the bound at a little under 5800 attributes.
  for (int i = 0; i < 20000; ++i) attributes += " a" + std::to_string(i) + "=x";
  EXPECT_FALSE(ParseHtmlDocument(attributes + ">", &error));
  EXPECT_NE(error.find("attributes"), std::string::npos);
  auto plain = ParseOrFail("<p a=1 b='2 c=3' d=\"x\">x</p>");
  // Fragments are held to the same attribute bound as pages; otherwise an edit could bring in what
  // loading refuses.
  EXPECT_EQ(plain->All()->Tags(L"P")->Item(0)->SetInnerHTML(HtmlWideFromUtf8(attributes + ">")), HtmlResult::Fail);
  // A huge attribute inside the bounds is kept whole.
  auto big = ParseHtmlDocument("<p title='" + std::string(4 << 20, 'a') + "'>x</p>", &error);
  ASSERT_TRUE(big) << error;
  std::wstring title;
  ASSERT_TRUE(big->All()->Tags(L"P")->Item(0)->GetAttribute(L"title", title));
  EXPECT_EQ(title.size(), std::size_t(4) << 20);
  // Broken markup is repaired.
  for (const char* broken : {"<p><b>x</p>", "<table><td>a<tr>b", "</div></div>text<", "<<<>>>&&;#x;", "\0\0\0"}) {
    // The last entry starts with a zero byte, so strlen gives 0 and the length 3 is put in, which
    // passes all three zero bytes to the parser.
    auto doc = ParseHtmlDocument(std::string(broken, std::strlen(broken) ? std::strlen(broken) : 3), &error);
    ASSERT_TRUE(doc) << broken << ": " << error;
    EXPECT_TRUE(doc->Body()) << broken;
    // The repaired page must load again once saved, or a user could save a page that can no longer
    // be opened.
    EXPECT_TRUE(ParseHtmlDocument(doc->Serialize(), &error)) << broken;
  }
  // Edits cannot nest beyond the bound; the document stays as it was.
  HtmlLimits shallow;
  shallow.maxDepth = 20;
  auto doc = ParseHtmlDocument("<body><div id=d>x</div></body>", &error, shallow);
  ASSERT_TRUE(doc);
  std::wstring nested;
  // 30 levels exceed the edit bound of 20 set here but stay far below the parser's 256, so the
  // refusal comes from the check on edits.
  for (int i = 0; i < 30; ++i) nested += L"<div>";
  HtmlElementPtr d = doc->All()->Tags(L"DIV")->Item(0);
  EXPECT_EQ(d->SetInnerHTML(nested), HtmlResult::Fail);
  EXPECT_EQ(d->InsertAdjacentHTML(L"beforeEnd", nested), HtmlResult::Fail);
  // Both refused edits leave no partial result: the DIV still holds its old text and nothing was
  // added after it.
  EXPECT_EQ(BodyOf(*doc), L"<div id=\"d\">x</div>");
}
