#pragma once
// The "Titles" tab and the handler behind a plot's header or footer node:
// the handler keeps a working copy of the title the tab edits, and its
// font-handler base adds the "Font" tab after it.
#include <memory>

#include <boost/shared_ptr.hpp>

#include "glplotviews/fonts/OvFreetypeFontHandler.h"

class CColourPickerXP;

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

class OvTitlePage : public OvSettingsPropertyPage {
public:
  OvTitlePage();
  ~OvTitlePage() override;
  void SetTitle(const boost::shared_ptr<OvPlot::OvMultiLineLabel>& live,
                const boost::shared_ptr<OvPlot::OvMultiLineLabel>& working, std::vector<OvPlot::FontInfo>* fonts,
                OvPlot::TitleHandler* handler);
  BOOL OnInitDialog() override;
  void UpdateControls();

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
  LRESULT OnColourSelected(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  void Align(int alignment);
  bool Checked(UINT id) const;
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
