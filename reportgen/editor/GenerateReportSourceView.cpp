/*
 * Keeps an HTML source editor in step with the report view. The constructor points the editor at
 * its colouring configuration, writing the two files it needs when they are absent, and activating
 * the tab fills the editor with the report's current HTML. The modified flag ties the two tabs
 * together: an edit raises it, a refill lowers it, and the report view reads it when it becomes
 * active.
 */
#include "reportgen/editor/GenerateReportSourceView.h"

#include <exception>
#include <string>

#include "platform/html/HtmlDocument.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/TextFile.h"

namespace {

const char kConfig[] = "[Schemes]\r\nHTML=_HTML_ASP.schclass\t; HTML and ASP";
// The editor colours HTML by itself; the scheme file names the classes it uses.
const char kScheme[] =
    "//=======================================================================\r\n"
    "lexClass:\r\n"
    "\tname = c_HTML\r\n"
    "\tcaseSensitive = 0\r\n"
    "\tfileExt = htm|html\r\n"
    "//=======================================================================\r\n";

void WriteWhenMissing(const CString& path, const char* text) {
  // An existing file is left as it is, so changes made to it by hand last.
  if (ReportPaths::FileExists(path)) return;
  CTextFileWrite file(path.GetString(), CTextFileBase::TE_ANSI);
  if (file.IsOpen()) file.Write(text);
}

}  // namespace

const char* GenerateReportSourceView::ConfigText() { return kConfig; }

GenerateReportSourceView::GenerateReportSourceView() {
  SetSelMargin(FALSE);
  CString folder;
  try {
    folder = GenerateReportUtilities::GetAppDataDir();
  } catch (const std::exception&) {
    return;  // no data folder: the editor keeps its built-in colouring
  }
  const CString config = ReportPaths::CombinePath(folder, "source_view.ini");
  WriteWhenMissing(config, kConfig);
  WriteWhenMissing(ReportPaths::CombinePath(folder, "_HTML_ASP.schclass"), kScheme);
  SetConfigFile(config, TRUE);
}

GenerateReportSourceView::~GenerateReportSourceView() = default;

void GenerateReportSourceView::UpdateView() {
  if (!m_report) return;
  HtmlDocument* document = m_report->GetHtmlDocument();
  if (!document) return;
  const std::wstring html = GenerateReportUtilities::GetDocumentHTML(document);
  if (GetEditCtrl().GetFileExt() != CString(".htm")) GetEditCtrl().SetFileExt(".htm");
  SetText(HtmlUtf8FromWide(html).c_str());
  // Comes after SetText, in case loading the text itself reaches OnSetDocModified and raises the
  // flag.
  m_modified = false;
}

void GenerateReportSourceView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
  // A view that is merely activated again keeps its text, so typing is not replaced.
  if (activate && activated == this && deactivated != this) UpdateView();
}

void GenerateReportSourceView::OnSetDocModified(BOOL modified) {
  CXTPSyntaxEditView::OnSetDocModified(modified);
  if (modified) m_modified = true;
}
