#pragma once
// "Styles And Formatting": the report's style sheet edited on a working copy
// (the preview's style sheet). The styles page sets the font of six
// paragraph kinds through the font dialog, saves the sheet as the user's
// default or goes back to the default; the CSS page edits the text itself.
// Only OK and Apply write the working copy into the report.
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/FontDialog.h"
#include "platform/window/GdiObjects.h"

class GenerateReportHelper;
class HtmlDocument;
class HtmlView;
class GenerateReportStylesAndFormattingSheet;

// The font dialog that keeps the point size the user chose.
class GenerateReportFontDialog : public CFontDialog {
public:
  GenerateReportFontDialog(LOGFONT* initial, DWORD flags, CDC* printer, CWnd* parent);
  int pointSize = 0;

protected:
  void OnOK() override;
};

// The declarations of a CSS text, rule by rule, as the pages read and change them.
namespace ReportCss {
struct Rule {
  std::string selector, declarations;
};
std::vector<Rule> Parse(const std::string& css);
// The value of property in declarations ("" when absent).
std::string GetProperty(const std::string& declarations, const std::string& property);
// Sets (or with an empty value removes) property.
std::string SetProperty(const std::string& declarations, const std::string& property, const std::string& value);
}  // namespace ReportCss

class GenReportStylesAndFormattingPage {
public:
  explicit GenReportStylesAndFormattingPage(GenerateReportStylesAndFormattingSheet& sheet);
  ~GenReportStylesAndFormattingPage();

  static const std::vector<CString>& Entries();
  static const char* SelectorOf(int entry);
  static const char* SampleBody();

  // Selects the initial format and shows the report's style sheet.
  void OnInitDialog();
  int GetSelection() const { return m_selection; }
  void SetSelection(int entry) { m_selection = entry; }
  // The preview's style sheet, the working copy.
  std::string GetCss() const;
  void ShowPreview(const std::string* css);
  // The font of a selector as the rules of the working copy give it.
  void ReadFont(const char* selector, LOGFONT& font, COLORREF& colour) const;
  // Runs the font dialog for the selected entry and applies its answer.
  void OnFormatFont();
  void ApplyFont(const char* selector, const GenerateReportFontDialog& dialog);
  void OnSaveAsDefault();
  void OnRestore();
  void OnSetActive();
  void OnApply();
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }
  bool SaveAsDefaultEnabled() const { return m_saveEnabled; }
  bool RestoreEnabled() const { return m_restoreEnabled; }
  HtmlDocument* Preview() const;
  // The preview on screen: the working copy's view takes the place of the
  // static control id of page and shows the sample with the working style
  // sheet. False when page has no such control.
  bool CreatePreviewWindow(CWnd& page, UINT id);
  HtmlView& PreviewView() { return *m_preview; }

private:
  GenerateReportStylesAndFormattingSheet& m_sheet;
  std::unique_ptr<HtmlView> m_preview;
  int m_selection = 0;
  bool m_modified = false, m_saveEnabled = true, m_restoreEnabled = true;
};

class GenerateReportCSSPage {
public:
  explicit GenerateReportCSSPage(GenerateReportStylesAndFormattingSheet& sheet) : m_sheet(sheet) {}
  // The working copy, one declaration a line.
  void OnSetActive();
  void OnKillActive();
  void OnApply();
  CString GetText() const { return m_text; }
  // What typing in the edit does.
  void SetText(const CString& text) {
    m_text = text;
    m_modified = true;
  }
  bool IsModified() const { return m_modified; }

private:
  GenerateReportStylesAndFormattingSheet& m_sheet;
  CString m_text;
  bool m_modified = false;
};

class GenerateReportStylesAndFormattingSheet {
public:
  GenerateReportStylesAndFormattingSheet(HtmlDocument* report, GenerateReportHelper* helper, CWnd* parent);
  ~GenerateReportStylesAndFormattingSheet();
  CString initialFormat;
  HtmlDocument* GetReportDocument() const { return m_report; }
  GenerateReportHelper* GetHelper() const { return m_helper; }
  CWnd* GetParent() const { return m_parent; }
  // Makes the pages (styles first, then CSS), shows the styles page.
  void Begin();
  GenReportStylesAndFormattingPage& Styles() { return *m_styles; }
  GenerateReportCSSPage& Css() { return *m_css; }
  // Moving between the pages: 0 styles, 1 CSS.
  void SelectPage(int page);
  // OK (or Apply): the active page is left, then each page applies in order.
  void Apply();
  // The sheet on screen ("Styles And Formatting", the styles page first):
  // the pages' windows drive the working copy above. IDOK after OK.
  INT_PTR DoModal();
  // Control ids of the pages' windows.
  enum : UINT {
    kStylesTemplate = 29000, kCssTemplate = 29097, kEntryList = 29236, kFormatButton = 29232,
    kSaveDefaultButton = 29350, kRestoreButton = 29352, kPreview = 29229, kCssEdit = 29226
  };
  // Where the sheet keeps its size and position between openings.
  static constexpr const char* kPlacementSection = "WindowPos\\GenerateReportStylesAndFormattingSheet";

private:
  HtmlDocument* m_report;
  GenerateReportHelper* m_helper;
  CWnd* m_parent;
  std::unique_ptr<GenReportStylesAndFormattingPage> m_styles;
  std::unique_ptr<GenerateReportCSSPage> m_css;
  int m_page = 0;
};
