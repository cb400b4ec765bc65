#pragma once
// The browser's document object model as the report generator, the report
// editor and the HTML views use it: a document with its live element
// collections, elements with tag, attributes and inner and outer HTML,
// insertion next to an element, a selection with text ranges, the editing
// commands and the first style sheet's text. Two backends implement it: a
// libxml2 document for everything without a screen (LibxmlHtmlDocument.h)
// and the on-screen engine of the toolkit layer.
//
// Document text is wide (one wchar_t per code point); results follow the
// engine's codes: 0 done, 1 nothing done, negative failed.
#include <memory>
#include <string>
#include <vector>

namespace HtmlResult {
constexpr long Ok = 0;
constexpr long False = 1;
constexpr long Fail = -2147467259L;        // 0x80004005
constexpr long InvalidArg = -2147024809L;  // 0x80070057
}  // namespace HtmlResult

class HtmlElement;
using HtmlElementPtr = std::shared_ptr<HtmlElement>;

class HtmlElement {
public:
  virtual ~HtmlElement();
  // False once the element left its document (its outer HTML was replaced,
  // it was removed, or the document was reloaded); every other member then
  // fails or gives empty results.
  virtual bool IsAttached() const = 0;
  // Upper case, as the engine reports it ("SPAN").
  virtual std::wstring TagName() const = 0;
  // Attribute names are compared without regard to letter case. False when
  // the attribute is absent.
  virtual bool GetAttribute(const std::wstring& name, std::wstring& value) const = 0;
  virtual long SetAttribute(const std::wstring& name, const std::wstring& value) = 0;
  virtual bool RemoveAttribute(const std::wstring& name) = 0;
  std::wstring ClassName() const;
  long SetClassName(const std::wstring& name) { return SetAttribute(L"class", name); }
  virtual std::wstring InnerHTML() const = 0;
  virtual long SetInnerHTML(const std::wstring& html) = 0;
  // The same fill from UTF-8, read as HtmlWideFromUtf8 reads it: a long
  // section is not widened to four bytes a character and narrowed back.
  virtual long SetInnerHTMLUtf8(const std::string& html);
  virtual std::wstring OuterHTML() const = 0;
  // Replaces the element by the parsed HTML; this element is detached after.
  virtual long SetOuterHTML(const std::wstring& html) = 0;
  virtual std::wstring InnerText() const = 0;
  // Null for the document element and for a detached element.
  virtual HtmlElementPtr ParentElement() const = 0;
  // where: "beforeBegin", "afterBegin", "beforeEnd" or "afterEnd" (any case).
  virtual long InsertAdjacentHTML(const std::wstring& where, const std::wstring& html) = 0;
  // Takes the element with its contents out of the document.
  virtual long Remove() = 0;
  virtual std::vector<HtmlElementPtr> Children() const = 0;
  // Two handles of one element.
  virtual bool IsSame(const HtmlElement& other) const = 0;
};

// A live collection: its length and items follow the document's changes.
class HtmlElementCollection {
public:
  virtual ~HtmlElementCollection();
  virtual long Length() const = 0;
  // Null outside 0..Length()-1.
  virtual HtmlElementPtr Item(long index) const = 0;
  // The elements of this collection with that tag name (any case), live too.
  virtual std::shared_ptr<HtmlElementCollection> Tags(const std::wstring& tag) const = 0;
};

enum class HtmlSelectionType { None, Text, Control };

// A stretch of the document: from the caret (empty) to a selected text.
class HtmlTextRange {
public:
  virtual ~HtmlTextRange();
  // The innermost element that holds the whole range; null when the range's
  // ends left the document.
  virtual HtmlElementPtr ParentElement() const = 0;
  // Replaces the range's contents by the HTML; the caret follows it.
  virtual long PasteHTML(const std::wstring& html) = 0;
  virtual std::wstring HtmlText() const = 0;
  virtual std::wstring Text() const = 0;
  // Makes this range the document's selection.
  virtual long Select() = 0;
};

class HtmlDocument {
public:
  virtual ~HtmlDocument();

  virtual std::shared_ptr<HtmlElementCollection> All() = 0;
  virtual std::shared_ptr<HtmlElementCollection> Images() = 0;
  virtual HtmlElementPtr Body() = 0;
  virtual HtmlElementPtr DocumentElement() = 0;
  // "loading" or "complete".
  virtual std::wstring ReadyState() const = 0;
  virtual std::wstring Title() const = 0;

  // The selection. The screen backend follows the user; callers and tests
  // place it with the Select... members.
  virtual HtmlSelectionType SelectionType() const = 0;
  // The selection as a text range; null for a control selection.
  virtual std::shared_ptr<HtmlTextRange> CreateRange() = 0;
  // The selected element of a control selection, else null.
  virtual HtmlElementPtr ControlElement() = 0;
  virtual long SetCaret(const HtmlElement& element, bool atEnd) = 0;
  virtual long SelectContents(const HtmlElement& element) = 0;
  // Selects the first occurrence of text inside one text of the element.
  virtual long SelectText(const HtmlElement& element, const std::wstring& text) = 0;
  virtual long SelectControl(const HtmlElement& element) = 0;
  // Find: selects the next occurrence of text after the selection (going
  // backwards: the one before it; without a selection in a text, from the
  // page's start or end), inside one text. False when there is none.
  virtual bool FindText(const std::wstring& text, bool matchCase, bool wholeWord, bool forward);

  virtual void ClearSelection() = 0;

  // Editing commands by their standard names ("bold", "italic",
  // "underline", "strikeThrough", "foreColor", "fontName", "fontSize",
  // "createLink", "unlink", "formatBlock", "insertOrderedList",
  // "insertUnorderedList", "insertHTML", "insertHorizontalRule", "delete",
  // "selectAll", "undo", "redo", and the clipboard's "copy", "cut" and
  // "paste" of text); the value is the command's argument.
  virtual bool ExecCommand(const std::wstring& command, const std::wstring& value = std::wstring()) = 0;
  virtual bool QueryCommandSupported(const std::wstring& command) const = 0;
  virtual bool QueryCommandEnabled(const std::wstring& command) = 0;
  // Latched state of a toggle (bold inside a B element, ...).
  virtual bool QueryCommandState(const std::wstring& command) = 0;
  virtual bool QueryCommandValue(const std::wstring& command, std::wstring& value) = 0;
  // Editing mode: the screen backend lets the user type; here it is a flag.
  virtual bool DesignMode() const = 0;
  virtual void SetDesignMode(bool on) = 0;

  // The CSS text of the first style sheet (a STYLE element); false when the
  // document has none.
  virtual bool GetStyleSheetText(std::wstring& css) = 0;
  // Sets it, creating the style sheet first at the start of the head when
  // there is none.
  virtual long SetStyleSheetText(const std::wstring& css) = 0;

  // The outer HTML of the document element.
  virtual std::wstring DocumentHTML() = 0;
  // The same as UTF-8 (HtmlUtf8FromWide of it), for a page written out whole.
  virtual std::string DocumentHTMLUtf8();
  // The whole page as UTF-8 bytes (document type, then the document element).
  virtual std::string Serialize() = 0;

  // A number that grows with every change of the document's tree (not with
  // the selection): lets a backend that shows the document elsewhere see
  // that it must show it again. 0 where a backend does not count.
  virtual unsigned long ChangeCount() const { return 0; }
};

// UTF-8 and the document's wide text. Bytes that are no UTF-8 and code
// points that are none become U+FFFD.
std::wstring HtmlWideFromUtf8(const std::string& utf8);
std::string HtmlUtf8FromWide(const std::wstring& wide);
// HtmlUtf8FromWide(HtmlWideFromUtf8(utf8)) without the wide text between.
std::string HtmlCleanUtf8(const std::string& utf8);
