#pragma once
// The header and footer pages: a plot's title (text, alignment, shown or
// not, colours, border) edited in the working chart, and a grid's title
// kept in the page's controls until it is applied. The text field shows
// the alignment as its paragraph alignment; the alignment commands are
// 12646 left, 12647 right and 12648 centre, the buttons of a small tool
// bar below the field's right end (one of the three checked).
#include <memory>

#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/PlotSettingsPropertyPage.h"

class CColourPickerXP;
class CRichEditCtrl;
class CToolBar;
class Chart;
class DummyChart;
class GridLayout;
class Title;

namespace PlotTitles {
// Background, foreground, border type and width, the text (withText), the
// adjustment and the visibility; the font is not copied.
void CopyTitle(const Title& source, Title& target, bool withText);
}  // namespace PlotTitles

class CopyHeaderManip : public PlotInfoManip {
public:
  explicit CopyHeaderManip(const Title& title) : m_title(title) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  const Title& m_title;
};

class CopyFooterManip : public PlotInfoManip {
public:
  explicit CopyFooterManip(const Title& title) : m_title(title) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  const Title& m_title;
};

class HeaderPage : public PlotSettingsPropertyPage {
public:
  // title 0 the header, 1 the footer.
  HeaderPage(Chart* chart, DummyChart* work, int title, GridLayout* grid);
  ~HeaderPage() override;
  void SetTitle(int title);
  int GetTitle() const { return m_title; }
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnAlign(UINT id);
  void OnBorderStyle();
  void OnWidth();
  void OnVisible();
  void OnText();
  LRESULT OnColour(WPARAM colour, LPARAM id);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  Title& Working() const;
  Chart* m_chart;
  DummyChart* m_work;
  int m_title;
  GridLayout* m_grid;
  std::unique_ptr<CComboBox> m_border;
  std::unique_ptr<CRichEditCtrl> m_text;
  std::unique_ptr<CColourPickerXP> m_background;
  std::unique_ptr<CColourPickerXP> m_foreground;
  std::unique_ptr<CToolBar> m_alignBar;
};

class GridLayoutTitlePage : public PlotSettingsPropertyPage {
public:
  GridLayoutTitlePage(GridLayout* grid, int title);
  ~GridLayoutTitlePage() override;
  void SetTitle(int title);
  int GetTitle() const { return m_title; }
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override { return OnApply(); }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnAlign(UINT id);
  void OnEdited() { Changed(); }
  LRESULT OnColour(WPARAM colour, LPARAM id);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  GridLayout* m_grid;
  int m_title;
  std::unique_ptr<CRichEditCtrl> m_text;
  std::unique_ptr<CColourPickerXP> m_background;
  std::unique_ptr<CColourPickerXP> m_foreground;
  std::unique_ptr<CToolBar> m_alignBar;
};
