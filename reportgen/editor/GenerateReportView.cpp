/*
 * Runs the report editor: it loads a page or template, fills its placeholders through m_helper,
 * takes insertions and formatting at the caret, and saves the result. OnDocumentComplete finishes
 * a load by completing the style sheet, appending queued documents, inserting queued placeholders
 * and then updating the contents. Requests that come before that wait in m_documentsToAppend and
 * m_pending. Commands pass through OnReportCommand, which runs them and uses the document's change
 * count to recognise an edit, while QueryReportCommand supplies the state shown for the same ids.
 * m_helper may be null, so it is tested before it is called.
 */
#include "reportgen/editor/GenerateReportView.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/win/HtmlResources.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Shell.h"
#include "platform/html/HtmlAddress.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/ColorDialog.h"
#include "platform/window/FindTextDialog.h"
#include "platform/window/FontDialog.h"
#include "platform/window/HyperlinkDialog.h"
#include "platform/window/ImageDialog.h"
#include "platform/window/PrintDialog.h"
#include "platform/window/BarControls.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ControlBars.h"
#include "platform/window/SystemServices.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/HtmlHelpers.h"
#include "reportgen/PlaceholderUtilities.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/TextFile.h"
#include "reportgen/editor/GenerateReportSourceView.h"
#include "reportgen/editor/StylesAndFormatting.h"
#include "reportgen/editor/ReportDesktop.h"
#include "utilities/crypto/MD5.h"
#include "utilities/usercomm/UserComm.h"

namespace {

const char kPlaceholderStyle[] =
    "SPAN.OvPlaceholder { background-color: RGB(220, 220, 240); border: solid; border-color: Gray; "
    "border-width: 1px }\n"
    "SPAN.OvUpdatedPlaceholder IMG { cursor: hand }\n"
    "SPAN.OvComment { font-style: italic; color: Gray }\n";
// The size leaves out the literal's terminating null, so that only the text itself is counted.
const OvHtmlResource kViewResources[] = {{29227, kPlaceholderStyle, sizeof kPlaceholderStyle - 1}};
const OvHtmlResourceRegistrar kViewResourcesRegistrar(kViewResources, 1);

// The view's own style sheet on screen: placeholders and comments are one
// piece each, read-only and selected whole, so that typing cannot break the
// element the next update replaces. It is never part of the saved page.
const char kAtomicPlaceholderStyle[] =
    "span.OvPlaceholder, span.OvUpdatedPlaceholder, span.OvComment { -webkit-user-modify: read-only !important; "
    "-webkit-user-select: all !important; user-select: all !important; }\n";

// While the tags are shown, every element of the page's body carries its
// opening and closing tag as a small label, as the editor's show-tags mode
// marks them; at user level, so neither the page's tree nor a saved copy
// ever holds a label. Table rows and sections get none: a label there
// would be laid out as a cell of its own and move the columns. Pictures
// and other elements that hold no text of their own get a dashed outline.
std::string TagMarkStyle() {
  // A tag added here gets both labels and the shared look without further code. The body itself
  // gets no label, because each selector asks for an element inside it.
  static const char* const kTags[] = {"p",      "div",  "span",   "h1",   "h2",     "h3",    "h4",  "h5",
                                      "h6",     "td",   "th",     "ul",   "ol",     "li",    "a",   "b",
                                      "i",      "u",    "strong", "em",   "font",   "pre",   "blockquote",
                                      "center", "sup",  "sub",    "address", "dl", "dt",   "dd",  "small",
                                      "big",    "s",    "strike", "caption", "code", "label", "nobr"};
  // selectors collects one list for the look that all labels share, css the separate rules that
  // hold each tag's own text. The tag b, for example, adds body b::before and body b::after to the
  // list and two content rules to css.
  std::string selectors, css;
  for (const char* tag : kTags) {
    if (!selectors.empty()) selectors += ", ";
    selectors += std::string("body ") + tag + "::before, body " + tag + "::after";
    css += std::string("body ") + tag + "::before { content: \"<" + tag + ">\" !important; }\n";
    css += std::string("body ") + tag + "::after { content: \"</" + tag + ">\" !important; }\n";
  }
  return selectors +
         " { font: normal normal 8px monospace !important; color: #404040 !important; background: #ffffd8 "
         "!important; border: 1px solid #a0a0a0 !important; padding: 0 1px !important; margin: 0 1px !important; "
         "text-decoration: none !important; vertical-align: baseline !important; }\n" +
         css + "body img, body hr, body table { outline: 1px dashed #a0a0a0 !important; }\n";
}

const char kNotInserted[] = "The item could not be inserted at this location.";

// What the view is busy with, in the message bar of the frame that holds
// it while the work runs; however the work ends, the bar shows again what
// it showed before (a note left for the user, such as a refitted model's
// new name, or the work round this one), or the idle text when it showed
// nothing.
class BusyMessage {
public:
  BusyMessage(CWnd* view, const char* text) {
    // The walk goes on to the top instead of stopping at the first hit, so with nested frames the
    // outermost one shows the message. Without a view window or a frame, m_frame stays null and
    // Show and Shown do nothing.
    for (CWnd* w = view != nullptr && view->GetSafeHwnd() ? view->GetParent() : nullptr; w != nullptr; w = w->GetParent())
      if (auto* frame = dynamic_cast<CFrameWnd*>(w)) m_frame = frame;
    // Read before the busy text goes up. The other way round, the destructor would put the busy
    // text back.
    m_before = Shown();
    Show(text);
  }
  ~BusyMessage() {
    CString idle = m_before;
    if (idle.IsEmpty() && !idle.LoadString(kIdleMessage)) idle = "Ready";
    Show(idle);
  }
  // A copy would restore the old text a second time when it is destroyed, possibly while the work
  // still runs.
  BusyMessage(const BusyMessage&) = delete;
  BusyMessage& operator=(const BusyMessage&) = delete;

private:
  static constexpr UINT kIdleMessage = 57345;
  void Show(const char* text) {
    // Only the window handle is tested, so the frame object itself must outlive this one.
    if (m_frame == nullptr || m_frame->GetSafeHwnd() == nullptr) return;
    m_frame->SetMessageText(text);
    // The pane now, not at the next idle turn: the work holds the loop.
    if (auto* bar = dynamic_cast<CStatusBar*>(m_frame->GetDlgItem(AFX_IDW_STATUS_BAR)); bar != nullptr && bar->GetCount() > 0)
      bar->SetPaneText(0, text);
  }
  CString Shown() const {
    if (m_frame == nullptr || m_frame->GetSafeHwnd() == nullptr) return CString();
    if (auto* bar = dynamic_cast<CStatusBar*>(m_frame->GetDlgItem(AFX_IDW_STATUS_BAR)); bar != nullptr && bar->GetCount() > 0)
      return bar->GetPaneText(0);
    return m_frame->GetMessageText();
  }
  CFrameWnd* m_frame = nullptr;
  CString m_before;
};

std::wstring Wide(const CString& text) { return HtmlWideFromUtf8(text.GetString()); }
CString Narrow(const std::wstring& text) { return CString(HtmlUtf8FromWide(text).c_str()); }

std::string Lower(std::string text) {
  // The cast matters for bytes above 127, as in UTF-8 text: std::tolower is undefined for negative
  // values other than EOF.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Shows the wait cursor for as long as it lives, whatever way the scope is left.
struct WaitCursor {
  WaitCursor() {
    if (UserComm* comm = UserComm::GetUserComm()) comm->HourGlassOn();
  }
  ~WaitCursor() {
    if (UserComm* comm = UserComm::GetUserComm()) comm->HourGlassOff();
  }
};

// Addresses the hidden browser loads; anything else given to
// AppendDocument is HTML text.
bool LooksLikeAddress(const std::string& text) {
  // An opening angle bracket anywhere settles the text as HTML, even when it begins like an
  // address.
  if (text.empty() || text.find('<') != std::string::npos) return false;
  // Seven characters are enough for the longest prefix, about:, which has six. A long text is
  // therefore not lowered as a whole.
  const std::string lower = Lower(text.substr(0, 7));
  return lower.rfind("about:", 0) == 0 || lower.rfind("res:", 0) == 0 || lower.rfind("file:", 0) == 0 ||
         text[0] == '/';
}

// The rules of a CSS text, counted by their closing braces outside comments.
int CountRules(const std::wstring& css) {
  int rules = 0;
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css.compare(i, 2, L"/*") == 0) {
      const std::size_t end = css.find(L"*/", i + 2);
      // An unclosed comment takes up the rest of the sheet, so nothing after it counts.
      if (end == std::wstring::npos) break;
      // end is the position of the star and end + 1 that of the slash; the loop's own increment
      // then steps past the comment.
      i = end + 1;
    } else if (css[i] == L'}') {
      // Nested blocks count as well: a media block round a single rule has two closing braces and
      // gives 2. FixStylesheet needs only a rough measure of how much styling a page has.
      ++rules;
    }
  }
  return rules;
}

struct BlockFormat {
  const char* name;
  const char* tag;
};
// The position in this table is the command's offset from FirstBlockFormat, and BlockFormatNames
// keeps the same order. Offset 0 is Normal and offset 3 is Heading 1, so reordering the rows
// changes what the block format commands do.
const BlockFormat kBlockFormats[] = {
    {"Normal", "p"},         {"Formatted", "pre"},   {"Address", "address"},
    {"Heading 1", "h1"},     {"Heading 2", "h2"},     {"Heading 3", "h3"},
    {"Heading 4", "h4"},     {"Heading 5", "h5"},     {"Heading 6", "h6"},
};

// "#rrggbb" (or a decimal colour value) as a colour reference.
bool ParseColour(const std::wstring& text, COLORREF& colour) {
  const std::string t = HtmlUtf8FromWide(text);
  if (t.size() == 7 && t[0] == '#') {
    char* end = nullptr;
    const unsigned long v = std::strtoul(t.c_str() + 1, &end, 16);
    // A character that is not a hexadecimal digit stops the parse early. colour then keeps the
    // caller's value, which serves as the default.
    if (*end) return false;
    // The text has red first, while RGB puts red in the lowest byte, so the parts are taken out
    // one by one. For #1a2b3c they are 26, 43 and 60.
    colour = RGB((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    return true;
  }
  return false;
}

std::wstring ColourText(COLORREF colour) {
  // The hash, six digits and the terminating null fill the eight bytes exactly. RGB(26, 43, 60)
  // becomes #1a2b3c, the form ParseColour reads.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return HtmlWideFromUtf8(text);
}

// Plain text as HTML: markup characters escaped, line feeds as paragraph breaks.
std::wstring PlainTextAsHtml(const std::string& text) {
  std::string out;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type end = text.find('\n', start);
    out += HtmlHelpers::AttributeText(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    // Only the breaks between lines are written, not a paragraph round the whole. Two lines give
    // one break, and a text without a line feed gives none, so a single word can go into the
    // middle of a sentence.
    out += "</P><P>";
    start = end + 1;
  }
  return HtmlWideFromUtf8(out);
}

// A local path as the address a page writes for it; anything else as typed.
std::string ReportPictureAddress(const std::string& source) {
  if (!source.empty() && source[0] == '/') return "file://" + HtmlPercentEncodePath(source);
  return source;
}

// The point sizes of the seven HTML font sizes.
const int kHtmlSizePoints[7] = {8, 10, 12, 14, 18, 24, 36};

// Picks the nearest of the seven sizes and returns it counted from 1. The comparison is strict, so
// a tie goes to the smaller size: 16 points lies 2 away from both 14 and 18 and gives 4, the size
// of 14 points.
int HtmlSizeOfPoints(int points) {
  int best = 0;
  for (int i = 1; i < 7; ++i)
    if (std::abs(kHtmlSizePoints[i] - points) < std::abs(kHtmlSizePoints[best] - points)) best = i;
  return best + 1;
}

// Fills the one string field of a wide format text.
std::wstring ApplyFormat(const wchar_t* format, const std::wstring& html) {
  std::wstring f = format;
  for (const wchar_t* field : {L"%ls", L"%s"}) {
    const std::size_t at = f.find(field);
    // Only the first field found is filled, and the text put in is not searched again, so a
    // percent sign in the HTML does no harm. A format without a field comes back unchanged,
    // without the HTML.
    if (at != std::wstring::npos) return f.replace(at, std::wcslen(field), html);
  }
  return f;
}

}  // namespace

ReportTabActivation::~ReportTabActivation() = default;

GenerateReportView::GenerateReportView() : m_textColor(GetSysColor(COLOR_BTNTEXT)) {
  // A user style sheet is kept apart from the page, so the rules act on screen without being
  // saved. OnShowTags sets this sheet again with or without the labels.
  SetUserStyleSheet(kAtomicPlaceholderStyle);
}

GenerateReportView::~GenerateReportView() {
  // Temporary copies stay until the view goes, because the browser that shows one may read it long
  // after the command has returned. Files that have already disappeared are passed over, and a
  // failed removal is reported without stopping the loop.
  for (const CString& path : m_tempFiles) {
    if (path.IsEmpty() || !ReportPaths::FileExists(path)) continue;
    if (std::remove(path.GetString()) != 0) ReportPaths::ReportMessageBox(std::strerror(errno), MB_OK);
  }
}

const char* GenerateReportView::PlaceholderStyle() { return kPlaceholderStyle; }
const char* GenerateReportView::AtomicPlaceholderStyle() { return kAtomicPlaceholderStyle; }

std::wstring GenerateReportView::FormatSentence(const char* format, int n) {
  // The format must take exactly one int. A sentence longer than 255 bytes is cut off, since
  // snprintf keeps within the buffer and ends it with a null.
  char text[256];
  std::snprintf(text, sizeof text, format, n);
  return HtmlWideFromUtf8(text);
}

// Insertions made before this holds are queued by InsertPlaceholder. The busy and ready state
// tests are the ones OnDocumentComplete makes before it empties that queue.
bool GenerateReportView::IsComplete() const { return GetHtmlDocument() && !GetBusy() && GetReadyState() == 4; }

void GenerateReportView::Open(const char* document, bool autoUpdate) {
  m_autoUpdate = autoUpdate;
  std::string text = document ? document : "";
  // The text may be a resource number, -1 for the helper's default template, or an address. An
  // address without a leading number parses as 0 and falls through to Navigate; null is treated as
  // empty and opens a blank page.
  long n = std::strtol(text.c_str(), nullptr, 10);
  if (n == -1) {
    // Without a helper there is no default template: a blank page.
    text = m_helper ? m_helper->GetDefaultTemplate().GetString() : "about:blank";
    // The default template may itself be a number or an address, so it is parsed again. A second
    // -1 ends as a blank page in the test below rather than asking the helper once more.
    n = std::strtol(text.c_str(), nullptr, 10);
  }
  if (n > 0) {
    CHtmlView::LoadFromResource(static_cast<UINT>(n));
    return;
  }
  if (text.empty() || n < 0) text = "about:blank";
  HtmlView::Navigate(CString(text.c_str()));
}

void GenerateReportView::Open(const std::vector<CString>& documents, bool autoUpdate) {
  m_autoUpdate = autoUpdate;
  // A single document becomes the page itself and keeps its own address. Several are appended in
  // order to a blank page, and an empty list just leaves the blank page.
  if (documents.size() == 1) {
    Open(documents.front().GetString(), autoUpdate);
    return;
  }
  // Set before Navigate, because OnDocumentComplete takes the list when the blank page has loaded.
  m_documentsToAppend = documents;
  HtmlView::Navigate(CString("about:blank"));
}

bool GenerateReportView::AppendDocument(const char* document) {
  WaitCursor wait;
  HtmlDocument* view = GetHtmlDocument();
  // What comes back decides the way in: text that is not an address is appended straight to the
  // body, while an address is first loaded in a hidden browser and its body copied over.
  const CString url = GenerateReportUtilities::MakeDocumentURL(document);
  if (!LooksLikeAddress(url.GetString())) {
    HtmlElementPtr body = view ? view->Body() : nullptr;
    if (!body) return false;
    return body->InsertAdjacentHTML(L"beforeEnd", Wide(url)) == HtmlResult::Ok;
  }
  std::unique_ptr<ReportBrowser> browser = GenerateReportUtilities::GetBrowser();
  BusyMessage busy(this, "Please wait while the report is being updated... press ESC to abort.");
  // A load that fails or is broken off returns false before the view has been touched.
  // OnDocumentComplete then skips the remaining documents and the update.
  if (!browser->Navigate(url) || !GenerateReportUtilities::WaitWhileLoadingDocument(browser.get())) return false;
  HtmlDocument* loaded = browser->Document();
  if (!loaded || !view) return false;
  // Must come before InnerHTML is read: a relative picture address means something only beside the
  // page it came from, and the view's page has another address.
  GenerateReportUtilities::ResolveImageSources(loaded, browser->LocationURL());
  std::wstring css, own;
  // The styles are optional. If either sheet cannot be read or the loaded one is empty, the body
  // is still appended, without them.
  if (HtmlHelpers::GetStyleSheetText(loaded, css) == HtmlResult::Ok && !css.empty() && view->GetStyleSheetText(own)) {
    HtmlHelpers::MergeStyleSheetText(Narrow(css), own);
    view->SetStyleSheetText(own);
  }
  HtmlElementPtr from = loaded->Body();
  HtmlElementPtr to = view->Body();
  if (!from || !to) return false;
  return to->InsertAdjacentHTML(L"beforeEnd", from->InnerHTML()) == HtmlResult::Ok;
}

void GenerateReportView::ScrollToBottomOfDocument() {
  // The engine on screen scrolls to the caret: it goes to the end of the body.
  HtmlDocument* document = GetHtmlDocument();
  // An empty document has no place for a caret.
  if (!document || document->All()->Length() == 0) return;
  if (HtmlElementPtr body = document->Body()) document->SetCaret(*body, true);
}

long GenerateReportView::FixStylesheet() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return HtmlResult::Fail;
  // Without a helper there are no default styles, and the page is left as it came.
  if (!m_helper) return HtmlResult::Ok;
  const CString defaults = m_helper->GetDefaultStyleSheet();
  std::wstring css;
  if (!document->GetStyleSheetText(css)) {
    const long result = document->SetStyleSheetText(Wide(defaults));
    if (result != HtmlResult::Ok) return result;
    document->GetStyleSheetText(css);
  } else if (CountRules(css) <= 2) {
    HtmlHelpers::MergeStyleSheetText(defaults, css);
    document->SetStyleSheetText(css);
  }
  // Read again, because the steps above may have set a new sheet. The placeholder rules are merged
  // into it whichever branch was taken.
  if (document->GetStyleSheetText(css)) {
    HtmlHelpers::MergeStyleSheetText(CString(kPlaceholderStyle), css);
    document->SetStyleSheetText(css);
  }
  return HtmlResult::Ok;
}

void GenerateReportView::OnNavigateComplete2(LPCTSTR) {
  // The engine is always edited in place; the document itself carries no
  // editing attribute, so that none is saved with the report.
  SetDesignMode(true);
}

void GenerateReportView::OnDocumentComplete(LPCTSTR url) {
  // A completion reported while the view is still busy is passed on without our work, so the
  // queues wait for the one that ends the load.
  if (GetBusy() || GetReadyState() != 4) return CHtmlView::OnDocumentComplete(url);
  SetDesignMode(true);
  // Goes before the appending, since AppendDocument merges styles only into a sheet it can read
  // from the view.
  FixStylesheet();
  bool failed = false;
  std::vector<CString> documents;
  // The list is emptied before the work starts. A further completion during the appending then
  // finds nothing to append twice, and a failure leaves nothing behind for the next load.
  documents.swap(m_documentsToAppend);
  for (const CString& document : documents)
    if (!AppendDocument(document)) {
      failed = true;
      break;
    }
  std::vector<PlaceholderItem> pending;
  // Taken even when appending failed, in which case the items are dropped rather than turning up
  // in the next page.
  pending.swap(m_pending);
  if (!failed)
    for (const PlaceholderItem& item : pending) InsertPlaceholder(item, nullptr);
  if (m_helper) m_helper->OnDocumentComplete();
  if (!failed && m_autoUpdate)
    UpdateContents(false);
  else
    m_skipNextUpdate = false;  // a skip meant for this load must not eat the user's next update
  CHtmlView::OnDocumentComplete(url);
}

void GenerateReportView::OnNavigateError(const CString& url, const CString&, bool& cancel) {
  cancel = true;
  // Both queues belonged to the page that failed. They are cleared before the blank page is
  // opened, or its completion would put them there.
  m_pending.clear();
  m_documentsToAppend.clear();
  // The test keeps a failing blank page from being requested over and over.
  if (url != CString("about:blank")) HtmlView::Navigate(CString("about:blank"));
  ReportPaths::ReportMessageBox("File or page not found.", MB_OK | MB_ICONWARNING);
}

void GenerateReportView::OnInitialUpdate() {
  CHtmlView::OnInitialUpdate();
  // The user types into the page as soon as it is there.
  if (GetSafeHwnd()) SetFocus();
}

void GenerateReportView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  if (!activate || activated != this || deactivated == this || !deactivated) return;
  // Back on the page's tab, the keys go to the page, not to the tab strip.
  if (GetSafeHwnd()) SetFocus();
  auto* source = dynamic_cast<GenerateReportSourceView*>(deactivated);
  // An untouched source tab must not cause a reload, which would rebuild the page for nothing.
  if (!source || !source->IsModified()) return;
  const CString text = source->GetText();
  if (text.IsEmpty()) return;
  // The reload ends in OnDocumentComplete, where an automatic update would refill the placeholders
  // and overwrite what the user typed in the source. UpdateContents uses the flag up on its first
  // call, so only this one update is skipped.
  m_skipNextUpdate = true;
  LoadHTML(text.GetString(), GetLocationURL());
}

// --- insertion at the caret ---

void GenerateReportView::InsertAtEnd(HtmlDocument* document, const std::wstring& html, long& result) {
  HtmlElementPtr body = document->Body();
  // Without a body, result keeps the value the caller gave it.
  if (body) result = body->InsertAdjacentHTML(L"beforeEnd", html);
}

long GenerateReportView::InsertHTMLElement(const wchar_t* html) {
  HtmlDocument* document = GetHtmlDocument();
  if (!document || !html) return HtmlResult::False;
  const std::wstring text = html;
  long result = HtmlResult::Ok;
  const HtmlSelectionType type = document->SelectionType();
  std::shared_ptr<HtmlTextRange> range = document->CreateRange();
  // A selected object needs no range, so a missing one sends only the other selections to the end
  // of the body. Below the Control branch the range is therefore known to be there.
  if (m_appendToEnd || (type != HtmlSelectionType::Control && !range)) {
    InsertAtEnd(document, text, result);
    return result;
  }
  if (type == HtmlSelectionType::Control) {
    HtmlElementPtr element = document->ControlElement();
    if (!element) return HtmlResult::False;
    HtmlElementPtr parent = element->ParentElement();
    // A picture inside a placeholder stands for the whole placeholder. Replacing the picture alone
    // would leave the insertion in contents that the next update throws away.
    if (parent && PlaceholderUtilities::IsPlaceholder(parent.get())) return parent->SetOuterHTML(text);
    return element->SetOuterHTML(text);
  }
  if (type == HtmlSelectionType::Text && !range->Text().empty()) {
    // Pasting nothing removes the selected text and leaves a caret, so the insertion replaces the
    // selection. The parent is looked up only afterwards, because the removal can change which
    // element holds the caret.
    result = range->PasteHTML(L"");
    if (result != HtmlResult::Ok) return result;
  }
  HtmlElementPtr parent = range->ParentElement();
  if (!parent) return HtmlResult::False;
  // A caret anywhere in a placeholder's contents: the insertion goes after
  // the placeholder, whose contents the next update replaces.
  for (HtmlElementPtr up = parent; up; up = up->ParentElement())
    if (PlaceholderUtilities::IsPlaceholder(up.get())) {
      parent = up;
      break;
    }
  const std::string tag = Lower(HtmlUtf8FromWide(parent->TagName()));
  if (tag == "body") return range->PasteHTML(text);
  const bool isPlaceholder = PlaceholderUtilities::IsPlaceholder(parent.get());
  const bool isBlock = HtmlHelpers::IsBlockTag(tag.c_str());
  const bool htmlHasBlock = ReportPaths::ContainsBlockElement(HtmlUtf8FromWide(text).c_str());
  // With the caret in a paragraph, a fragment with block elements goes after that paragraph, as a
  // block inside it would break it up. A fragment without blocks goes on to the cases below.
  if ((isBlock && htmlHasBlock) || isPlaceholder) return parent->InsertAdjacentHTML(L"afterEnd", text);
  // Reached only with a fragment that holds no block. An empty block gives way to it, so no blank
  // line stays behind.
  if (isBlock && HtmlHelpers::IsElementEmpty(parent.get())) return parent->SetOuterHTML(text);
  return range->PasteHTML(text);
}

bool GenerateReportView::InsertPlaceholder(const PlaceholderItem& original, const wchar_t* format) {
  if (!m_helper) return false;
  // The helper's hook may change the item or refuse it, so it gets a copy and the caller's item
  // stays as it was.
  PlaceholderItem item(original);
  if (!m_helper->OnBeforeInsertPlaceholder(item)) return false;
  if (item.GetType() == TextHtml) {
    // The data is the whole insertion: it is not queued nor put in twice.
    if (!IsComplete()) {
      // Queued until the page is there. OnDocumentComplete hands the item to this method again, so
      // the helper's hook sees it a second time.
      m_pending.push_back(item);
      return true;
    }
    return InsertHTMLElement(Wide(item.GetData()).c_str()) == HtmlResult::Ok;
  }
  if (item.GetType() == Template) {
    const std::string data = item.GetData().GetString();
    // A number names a resource held in the program. Data without a leading number parses as 0 and
    // is taken as the path of a file, which must be readable.
    const long number = std::strtol(data.c_str(), nullptr, 10);
    CString text;
    if (number != 0) {
      const void* bytes = nullptr;
      std::size_t size = 0;
      if (OvFindHtmlResource(static_cast<unsigned>(number), bytes, size))
        text = CString(std::string(static_cast<const char*>(bytes), size).c_str());
    } else {
      CTextFileRead file(data.c_str());
      if (!file.Read(text, CString("\r\n"))) return false;
    }
    if (InsertHTMLElement(Wide(utils::html::GetBodyTagContents(text)).c_str()) != HtmlResult::Ok) return false;
  }
  if (!IsComplete()) {
    m_pending.push_back(item);
    return true;
  }
  CString contents = item.GetContents();
  bool updated = true;
  // An item that brings its contents counts as updated. Otherwise the helper supplies what to show
  // for now and the placeholder is marked as not updated, which is how Save knows to ask about it.
  if (contents.IsEmpty()) {
    contents = m_helper->OnResetPlaceholder(item);
    updated = false;
  }
  std::wstring html = PlaceholderUtilities::ToHTML(item, Wide(contents).c_str(), updated);
  if (format) html = ApplyFormat(format, html);
  if (InsertHTMLElement(html.c_str()) != HtmlResult::Ok) {
    ReportPaths::ReportMessageBox(kNotInserted, MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

void GenerateReportView::InsertDocument(const char* document) {
  WaitCursor wait;
  // The loaded document belongs to this browser, which must live until the styles and the body
  // have been read from it.
  std::unique_ptr<ReportBrowser> browser = GenerateReportUtilities::GetBrowser();
  if (!browser->Navigate(GenerateReportUtilities::MakeDocumentURL(document))) return;
  HtmlDocument* loaded = browser->Document();
  if (!loaded || !loaded->Body()) return;
  GenerateReportUtilities::ResolveImageSources(loaded, browser->LocationURL());
  std::wstring css;
  // Read now but merged only after the body has gone in, so a refused insertion leaves the
  // report's styles alone.
  HtmlHelpers::GetStyleSheetText(loaded, css);
  if (InsertHTMLElement(loaded->Body()->InnerHTML().c_str()) != HtmlResult::Ok) {
    ReportPaths::ReportMessageBox(kNotInserted, MB_OK | MB_ICONWARNING);
    return;
  }
  std::wstring own;
  HtmlDocument* view = GetHtmlDocument();
  if (!css.empty() && view && view->GetStyleSheetText(own)) {
    HtmlHelpers::MergeStyleSheetText(Narrow(css), own);
    view->SetStyleSheetText(own);
  }
}

long GenerateReportView::GetActiveElement(std::shared_ptr<HtmlElement>& element) {
  element.reset();
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return HtmlResult::Fail;
  switch (document->SelectionType()) {
    case HtmlSelectionType::Control: {
      HtmlElementPtr selected = document->ControlElement();
      if (!selected) return HtmlResult::False;
      HtmlElementPtr parent = selected->ParentElement();
      // A picture that is the direct child of a placeholder is reported as the placeholder, so the
      // placeholder commands also work when the user has clicked on the picture.
      element = parent && PlaceholderUtilities::IsPlaceholder(parent.get()) ? parent : selected;
      return HtmlResult::Ok;
    }
    default: {
      std::shared_ptr<HtmlTextRange> range = document->CreateRange();
      if (!range) return HtmlResult::False;
      // This may be null although Ok is returned, so callers have to look at the element as well
      // as the result.
      element = range->ParentElement();
      // Inside a placeholder's contents the placeholder is what the user is on.
      for (HtmlElementPtr up = element; up; up = up->ParentElement())
        if (PlaceholderUtilities::IsPlaceholder(up.get())) {
          element = up;
          break;
        }
      return HtmlResult::Ok;
    }
  }
}

void GenerateReportView::UpdateContents(bool onlyNotUpdated) {
  // Tested before everything else and cleared at once: the skip holds for one call, whether or not
  // that call would have found anything to update.
  if (m_skipNextUpdate) {
    m_skipNextUpdate = false;
    return;
  }
  if (m_updating) {
    // Filling placeholders can lead back here, for instance through a load that completes
    // meanwhile. The inner call only leaves a note, and the outer one makes another pass with its
    // own onlyNotUpdated.
    m_updateAgain = true;
    return;
  }
  m_updating = true;
  do {
    // Cleared at the start of a pass, so a request that arrives during the pass is still seen at
    // its end.
    m_updateAgain = false;
    HtmlDocument* document = GetHtmlDocument();
    if (!document || !m_helper || !PlaceholderUtilities::HasPlaceholders(document)) break;
    WaitCursor wait;
    // A helper that declines has not started, so OnEndUpdate is not called for it. After a start
    // it is called before any message about an unfinished report.
    if (!m_helper->OnStartUpdate()) break;
    BusyMessage busy(this, "Please wait while the report is being generated... press ESC to abort.");
    const long filled = PlaceholderUtilities::UpdateAllPlaceholders(document, m_helper, true, onlyNotUpdated);
    m_helper->OnEndUpdate();
    if (filled == PlaceholderUtilities::kUpdateUnfinished) {
      CString text;
      text.Format("The report could not be filled completely: %s.",
                  PlaceholderUtilities::UnfinishedUpdateReason().GetString());
      ReportPaths::ReportMessageBox(text, MB_OK);
    }
  } while (m_updateAgain);
  m_updating = false;
}

void GenerateReportView::OnResetContents() {
  HtmlDocument* document = GetHtmlDocument();
  // Shares the walk with UpdateContents, but with false as the third argument where that passes
  // true, and without the helper's start and end calls.
  if (document && m_helper) PlaceholderUtilities::UpdateAllPlaceholders(document, m_helper, false, false);
}

void GenerateReportView::OnUpdatePlaceholder() {
  HtmlElementPtr element;
  if (!m_helper || GetActiveElement(element) != HtmlResult::Ok || !PlaceholderUtilities::IsPlaceholder(element.get()))
    return;
  WaitCursor wait;
  if (!m_helper->OnStartUpdate()) return;
  bool moved = true;
  // One update may ask for another by setting moved. The loop ends when nothing moved, when the
  // element has been taken out of the page, or at kMaxUpdatePasses, which stops contents that
  // would go on moving for ever.
  for (int guard = 0; moved && guard < PlaceholderUtilities::kMaxUpdatePasses && element->IsAttached(); ++guard) {
    moved = false;
    PlaceholderUtilities::UpdatePlaceholderElement(m_helper, element.get(), moved);
  }
  m_helper->OnEndUpdate();
}

void GenerateReportView::OnResetPlaceholder() {
  HtmlElementPtr element;
  if (m_helper && GetActiveElement(element) == HtmlResult::Ok && element)
    PlaceholderUtilities::ResetPlaceholderElement(m_helper, element.get());
}

void GenerateReportView::OnRemovePlaceholder() {
  HtmlElementPtr element;
  PlaceholderItem item;
  if (GetActiveElement(element) != HtmlResult::Ok || !element ||
      !PlaceholderUtilities::GetPlaceholderFromElement(m_helper, element.get(), item))
    return;
  WaitCursor wait;
  // An updated placeholder or a comment already holds its final text, so only the wrapping element
  // goes. This way needs no helper.
  if (PlaceholderUtilities::IsUpdated(element.get()) || item.GetType() == Comment) {
    element->SetOuterHTML(element->InnerHTML());
    return;
  }
  if (!m_helper || !m_helper->OnStartUpdate()) return;
  element->SetOuterHTML(Wide(m_helper->OnUpdatePlaceholder(item)));
  m_helper->OnEndUpdate();
}

void GenerateReportView::RemoveAllPlaceholders() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return;
  auto spans = document->All()->Tags(L"SPAN");
  // Replacing a span can shift the ones after it, and its contents may hold further placeholders.
  // The passes therefore repeat until one replaces nothing; a failed replacement does not count,
  // or the loop would not end.
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (long i = 0; i < spans->Length(); ++i) {
      HtmlElementPtr span = spans->Item(i);
      if (!span || !PlaceholderUtilities::IsPlaceholder(span.get())) continue;
      if (span->SetOuterHTML(span->InnerHTML()) == HtmlResult::Ok) replaced = true;
    }
  }
}

bool GenerateReportView::UpdatePlaceholderXMLData(const std::vector<CString>& path, const char* value) {
  HtmlDocument* document = GetHtmlDocument();
  // An empty path names no value and is refused; from SetPlaceholderXMLValue, 0 means success.
  return document && !path.empty() && PlaceholderUtilities::SetPlaceholderXMLValue(document, path, value) == 0;
}

// --- saving ---

CString GenerateReportView::CalculateCheckSum() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return CString();
  const std::string html = HtmlUtf8FromWide(document->DocumentHTML());
  if (html.empty()) return CString();
  // The sum covers the page as UTF-8 text, so any change in the markup alters it, even one that
  // cannot be seen on screen. A missing or empty page gives an empty sum.
  MD5 md5(html.data(), static_cast<std::uint32_t>(html.size()));
  md5.Finalize();
  return CString(md5.GetDigest());
}

// m_checkSum is what the last successful Save left. The whole page is written out and summed on
// every call, so this is too costly for an idle-time query.
bool GenerateReportView::IsModified() { return CalculateCheckSum() != m_checkSum; }

CString GenerateReportView::GetDefaultFileName() const {
  return m_helper ? m_helper->GetDefaultFileName() : CString("Report");
}

bool GenerateReportView::Save(const char* path) {
  HtmlDocument* document = GetHtmlDocument();
  if (!m_helper || !document) return false;
  int notUpdated = 0;
  // Asked only when something is still unfilled. Yes refills the whole report first, No saves it
  // as it stands, and Cancel gives up before a file name is asked for.
  if (PlaceholderUtilities::CountPlaceholders(document, notUpdated) > 0 && notUpdated > 0) {
    const int answer = ReportPaths::ReportMessageBox(
        "All placeholders are not updated. Do you want to update them before saving the report?",
        MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) UpdateContents(false);
  }
  CString target = path ? CString(path) : CString();
  if (target.IsEmpty()) {
    const CString name = GetDefaultFileName();
    CFileDialog dialog(FALSE, "htm", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Web page (*.htm, *.html) |*.htm;*.html|All Files (*.*)|*.*|", this);
    if (dialog.DoModal() != IDOK) return false;
    target = dialog.GetPathName();
  }
  if (!GenerateReportUtilities::SaveReportDocument(document, target, m_helper->GetFilesDir(), GetLocationURL()))
    return false;
  // Taken after the saving, which works on the picture addresses in the live page, so that the sum
  // describes the page as the user goes on editing it.
  m_checkSum = CalculateCheckSum();
  return true;
}

bool GenerateReportView::SaveCopy(const char* path) {
  HtmlDocument* document = GetHtmlDocument();
  // Unlike Save this asks nothing and leaves m_checkSum alone: after writing a copy the report
  // still counts as modified if it was before. It also works without a helper, with an empty files
  // folder.
  if (!document || !path || !*path) return false;
  CString files;
  if (m_helper) files = m_helper->GetFilesDir();
  return GenerateReportUtilities::SaveReportDocument(document, path, files, GetLocationURL());
}

CString GenerateReportView::GetTempFileNameA() const {
  CString folder;
  try {
    folder = GenerateReportUtilities::GetTempFilesFolder();
  } catch (const std::exception&) {
    return CString();
  }
  // The folder is the user's own; the name is taken by creating the file
  // exclusively, so that nobody else's file is ever written through it.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const CString path =
        ReportPaths::MakeUniqueFileName(ReportPaths::CombinePath(folder, GetDefaultFileName() + CString(".htm")));
    if (path.IsEmpty()) return CString();
    // O_EXCL makes the call fail if the name was taken since it was chosen. The mode 0600 keeps
    // the report readable by its user alone.
    const int fd = ::open(path.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      // The file now exists and is empty; it holds the name until SaveReportAsTempFile writes into
      // it.
      return path;
    }
    // Only a name taken by somebody else is worth another try. A missing right or a full disk
    // would fail all eight times.
    if (errno != EEXIST) return CString();
  }
  return CString();
}

CString GenerateReportView::SaveReportAsTempFile() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return CString();
  // The copy, not the page being edited, gets the pictures' original files.
  std::unique_ptr<HtmlDocument> copy = ParseHtmlDocument(HtmlUtf8FromWide(document->DocumentHTML()));
  if (!copy) return CString();
  auto images = copy->Images();
  for (long i = 0; i < images->Length(); ++i) {
    HtmlElementPtr image = images->Item(i);
    std::wstring href;
    // The prefix has eight characters, so this picks the pictures whose href is a local path
    // without a host name; others keep the src they have.
    if (image && image->GetAttribute(L"href", href) && href.compare(0, 8, L"file:///") == 0)
      image->SetAttribute(L"src", href);
  }
  const CString path = GetTempFileNameA();
  if (path.IsEmpty()) return CString();
  // Noted before the writing, so the destructor also removes a file whose saving failed halfway.
  m_tempFiles.push_back(path);
  if (!GenerateReportUtilities::SaveDocumentHTML(copy.get(), path)) return CString();
  return path;
}

void GenerateReportView::OnOpenInDefaultBrowser() {
  const CString path = SaveReportAsTempFile();
  if (path.IsEmpty() || !ReportPaths::FileExists(path)) {
    ReportPaths::ReportMessageBox(
        "Internal error: 'Open in browser' failed. Could not save a temporary copy of the document.",
        MB_OK | MB_ICONWARNING);
    return;
  }
  // The desktop's default application for the page (its browser), as
  // every other document the program hands to the desktop.
  if (OvShellExecuteResult(ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL)) > 32) return;
  CString text;
  text.Format("The report '%s' could not be opened in the browser: %s", path.GetString(),
              OvShellExecuteError().c_str());
  ReportPaths::ReportMessageBox(text, MB_OK | MB_ICONWARNING);
}

// --- commands ---

bool GenerateReportView::RunCommand(const wchar_t* command, const std::wstring& value) {
  HtmlDocument* document = GetHtmlDocument();
  // Both tests come first, so callers can send a command without asking for its state; one that
  // does not apply to the present selection just returns false.
  if (!document || !document->QueryCommandSupported(command) || !document->QueryCommandEnabled(command)) return false;
  return document->ExecCommand(command, value);
}

const std::vector<CString>& GenerateReportView::BlockFormatNames() {
  // Built on the first call from kBlockFormats and kept, so the returned reference stays valid.
  static const std::vector<CString> names = [] {
    std::vector<CString> list;
    for (const BlockFormat& f : kBlockFormats) list.emplace_back(f.name);
    return list;
  }();
  return names;
}

bool GenerateReportView::GetBlockFormat(CString& name) {
  HtmlDocument* document = GetHtmlDocument();
  std::wstring tag;
  if (!document) return false;
  if (!document->QueryCommandValue(L"formatBlock", tag)) {
    // Text straight in the body reads as the normal format.
    if (!document->CreateRange()) return false;
    tag = L"p";
  }
  const std::string t = Lower(HtmlUtf8FromWide(tag));
  for (const BlockFormat& f : kBlockFormats)
    if (t == f.tag) {
      name = f.name;
      return true;
    }
  // A block outside the table is reported by its bare tag name, so a caret in a division gives
  // div. QueryReportCommand then finds no match and marks no format.
  name = t.c_str();
  return true;
}

void GenerateReportView::SetFontName(const char* name) {
  if (name && *name) RunCommand(L"fontName", HtmlWideFromUtf8(name));
}

void GenerateReportView::SetFontSizeIndex(int index) {
  // The index counts from 0 and HTML sizes from 1, so index 2 sends 3, which is 12 points in
  // kHtmlSizePoints. Other indexes are ignored.
  if (index >= 0 && index < 7) RunCommand(L"fontSize", std::to_wstring(index + 1));
}

bool GenerateReportView::GetFontSizeIndex(int& index) {
  HtmlDocument* document = GetHtmlDocument();
  std::wstring value;
  if (!document || !document->QueryCommandValue(L"fontSize", value)) return false;
  const int size = std::atoi(HtmlUtf8FromWide(value).c_str());
  // Text that is not a number converts to 0 and is refused here. index is written only on success,
  // so callers can preset a default.
  if (size < 1 || size > 7) return false;
  index = size - 1;
  return true;
}

void GenerateReportView::SetTextColor(COLORREF color) {
  // Kept even when the command cannot run, because ColorButton applies this colour again later.
  m_textColor = color;
  RunCommand(L"foreColor", ColourText(color));
}

void GenerateReportView::OnEditPasteSpecial() {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !::OpenClipboard(GetSafeHwnd())) return;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* p = static_cast<const char*>(GlobalLock(data))) {
      // The clipboard block may be larger than its text or lack the ending null, so the search for
      // the end stops at the block's size.
      text.assign(p, strnlen(p, GlobalSize(data)));
      GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  InsertHTMLElement(PlainTextAsHtml(text).c_str());
}

void GenerateReportView::OnShowTags() {
  m_showTags = !m_showTags;
  RunCommand(L"showAllTags", m_showTags ? L"true" : L"false");
  // The placeholder rules are part of the sheet in both states, so placeholders remain single,
  // read-only pieces while the tags are shown.
  SetUserStyleSheet(m_showTags ? kAtomicPlaceholderStyle + TagMarkStyle() : std::string(kAtomicPlaceholderStyle));
}

bool GenerateReportView::OnInsertFile() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                     "Web page (*.htm, *.html)|*.htm;*.html|Text files (*.txt)|*.txt|Pictures (*.jpg, *.png, "
                     "*.gif, *.bmp, ...)|*.jpg;*.jpeg;*.gif;*.png;*.bmp;*.svg|All Files (*.*)|*.*|",
                     this);
  if (dialog.DoModal() != IDOK) return false;
  InsertDocument(dialog.GetPathName());
  // True means that a file was chosen. InsertDocument reports a refused insertion itself.
  return true;
}

BOOL GenerateReportView::PreTranslateMessage(void* message) {
  const MSG* msg = static_cast<const MSG*>(message);
  // Messages for other windows go on to the base class, so their own menus still work.
  if (msg != nullptr && GetSafeHwnd() != nullptr && msg->hwnd == GetSafeHwnd() &&
      (msg->message == WM_RBUTTONUP || msg->message == WM_CONTEXTMENU)) {
    CPoint at(msg->pt);
    // From the keyboard the menu opens at the view's top-left corner.
    if (msg->message == WM_CONTEXTMENU) {
      // The window rectangle is in screen coordinates, like the point in the message, which is
      // what TrackPopupMenu expects.
      CRect r;
      GetWindowRect(&r);
      at = r.TopLeft();
    }
    ShowContextMenu(at);
    return TRUE;
  }
  return CHtmlView::PreTranslateMessage(message);
}

UINT GenerateReportView::ShowContextMenu(CPoint point) {
  struct Entry {
    UINT id;
    const char* text;
  };
  static const Entry entries[] = {
      {ReportCommand::Undo, "Undo"},       {ReportCommand::Cut, "Cut"},
      {ReportCommand::Copy, "Copy"},       {ReportCommand::Paste, "Paste"},
      {0, nullptr},                        {ReportCommand::SaveAs, "Save &As..."},
      {ReportCommand::Print, "Print"},     {0, nullptr},
      {ReportCommand::RemovePlaceholder, "Remove placeholder"}, {0, nullptr},
      {57696, "Format font"},              {ReportCommand::ApplyStylesheet, "&Styles and formatting..."},
      {0, nullptr},                        {ReportCommand::ViewInBrowser, "View in &browser"},
      {0, nullptr},
  };
  // The editor's own entries that no ribbon group holds: the text of the
  // clipboard without its formatting, a file's contents, the tags shown.
  static const Entry editing[] = {{ReportCommand::PasteUnformatted, "Paste Unformatted"},
                                  {ReportCommand::ShowTags, "Show tags"}};
  static const Entry insert[] = {{ReportCommand::InsertFile, "File..."}};
  auto append = [this](CMenu& to, const Entry& e) {
    // An id of 0 stands for a separator, so no command may have that id. It is also what the menu
    // returns when the user closes it without choosing.
    if (!e.id) {
      to.AppendMenu(MF_SEPARATOR);
      return;
    }
    // The state is asked as the menu is built, so the entries fit the present selection. A text
    // from the query replaces the fixed one, which turns Remove placeholder into Remove comment on
    // a comment.
    const ReportCommandState state = QueryReportCommand(e.id);
    to.AppendMenu(MF_STRING | (state.enabled ? 0 : MF_GRAYED) | (state.checked ? MF_CHECKED : 0), e.id,
                  state.textSet ? state.text.GetString() : e.text);
  };
  CMenu menu;
  menu.CreatePopupMenu();
  for (const Entry& e : entries) append(menu, e);
  append(menu, editing[0]);
  CMenu insertMenu;
  insertMenu.CreatePopupMenu();
  for (const Entry& e : insert) append(insertMenu, e);
  // The menu item refers to insertMenu itself, so that object must stay alive until TrackPopupMenu
  // has returned.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&insertMenu), "&Insert");
  append(menu, editing[1]);
  const UINT chosen = static_cast<UINT>(
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this));
  // TPM_RETURNCMD hands back the chosen id and TPM_NONOTIFY suppresses the command message, so the
  // command is run here, and only once.
  if (chosen) OnReportCommand(chosen);
  return chosen;
}

namespace {

// The commands that never change the page, though some touch its document
// on the way (a save points the pictures at the saved copies and back) or
// fill it from the model again.
bool ReportCommandLeavesPage(UINT id) {
  using namespace ReportCommand;
  switch (id) {
    case Copy:
    case SelectAll:
    case Find:
    case ShowTags:
    case Print:
    case PrintPreview:
    case SaveAs:
    case SaveAs2:
    case ViewInBrowser:
    case UpdateReport:
    case UpdatePlaceholder:
    case ReportProperties:
      return true;
    // An id not listed counts as one that may change the page. That is the cautious choice, since
    // OnReportCommand reports an edit only if the change count really moved.
    default:
      return false;
  }
}

}  // namespace

bool GenerateReportView::OnReportCommand(UINT id) {
  // A command that changed the page is the user's edit of it.
  HtmlDocument* document = ReportCommandLeavesPage(id) ? nullptr : GetHtmlDocument();
  // A count taken before the command and compared after it shows whether the page changed, so a
  // cancelled dialog or a command that was not available is no edit.
  const unsigned long before = document ? document->ChangeCount() : 0;
  const bool done = RunReportCommand(id);
  // The pointers are compared first: a command may have replaced the document, and then the old
  // one must not be asked for its count.
  if (document && GetHtmlDocument() == document && document->ChangeCount() != before) OnPageEdited();
  return done;
}

bool GenerateReportView::RunReportCommand(UINT id) {
  using namespace ReportCommand;
  HtmlDocument* document = GetHtmlDocument();
  if (id >= FirstBlockFormat && id <= LastBlockFormat) {
    const std::size_t index = id - FirstBlockFormat;
    CString current;
    // The current format is not used here; reading it only makes sure that there is a place in the
    // page to format.
    if (index < BlockFormatNames().size() && GetBlockFormat(current))
      return RunCommand(L"formatBlock", HtmlWideFromUtf8(kBlockFormats[index].tag));
    return false;
  }
  switch (id) {
    case Copy: OnEditCopy(); return true;
    case Cut:
      if (!document || document->SelectionType() != HtmlSelectionType::Text) return false;
      // Copied first, because after the deletion the selection is gone.
      OnEditCopy();
      return RunCommand(L"delete");
    // The editor's paste keeps the clipboard's formatting; Paste
    // Unformatted takes its plain text.
    case Paste: return RunCommand(L"paste");
    case PasteUnformatted: OnEditPasteSpecial(); return true;
    case Erase: return RunCommand(L"delete");
    case SelectAll: return RunCommand(L"selectAll");
    case Undo: return RunCommand(L"undo");
    case Redo: return RunCommand(L"redo");
    case Bold: return RunCommand(L"bold");
    case Italic: return RunCommand(L"italic");
    case Underline: return RunCommand(L"underline");
    case AlignLeft: return RunCommand(L"justifyLeft");
    case Center: return RunCommand(L"justifyCenter");
    case AlignRight: return RunCommand(L"justifyRight");
    case Indent: return RunCommand(L"indent");
    case Outdent: return RunCommand(L"outdent");
    case OrderedList: return RunCommand(L"insertOrderedList");
    case UnorderedList: return RunCommand(L"insertUnorderedList");
    case ShowTags: OnShowTags(); return true;
    case SaveAs:
    case SaveAs2: return Save(nullptr);
    case ViewInBrowser: OnOpenInDefaultBrowser(); return true;
    case InsertFile: return OnInsertFile();
    case UpdateReport: UpdateContents(false); return true;
    case ResetAll: OnResetContents(); return true;
    case UpdatePlaceholder: OnUpdatePlaceholder(); return true;
    case ResetPlaceholder: OnResetPlaceholder(); return true;
    case RemovePlaceholder: OnRemovePlaceholder(); return true;
    case RemoveAll: RemoveAllPlaceholders(); return true;
    // Applies the system's text colour but leaves m_textColor alone, so ColorButton keeps the
    // colour the user picked.
    case AutomaticColor: return RunCommand(L"foreColor", ColourText(GetSysColor(COLOR_BTNTEXT)));
    case ColorButton: return RunCommand(L"foreColor", ColourText(m_textColor));
    case Print: OnFilePrint(); return true;
    case PrintPreview: OnFilePrintPreview(); return true;
    case Hyperlink: OnInsertHyperlink(); return true;
    case Image: OnInsertImage(); return true;
    case Font:
    case FontDialog: OnFormatFont(); return true;
    case MoreColors: OnColorPopupMore(); return true;
    case Find: OnEditFind(); return true;
    case ApplyStylesheet: OnApplyStylesheet(); return true;
    case ReportProperties: OnViewProperties(); return true;
    // False stands for an id this view does not know as well as for a command that could not run.
    // The dialog commands return true even when the user cancels.
    default: return false;
  }
}

ReportCommandState GenerateReportView::QueryReportCommand(UINT id) {
  using namespace ReportCommand;
  ReportCommandState state;
  HtmlDocument* document = GetHtmlDocument();
  auto query = [&](const wchar_t* command, bool check) {
    // A command the engine does not support leaves the state as it was constructed. A disabled one
    // is never shown as checked.
    if (!document || !document->QueryCommandSupported(command)) return;
    state.enabled = document->QueryCommandEnabled(command);
    state.checked = check && state.enabled && document->QueryCommandState(command);
  };
  if (id >= FirstBlockFormat && id <= LastBlockFormat) {
    CString current;
    state.enabled = id - FirstBlockFormat < BlockFormatNames().size();
    // Evaluated from left to right, so an id beyond the table never reaches the lookup in
    // BlockFormatNames.
    state.checked = state.enabled && GetBlockFormat(current) && current == BlockFormatNames()[id - FirstBlockFormat];
    return state;
  }
  // The states are asked for every command at every idle pass: the caret's
  // element and the page's placeholder count (a walk over the whole page)
  // only for the commands that show them.
  HtmlElementPtr active;
  const auto haveActive = [&] { return document && GetActiveElement(active) == HtmlResult::Ok; };
  const auto placeholderCount = [&] {
    int notUpdated = 0;
    return document ? PlaceholderUtilities::CountPlaceholders(document, notUpdated) : 0;
  };
  switch (id) {
    case Copy:
    case Cut: state.enabled = document && document->SelectionType() == HtmlSelectionType::Text; break;
    case Paste: query(L"paste", false); break;
    case PasteUnformatted: state.enabled = IsClipboardFormatAvailable(CF_TEXT) != FALSE; break;
    case Erase: state.enabled = true; break;
    case SelectAll: query(L"selectAll", false); break;
    case Undo: query(L"undo", false); break;
    case Redo: query(L"redo", false); break;
    case Bold: query(L"bold", true); break;
    case Italic: query(L"italic", true); break;
    case Underline: query(L"underline", true); break;
    case AlignLeft: query(L"justifyLeft", true); break;
    case Center: query(L"justifyCenter", true); break;
    case AlignRight: query(L"justifyRight", true); break;
    case Indent: query(L"indent", false); break;
    case Outdent: query(L"outdent", false); break;
    case OrderedList: query(L"insertOrderedList", true); break;
    case UnorderedList: query(L"insertUnorderedList", true); break;
    case Hyperlink: query(L"createLink", true); break;
    case ShowTags:
      state.enabled = true;
      state.checked = m_showTags;
      break;
    case ApplyStylesheet:
    case MoreColors:
    case UpdateReport:
    case AutomaticColor:
    case ColorButton:
    case ColorSelector:
    case FormatBox:
    case FontNameBox:
    case FontSizeBox: state.enabled = true; break;
    case InsertFile:
    case ViewInBrowser:
    case SaveAs:
    case SaveAs2:
    case Print:
    case PrintPreview:
    case Find:
    case Image:
    case Font:
    case FontDialog: state.enabled = document != nullptr; break;
    case ReportProperties: state.enabled = m_helper != nullptr; break;
    // haveActive fills active as a side effect, so it has to stand to the left of the test that
    // reads it.
    case UpdatePlaceholder: state.enabled = haveActive() && PlaceholderUtilities::IsPlaceholder(active.get()); break;
    case ResetPlaceholder: state.enabled = haveActive() && PlaceholderUtilities::IsUpdated(active.get()); break;
    case RemovePlaceholder: {
      if (!haveActive()) break;
      PlaceholderItem item;
      state.enabled = active && PlaceholderUtilities::GetPlaceholderFromElement(m_helper, active.get(), item);
      state.textSet = true;
      // The wording follows the item only when one was found; otherwise item is still empty and
      // the general text is shown, greyed.
      state.text = state.enabled && item.GetType() == Comment ? "Remove comment" : "Remove placeholder";
      break;
    }
    case ResetAll:
    case RemoveAll: {
      const char* name = id == ResetAll ? "Show all placeholders" : "Remove all placeholders";
      const int count = placeholderCount();
      state.enabled = count > 0;
      state.textSet = true;
      // With three placeholders the entry reads Remove all placeholders (3). With none it is shown
      // without a number and disabled.
      state.text = count > 0 ? Narrow(FormatSentence((std::string(name) + " (%d)").c_str(), count)) : CString(name);
      break;
    }
    default: break;
  }
  return state;
}

// --- the dialog commands ---

void GenerateReportView::OnInsertHyperlink() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return;
  // Inside a link the dialog starts from its address, and OK changes it.
  HtmlElementPtr link;
  // The climb from the caret stops at the first link it meets, so a caret in bold text inside a
  // link still finds that link.
  if (std::shared_ptr<HtmlTextRange> range = document->CreateRange())
    for (HtmlElementPtr up = range->ParentElement(); up; up = up->ParentElement())
      if (up->TagName() == L"A") {
        link = up;
        break;
      }
  CString url;
  std::wstring href;
  if (link && link->GetAttribute(L"href", href)) url = Narrow(href);
  CHyperlinkDialog dialog(url, this);
  if (dialog.DoModal() != IDOK) return;
  const std::wstring address = Wide(dialog.m_url);
  if (link) {
    link->SetAttribute(L"href", address);
    return;
  }
  // The range is fetched again, because the dialog has been open since the first one was taken.
  std::shared_ptr<HtmlTextRange> range = document->CreateRange();
  if (document->SelectionType() == HtmlSelectionType::Text && range && !range->Text().empty()) {
    RunCommand(L"createLink", address);
    return;
  }
  // Nothing selected: the address is the link's text.
  const std::string a = HtmlHelpers::AttributeText(dialog.m_url.GetString());
  // The address has been escaped once and stands both between the quotes and as the visible text.
  if (InsertHTMLElement(HtmlWideFromUtf8("<A href=\"" + a + "\">" + a + "</A>").c_str()) != HtmlResult::Ok)
    ReportPaths::ReportMessageBox(kNotInserted, MB_OK | MB_ICONWARNING);
}

void GenerateReportView::OnInsertImage() {
  if (!GetHtmlDocument()) return;
  CImageDialog dialog(this);
  if (dialog.DoModal() != IDOK) return;
  std::string html = "<IMG src=\"" + HtmlHelpers::AttributeText(ReportPictureAddress(dialog.m_source.GetString())) + "\"";
  // Escaped because the text stands between double quotes. Alternative text and alignment are
  // written only when given, so no empty attributes get into the page.
  if (!dialog.m_alt.IsEmpty()) html += " alt=\"" + HtmlHelpers::AttributeText(dialog.m_alt.GetString()) + "\"";
  const CString align = dialog.GetAlignment();
  if (!align.IsEmpty()) html += " align=\"" + std::string(align.GetString()) + "\"";
  html += ">";
  if (InsertHTMLElement(HtmlWideFromUtf8(html).c_str()) != HtmlResult::Ok)
    ReportPaths::ReportMessageBox(kNotInserted, MB_OK | MB_ICONWARNING);
}

void GenerateReportView::OnFormatFont() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return;
  // The dialog starts from the text at the caret.
  LOGFONT font{};
  std::wstring value;
  CString face;
  if (document->QueryCommandValue(L"fontName", value)) face = Narrow(value);
  // font starts zeroed and the copy stops one byte short, so even a face name that is too long
  // stays terminated.
  std::strncpy(font.lfFaceName, face.GetString(), sizeof font.lfFaceName - 1);
  // Used when the caret has no single size, for example across mixed text: index 2 is 12 points.
  int sizeIndex = 2;
  GetFontSizeIndex(sizeIndex);
  // A negative lfHeight gives the height of the characters themselves in pixels, here at 96 per
  // inch. 12 points become 12 * 96 / 72 = 16, so -16.
  font.lfHeight = -(kHtmlSizePoints[sizeIndex] * 96 / 72);
  const bool bold = document->QueryCommandState(L"bold");
  const bool italic = document->QueryCommandState(L"italic");
  const bool underline = document->QueryCommandState(L"underline");
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = italic ? 1 : 0;
  font.lfUnderline = underline ? 1 : 0;
  COLORREF colour = RGB(0, 0, 0);
  // If the value is not in the form ParseColour reads, the dialog starts from black.
  if (document->QueryCommandValue(L"foreColor", value)) ParseColour(value, colour);
  CFontDialog dialog(&font, CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
  dialog.m_cf.rgbColors = colour;
  if (dialog.DoModal() != IDOK) return;
  // Only what the user changed is applied, so the rest keeps its markup.
  if (!dialog.GetFaceName().IsEmpty() && dialog.GetFaceName() != face)
    RunCommand(L"fontName", Wide(dialog.GetFaceName()));
  // The dialog counts in tenths of a point, and adding 5 rounds to whole points: 105 gives 11,
  // which lies between 10 and 12 and becomes HTML size 2.
  const int size = HtmlSizeOfPoints((dialog.GetSize() + 5) / 10);
  if (size != sizeIndex + 1) RunCommand(L"fontSize", std::to_wstring(size));
  // The mask drops the top byte, which is no part of the colour and would make equal colours
  // differ.
  if ((dialog.GetColor() & 0xFFFFFF) != colour) {
    m_textColor = dialog.GetColor() & 0xFFFFFF;
    RunCommand(L"foreColor", ColourText(m_textColor));
  }
  // These commands switch the style over rather than set it, so sending one for an unchanged style
  // would undo it.
  if ((dialog.IsBold() != FALSE) != bold) RunCommand(L"bold");
  if ((dialog.IsItalic() != FALSE) != italic) RunCommand(L"italic");
  if ((dialog.IsUnderline() != FALSE) != underline) RunCommand(L"underline");
}

void GenerateReportView::OnColorPopupMore() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return;
  COLORREF colour = RGB(0, 0, 0);
  std::wstring value;
  if (document->QueryCommandValue(L"foreColor", value)) ParseColour(value, colour);
  CColorDialog dialog(colour, CC_RGBINIT | CC_FULLOPEN, this);
  if (dialog.DoModal() != IDOK) return;
  RunCommand(L"foreColor", ColourText(dialog.GetColor()));
}

void GenerateReportView::OnEditFind() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return;
  CFindTextDialog dialog(
      [this](const CFindTextDialog::Request& request) {
        // The document is fetched anew for each search instead of being captured, so the search
        // does not depend on a pointer from before the dialog opened.
        HtmlDocument* current = GetHtmlDocument();
        return current && current->FindText(Wide(request.text), request.matchCase, request.wholeWord, request.forward);
      },
      this);
  // The selected text is what the user most likely looks for next.
  if (std::shared_ptr<HtmlTextRange> range = document->CreateRange()) {
    const std::wstring selected = range->Text();
    // A selection over several lines is left out, since it would not fit a one-line search text.
    if (!selected.empty() && selected.find(L'\n') == std::wstring::npos) dialog.m_findWhat = Narrow(selected);
  }
  dialog.DoModal();
}

void GenerateReportView::OnApplyStylesheet() {
  HtmlDocument* document = GetHtmlDocument();
  if (!document) return;
  GenerateReportStylesAndFormattingSheet sheet(document, m_helper, this);
  CString format;
  // Has to be set before DoModal, so that the sheet opens on the format at the caret. Without a
  // known format it keeps its own start value.
  if (GetBlockFormat(format)) sheet.initialFormat = format;
  sheet.DoModal();
}

void GenerateReportView::OnViewProperties() {
  if (!m_helper) return;
  CPropertySheet sheet("Properties", this);
  // The sheet is only created here with its title; filling and showing it is left to the helper.
  m_helper->OnViewProperties(sheet);
}

