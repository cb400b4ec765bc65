/*
 * Checks the HTML colouring as a plain function from text to one style per character, then the
 * edit control inside a view. The second test is one running sequence in which each step depends
 * on the text, undo history and modified state left by the step before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/SyntaxEdit.h"
#include "platform/window/headless/Driver.h"

namespace {

class SourceView : public CXTPSyntaxEditView {
public:
  // Holds one entry per notification, so repeated or missing calls show up as well as wrong
  // values.
  std::vector<BOOL> changes;

protected:
  void OnSetDocModified(BOOL modified) override { changes.push_back(modified); }
};

TEST(SyntaxEditTest, HtmlStylesPerCharacter) {
  const std::string text = "<p class=\"a\" n=3>x &amp; y<!-- c --><br/></p>";
  const std::vector<unsigned char> s = OvHtmlStyles(text);
  // Looks up the style at the first occurrence of the part, moved on by the offset. The part must
  // occur in the text, as a failed find is not checked.
  auto at = [&](const std::string& part, size_t offset = 0) { return s[text.find(part) + offset]; };
  EXPECT_EQ(at("<p"), xtpHtmlTag);
  EXPECT_EQ(at("p "), xtpHtmlTag);
  EXPECT_EQ(at("class"), xtpHtmlAttribute);
  EXPECT_EQ(at("="), xtpHtmlOther);
  EXPECT_EQ(at(" class"), xtpHtmlOther);
  EXPECT_EQ(at(" n="), xtpHtmlOther);
  EXPECT_EQ(at("\"a\""), xtpHtmlDoubleString);
  EXPECT_EQ(at("3>"), xtpHtmlNumber);
  EXPECT_EQ(at(">x"), xtpHtmlTag);
  EXPECT_EQ(at("x "), xtpHtmlDefault);
  EXPECT_EQ(at("&amp;", 4), xtpHtmlEntity);
  EXPECT_EQ(at("<!--", 5), xtpHtmlComment);
  EXPECT_EQ(at("/>"), xtpHtmlTagEnd);
  EXPECT_EQ(at("</p", 1), xtpHtmlTag);
  // An unterminated string or comment runs to the end without a fault.
  EXPECT_EQ(OvHtmlStyles("<a href=\"x").back(), xtpHtmlDoubleString);
  EXPECT_EQ(OvHtmlStyles("<!-- open").back(), xtpHtmlComment);
}

TEST(SyntaxEditTest, EditsUndoFindAndModifiedNotifications) {
  ui::test::Driver driver;
  CWnd frame;
  frame.CreateEx(0, "Frame", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
  SourceView view;
  view.CreateEx(0, "View", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 0xE900 + 1);
  CXTPSyntaxEditCtrl& edit = view.GetEditCtrl();
  ASSERT_NE(edit.GetSafeHwnd(), nullptr);
  // Setting the whole text counts as loading: it neither marks the control modified nor notifies
  // the view.
  view.SetText("<html><body>Hello</body></html>");
  EXPECT_FALSE(edit.IsModified());
  EXPECT_TRUE(view.changes.empty());
  edit.SetFileExt(".htm");
  EXPECT_EQ(edit.GetStyles()[0], xtpHtmlTag);
  edit.SetFileExt(".txt");
  EXPECT_EQ(edit.GetStyles()[0], xtpHtmlDefault);

  const int at = edit.Find("hello", 0, FALSE);
  // "<html>" and "<body>" take 6 characters each, so the word starts at 12. It is found despite
  // its capital because the last argument turns case matching off.
  EXPECT_EQ(at, 12);
  EXPECT_EQ(edit.Find("hello", 0, TRUE), -1);
  edit.ReplaceText(at, 5, "World");
  edit.InsertText(9999, "!");  // clamped to the end
  EXPECT_EQ(edit.GetText(), CString("<html><body>World</body></html>!"));
  EXPECT_TRUE(edit.IsModified());
  EXPECT_EQ(view.changes, std::vector<BOOL>{TRUE});  // told once
  EXPECT_TRUE(edit.Undo());
  EXPECT_TRUE(edit.Undo());
  // The replacement and the insertion are one undo step each, so a third undo finds nothing.
  EXPECT_FALSE(edit.Undo());
  EXPECT_EQ(edit.GetText(), CString("<html><body>Hello</body></html>"));
  EXPECT_FALSE(edit.IsModified());
  // FALSE comes once, when the undo returns to the unmodified text.
  EXPECT_EQ(view.changes, (std::vector<BOOL>{TRUE, FALSE}));
  EXPECT_TRUE(edit.Redo());
  EXPECT_TRUE(edit.IsModified());
  // The redo restores only the replacement, leaving 31 characters. Searching backwards from the
  // end finds the "<" of the 7-character "</html>", at 31 - 7 = 24.
  EXPECT_EQ(edit.Find("<", 31, TRUE, FALSE), 24);
}

}  // namespace
