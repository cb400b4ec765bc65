#pragma once
// Report files: the report generator's folders and default texts, the
// hidden browser in which templates are loaded and filled without a screen,
// the HTML of a document, and the operations that turn a template into a
// saved report (with its pictures copied beside it) or a cleaned template.
#include <memory>
#include <vector>
#include <string>

#include "platform/classlib/CString.h"
#include "utilities/Exception.h"

class GenerateReportHelper;
class HtmlDocument;

// A page loaded without a screen: nothing in it runs, nothing is fetched,
// and loading is done when Navigate returns.
class ReportBrowser {
public:
  ReportBrowser();
  ~ReportBrowser();
  // Loads a file path, a "file:" address, a "res:" address of the program's
  // resources ("res://module/29403") or "about:blank"; false for anything
  // else or a page that cannot be read.
  bool Navigate(const CString& url);
  // Why the last Navigate refused its page (its nesting, its size ...);
  // empty when it loaded, or when nothing more is known than that it did not.
  const CString& LoadFailure() const { return m_failure; }
  HtmlDocument* Document() const { return m_document.get(); }
  // The address of the loaded page; relative picture addresses resolve
  // against it.
  const CString& LocationURL() const { return m_url; }

private:
  std::unique_ptr<HtmlDocument> m_document;
  CString m_url;
  CString m_failure;
};

class CFrameWnd;
class GenerateReportView;

// A page that could not be filled completely (a sub-template that includes
// itself, ...): SaveReport writes nothing. Why() is the cause as a clause.
OV_DECLARE_EXCEPTION(ReportNotFilled)

namespace GenerateReportUtilities {

// The first report view of the frame's active document (the application's
// main window when frame is null), a view inside a tabbed view included;
// null when there is none.
GenerateReportView* GetWebView(CFrameWnd* frame);

// "<data home>/<settings key>/<profile name>/Report generator/", made when
// missing; throws std::runtime_error "Could not get application path." when
// the user has no data folder.
CString GetAppDataDir();
// The same below the temporary folder, private to the user, and below it a
// folder of this process's own (removed at exit; those of processes that
// have gone are removed when a process makes its own), so that instances
// of the program with projects of one name keep their pages apart; throws
// std::runtime_error "Could not get system temp path." when it cannot be
// made so.
CString GetTempFilesFolder();
// A new empty file of the caller's own in that folder, named after name
// (a number added when taken), created exclusively so that no other
// window or instance of the program gets the same one; empty when none
// can be made.
CString ReserveTempFile(const char* name);
CString GetCustomCssFilePath();
// The text of the file at path when it exists, else of the HTML resource.
CString ReadDefault(unsigned int resourceId, const char* path);
// The program file that holds the resources, for "res://" addresses.
CString GetResourceModulePath();

// A hidden browser of the caller's own: operations that load a page while
// another is being filled (a sub-template) do not disturb each other.
std::unique_ptr<ReportBrowser> GetBrowser();
// Loading is synchronous: true at once when a page is loaded.
bool WaitWhileLoadingDocument(ReportBrowser* browser);
// Ok with the browser's document, a negative code without one.
long GetDocument(ReportBrowser* browser, HtmlDocument** document);
std::wstring GetDocumentHTML(HtmlDocument* document);
// The document's HTML as UTF-8 with byte-order mark; false (and a message)
// when the file cannot be written.
bool SaveDocumentHTML(HtmlDocument* document, const char* path);

// A source is a file path, the decimal id of a built-in template or an
// address the browser loads. Loading errors ("Could not create a web browser
// instance.", "Could not load the file.", "Could not get document.") are
// thrown as Exception (a page refused for what it holds with the reason as
// the inner exception), except by UpdateTemplate, which shows them and gives
// the empty text. A page left filled in part is ReportNotFilled, likewise
// shown by UpdateTemplate.
CString UpdateTemplate(const char* source, GenerateReportHelper* helper);
bool SaveReport(const char* source, GenerateReportHelper* helper, const char* path);
bool UpdateAndSaveTemplateAs(const char* source, GenerateReportHelper* helper, const char* path);
// The template with every placeholder reset, its pictures beside it.
bool SaveTemplate(const char* source, GenerateReportHelper* helper, const char* path);
bool SaveTemplate(HtmlDocument* document, GenerateReportHelper* helper, const char* path);

CString MakeDocumentURL(const char* source);
// ReplaceReportPage; then the page names its pictures as it did before
// (RestoreImageSources for those whose earlier file has gone).
bool SaveReportDocument(HtmlDocument* document, const char* path, const char* filesFolder,
                        const char* documentUrl = nullptr);
// Writes the document as the report at path without losing an earlier
// report there on the way: its pictures are copied into "<title>_files"
// beside path under names no file there has (pointing the pictures there,
// the old address kept in "orig_src", as ExportReportImages does), the page
// into a new file beside path, which is then renamed onto path; only then
// go the pictures that the earlier page showed and the new one does not.
// False (after a message) when a write fails: the earlier page and every
// picture it shows are as they were, and nothing this save made is left.
bool ReplaceReportPage(HtmlDocument* document, const char* path, const char* filesFolder,
                       const char* documentUrl = nullptr);
// The files of the "<title>_files" folder beside path that the page at path
// shows; none when there is no page there.
std::vector<CString> PicturesNamedBy(const char* path);
// Copies the pictures of the document into "<title>_files" beside path and
// points the pictures there (keeping the old address in "orig_src").
// documentUrl resolves relative addresses. A picture that cannot be copied
// or whose file is missing keeps its address and is reported.
long ExportReportImages(HtmlDocument* document, const char* path, const char* filesFolder,
                        const char* documentUrl = nullptr);
void RestoreImageSources(HtmlDocument* document);
// Every picture's "src" := the local form of its absolute address.
void ResolveImageSources(HtmlDocument* document, const char* documentUrl);

}  // namespace GenerateReportUtilities
