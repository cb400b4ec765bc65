// Find in the headless document, and the view's own style sheet, which
// never enters the page.
#include <gtest/gtest.h>

#include <string>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/window/headless/Driver.h"

namespace {

std::string SelectedText(HtmlDocument& doc) {
  auto range = doc.CreateRange();
  return range ? HtmlUtf8FromWide(range->Text()) : std::string("<none>");
}

TEST(HtmlFindTest, MatchesAreSteppedThroughByCaseWordsAndDirection) {
  auto doc = ParseHtmlDocument("<html><body><p>Cat, <b>cat</b> concat CAT</p><p>cat.</p></body></html>");
  ASSERT_TRUE(doc);
  struct Case {
    bool matchCase, wholeWord, forward;
    int matches;
  } cases[] = {{false, false, true, 5}, {true, false, true, 3}, {false, true, true, 4}, {true, true, false, 2}};
  for (const Case& c : cases) {
    // Each search goes on from the match the last one selected, so every case has to start without
    // a selection.
    doc->ClearSelection();
    int found = 0;
    // The cap ends a search that wraps round for ever; the count of 10 then fails the check below.
    while (found < 10 && doc->FindText(L"cat", c.matchCase, c.wholeWord, c.forward)) {
      ++found;
      const std::string text = SelectedText(*doc);
      EXPECT_TRUE(c.matchCase ? text == "cat" : (text == "cat" || text == "Cat" || text == "CAT")) << text;
    }
    EXPECT_EQ(found, c.matches) << c.matchCase << c.wholeWord << c.forward;
  }
  // A selection between nodes (a caret at the end of the bold element)
  // starts at the text after it.
  doc->SetCaret(*doc->All()->Tags(L"B")->Item(0), true);
  // The next match is the one in "concat", whose text lies directly in the paragraph.
  ASSERT_TRUE(doc->FindText(L"cat", false, false, true));
  EXPECT_EQ(HtmlUtf8FromWide(doc->CreateRange()->ParentElement()->TagName()), "P");
  EXPECT_FALSE(doc->FindText(L"", false, false, true));
  EXPECT_FALSE(doc->FindText(L"dog", false, false, true));
}

TEST(HtmlFindTest, TheViewsOwnStyleSheetStaysOutOfThePage) {
  ui::test::Driver driver(false);
  HtmlView view;
  view.SetUserStyleSheet("p { color: red }");
  ASSERT_TRUE(view.LoadHTML("<html><head></head><body><p>x</p></body></html>"));
  EXPECT_EQ(view.GetUserStyleSheet(), "p { color: red }");
  ASSERT_NE(view.GetHtmlDocument(), nullptr);
  EXPECT_EQ(view.GetHtmlDocument()->Serialize().find("color: red"), std::string::npos);
  std::wstring css;
  EXPECT_FALSE(view.GetHtmlDocument()->GetStyleSheetText(css));
}

}  // namespace
