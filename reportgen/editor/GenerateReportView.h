#pragma once
// The editor of report templates: an HTML view in editing mode that opens a
// template (a file, an address, one of the program's HTML resources or
// several documents joined into one page), gives it the report style sheet
// and the look of placeholders, inserts at the caret, fills and removes
// placeholders through the report helper, runs the formatting commands,
// saves with a checksum that tells whether the page changed, and writes
// temporary copies for the browser and external editors.
//
// Every edit the program makes runs on the view's document; on screen the
// toolkit's engine shows that document and hands the user's typing back to
// it.
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/html/CHtmlView.h"
#include "reportgen/PlaceholderItem.h"

class CView;
class GenerateReportHelper;
class HtmlDocument;
class HtmlPrintedPages;
class HtmlElement;

// What the tabbed host tells a tab's view when the selection moves.
class ReportTabActivation {
public:
  virtual ~ReportTabActivation();
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated) = 0;
};

// The state of one command for its menu item or button.
struct ReportCommandState {
  bool enabled = false;
  bool checked = false;
  bool textSet = false;
  CString text;
};

// Command numbers the view handles.
namespace ReportCommand {
constexpr UINT Copy = 57634, Cut = 57635, Paste = 57637, PasteUnformatted = 57639, Erase = 57632, SelectAll = 57642,
               Find = 57636, Undo = 57643, Redo = 57644;
constexpr UINT Bold = 29001, Italic = 29002, Underline = 29003, AlignLeft = 29194, Center = 29193,
               AlignRight = 29195, Indent = 29192, Outdent = 29197, OrderedList = 29196, UnorderedList = 29199,
               Hyperlink = 29218, Image = 29219, ShowTags = 29202, ApplyStylesheet = 29200, Print = 57607,
               PrintPreview = 57609, SaveAs = 57604, SaveAs2 = 57611, ViewInBrowser = 29213, InsertFile = 29353,
               Font = 57696, ReportProperties = 29250;
// The ribbon's Font group opens the font dialog from its option button.
constexpr UINT FontDialog = 32840;
constexpr UINT UpdateReport = 29204, ResetAll = 29201, UpdatePlaceholder = 29243, ResetPlaceholder = 29242,
               RemovePlaceholder = 29214, RemoveAll = 29355;
constexpr UINT FormatBox = 29223, FontNameBox = 29321, FontSizeBox = 29322, ColorSelector = 1025,
               AutomaticColor = 9948, MoreColors = 9949, ColorButton = 29323;
constexpr UINT FirstBlockFormat = 1028, LastBlockFormat = 1123;
}  // namespace ReportCommand

class GenerateReportView : public CHtmlView, public ReportTabActivation {
public:
  GenerateReportView();
  ~GenerateReportView() override;

  void SetGenerateReportHelper(GenerateReportHelper* helper) { m_helper = helper; }
  GenerateReportHelper* GetGenerateReportHelper() const { return m_helper; }
  void SetAutoUpdate(bool on) { m_autoUpdate = on; }
  void SetAppendToEnd(bool on) { m_appendToEnd = on; }

  // A path or address, the number of an HTML resource, "-1" for the
  // helper's default template; empty stands for "about:blank".
  void Open(const char* document, bool autoUpdate);
  void Open(const std::vector<CString>& documents, bool autoUpdate);
  // An address as Open takes it, or HTML text; its body goes to the end.
  bool AppendDocument(const char* document);
  void ScrollToBottomOfDocument();
  // The page is complete: no load is under way.
  bool IsComplete() const;

  // Placeholders and HTML at the caret.
  long InsertHTMLElement(const wchar_t* html);
  bool InsertPlaceholder(const PlaceholderItem& item, const wchar_t* format);
  void InsertDocument(const char* document);
  // The element the caret or selection is on (the placeholder around it);
  // element stays null when there is none.
  long GetActiveElement(std::shared_ptr<HtmlElement>& element);
  void UpdateContents(bool onlyNotUpdated);
  void UpdateContents() { UpdateContents(false); }
  void OnResetContents();
  void OnUpdatePlaceholder();
  void OnResetPlaceholder();
  void OnRemovePlaceholder();
  void RemoveAllPlaceholders();
  bool UpdatePlaceholderXMLData(const std::vector<CString>& path, const char* value);

  // Saving and the checksum.
  bool Save(const char* path);
  bool IsModified();
  CString GetDefaultFileName() const;
  CString GetTempFileNameA() const;
  CString SaveReportAsTempFile();
  // The page with its pictures at path, for an external editor: no
  // question, no dialog, and the stored checksum stays.
  bool SaveCopy(const char* path);
  void OnOpenInDefaultBrowser();
  const std::vector<CString>& GetTempFiles() const { return m_tempFiles; }
  // Marks the page as it is now as unmodified.
  void MarkSaved() { m_checkSum = CalculateCheckSum(); }

  // Commands: what the menus and bars send, and the state they show.
  bool OnReportCommand(UINT id);
  ReportCommandState QueryReportCommand(UINT id);
  // The block formats by their names and the current one.
  static const std::vector<CString>& BlockFormatNames();
  bool GetBlockFormat(CString& name);
  // The control values of the command bars.
  void SetFontName(const char* name);
  void SetFontSizeIndex(int index);
  void SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  bool GetFontSizeIndex(int& index);
  void OnEditPasteSpecial();
  // Switches the page's tags on or off, marked in the page and checked in
  // the menu; the mark follows the flag even where the editor refuses it.
  void OnShowTags();
  // Asks for a file and inserts its body at the caret; false when cancelled.
  bool OnInsertFile();
  // The view's context menu at point (screen coordinates); the chosen
  // command runs here. Returns the command (0: none).
  UINT ShowContextMenu(CPoint point);
  // The right button (or the menu key) over the page opens that menu, not
  // the engine's own.
  bool HasOwnContextMenu() const override { return true; }
  BOOL PreTranslateMessage(void* message) override;
  bool GetShowTags() const { return m_showTags; }

  // The dialog commands: each dialog is the window layer's own, and what it
  // answers is done on the document.
  void OnInsertHyperlink();
  void OnInsertImage();
  void OnFormatFont();
  void OnColorPopupMore();
  void OnEditFind();
  void OnApplyStylesheet();
  void OnViewProperties();
  // Printing draws the page's text blocks through the printing cycle.
  void OnFilePrint() { CView::OnFilePrint(); }
  void OnFilePrintPreview() { CView::OnFilePrintPreview(); }

  // The page takes the keyboard once the view is set up.
  void OnInitialUpdate() override;
  // The tab host's activation: edits of the source view come back here,
  // and the page takes the keyboard.
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;

  // The placeholder look merged into every page's first style sheet.
  static const char* PlaceholderStyle();
  // The view's user style sheet: placeholders read-only and selected whole.
  static const char* AtomicPlaceholderStyle();
  static std::wstring FormatSentence(const char* format, int n);

protected:
  void OnDocumentComplete(LPCTSTR url) override;
  void OnNavigateComplete2(LPCTSTR url) override;
  void OnNavigateError(const CString& url, const CString& reason, bool& cancel) override;
  long FixStylesheet();
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  CString CalculateCheckSum();

private:
  bool RunReportCommand(UINT id);
  bool RunCommand(const wchar_t* command, const std::wstring& value = std::wstring());
  void InsertAtEnd(HtmlDocument* document, const std::wstring& html, long& result);

  GenerateReportHelper* m_helper = nullptr;
  bool m_showTags = false;
  bool m_appendToEnd = false;
  bool m_skipNextUpdate = false;
  // A fill asked for while one runs (by a helper's own fill, say) is run
  // once the running one is done rather than inside it, whose older results
  // would then be written over the newer.
  bool m_updating = false;
  bool m_updateAgain = false;
  COLORREF m_textColor;
  std::vector<PlaceholderItem> m_pending;
  std::vector<CString> m_tempFiles;
  std::vector<CString> m_documentsToAppend;
  bool m_autoUpdate = true;
  CString m_checkSum;
  // The pages of the print job under way: the web engine's pages where an
  // engine lays the page out, else the first block of each page of the
  // view's own text layout.
  std::shared_ptr<HtmlPrintedPages> m_enginePages;
  std::vector<std::size_t> m_pageStarts;
};
