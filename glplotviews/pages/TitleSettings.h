#pragma once
// The "Titles" tab and the handler behind a plot's header or footer node:
// the handler keeps a working copy of the title the tab edits, and its
// font-handler base adds the "Font" tab after it.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "glplotviews/fonts/OvFreetypeFontHandler.h"

class CColourPickerXP;
class CFont;
class CRichEditCtrl;
class CToolBar;

namespace OvPlot {
class OvMultiLineLabel;
class TitleHandler;
}  // namespace OvPlot

constexpr UINT IDD_TITLE_PAGE = 15080;
constexpr UINT IDC_TITLE_BACKGROUND = 15081;
constexpr UINT IDC_TITLE_TEXT_COLOR = 15082;
constexpr UINT IDC_TITLE_VISIBLE = 15084;
constexpr UINT IDC_TITLE_TEXT = 15085;
constexpr UINT IDC_TITLE_ALIGN_LEFT = 15100;
constexpr UINT IDC_TITLE_ALIGN_RIGHT = 15101;
constexpr UINT IDC_TITLE_ALIGN_CENTER = 15102;
constexpr UINT IDC_TITLE_BORDER_VISIBLE = 15103;
constexpr UINT IDC_TITLE_MARGIN = 15104;
constexpr UINT IDC_TITLE_ANCHOR = 15106;
constexpr UINT IDC_TITLE_BORDER_WIDTH = 15097;
// The alignment tool bar (its buttons: left, centre, right).
constexpr UINT IDR_TITLE_ALIGN_BAR = 15099;

class OvTitlePage : public OvSettingsPropertyPage {
public:
  OvTitlePage();
  ~OvTitlePage() override;
  void SetTitle(const boost::shared_ptr<OvPlot::OvMultiLineLabel>& live,
                const boost::shared_ptr<OvPlot::OvMultiLineLabel>& working, std::vector<OvPlot::FontInfo>* fonts,
                OvPlot::TitleHandler* handler);
  BOOL OnInitDialog() override;
  // The font tab may have changed the title's font: the text box shows it.
  BOOL OnSetActive() override;
  void UpdateControls();
  // Shows alignment (0 left, 1 right, 2 centre) in the text box and on the
  // tool bar.
  void SetTextAlignment(int alignment);
  CToolBar& GetAlignmentBar() { return *m_alignBar; }

protected:
  void OnTextChanged();
  void OnVisibleClicked();
  void OnBorderVisibleClicked();
  void OnBorderWidthChanged();
  void OnMarginChanged();
  void OnAnchorChanged();
  void OnAlignLeft() { Align(0); }
  void OnAlignRight() { Align(1); }
  void OnAlignCenter() { Align(2); }
  void OnAlignCommand(UINT id) {
    if (id == IDC_TITLE_ALIGN_LEFT) OnAlignLeft();
    else if (id == IDC_TITLE_ALIGN_RIGHT) OnAlignRight();
    else OnAlignCenter();
  }
  LRESULT OnColourSelected(WPARAM colour, LPARAM id);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  void Align(int alignment);
  bool Checked(UINT id) const;
  CRichEditCtrl* TextBox() const;
  // The text box in the title's font, text colour and background.
  void ShowTextFont();
  void ShowTextColours();
  void PlaceAlignmentBar();
  std::unique_ptr<CToolBar> m_alignBar;
  std::unique_ptr<CFont> m_textFont;
  boost::shared_ptr<OvPlot::OvMultiLineLabel> m_live, m_working;
  std::vector<OvPlot::FontInfo>* m_fonts = nullptr;
  bool m_updating = false;
  std::unique_ptr<CColourPickerXP> m_background, m_text;
};

OvTitlePage* GetTitlePage();

namespace OvPlot {

class TitleHandler : public OvFreetypeFontHandler {
public:
  TitleHandler(const boost::shared_ptr<OvMultiLineLabel>& title, BasePropertyPageHelper* helper);
  ~TitleHandler() override;
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;
  OvMultiLineLabel& Working() { return *m_working; }
  // The settings a title carries over; the font travels through the font
  // handler.
  static void CopyTitle(const OvMultiLineLabel& from, OvMultiLineLabel& to);

private:
  boost::shared_ptr<OvMultiLineLabel> m_live, m_working;
};

}  // namespace OvPlot
