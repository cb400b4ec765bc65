#pragma once
// The page that edits a font: face, style, size, strikeout and underline,
// for one or several fonts at once. Each font sits behind a helper; with
// several helpers the page shows what their fonts share and an edit
// changes that one property of every font. Stored helpers hold a copy and
// write it back on apply (SetHelper); live helpers read and write a chart
// object's font at once (SetHelpers).
#include <memory>
#include <vector>

#include "platform/window/GdiObjects.h"
#include "plot/chart/ChartModel.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/pages/FontCombos.h"
#include "plot/pages/PlotSettingsPropertyPage.h"
#include "winframework/dialogs/PropertyPageHelper.h"

class Chart;
class CRichEditCtrl;
class GridLayout;

namespace PlotFonts {
// Windows' MulDiv: a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);
// Copies name into the face-name field, cut to at most 31 bytes at a
// character boundary of its UTF-8 text.
void SetFaceName(LOGFONT& font, const char* name);
}  // namespace PlotFonts

class FontPage : public PlotSettingsPropertyPage {
public:
  class FontPageHelper : public BasePropertyPageHelper {
  public:
    FontPageHelper();
    bool Update() override { return true; }
    virtual void GetLogFont(LOGFONT& out) const { out = m_font; }
    virtual void SetLogFont(const LOGFONT& font) { m_font = font; }
    virtual bool IsSizeEditable() const { return true; }

  protected:
    LOGFONT m_font;
  };

  FontPage();
  ~FontPage() override;

  // A stored helper: it becomes the page's property-page helper.
  void SetHelper(FontPageHelper* helper);
  // Live helpers, in order; the page then has no property-page helper.
  void SetHelpers(const std::vector<FontPageHelper*>& helpers);
  const std::vector<FontPageHelper*>& GetHelpers() const { return m_helpers; }
  void UpdateControls();
  int GetResolution() const { return m_resolution; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  BOOL OnApplyToAll() override { return OnApply(); }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnFontChange();
  void OnStyleChange();
  void OnSizeChange();
  void OnSizeEditChange();
  void OnStrikeoutClicked();
  void OnUnderlineClicked();
  DECLARE_MESSAGE_MAP()

private:
  template <typename Edit>
  void EditAll(Edit edit);
  void UpdateSample();
  void FillSizesKeeping(const char* face, const CString& sizeText);
  void SizeFromText(const CString& text);

  std::unique_ptr<CRichEditCtrl> m_sample;
  CSizeComboBox m_size;
  CComboBox m_style;
  CFontComboBox m_font;
  CString m_sampleText;
  std::vector<FontPageHelper*> m_helpers;
  int m_resolution = 96;
};

// Writes its font into the x axis's tick-label and title font (kind 2).
class AxisFontHelper : public FontPage::FontPageHelper {
public:
  AxisFontHelper(Chart* chart, GridLayout* grid) : m_chart(chart), m_grid(grid) {}
  bool Update() override;

private:
  Chart* m_chart;
  GridLayout* m_grid;
};

class LegendFontHelper : public FontPage::FontPageHelper {
public:
  LegendFontHelper(Chart* chart, GridLayout* grid) : m_chart(chart), m_grid(grid) {}
  bool Update() override;

private:
  Chart* m_chart;
  GridLayout* m_grid;
};

// The TrueType font of a 3D chart's labels (its size is the label's).
class TrueTypeFontHelper : public FontPage::FontPageHelper {
public:
  TrueTypeFontHelper(Chart* chart, GridLayout* grid) : m_chart(chart), m_grid(grid) {}
  bool Update() override;
  bool IsSizeEditable() const override { return false; }

private:
  Chart* m_chart;
  GridLayout* m_grid;
};

// Live helpers: they read and write a chart object's font at once.
// The font of alarm zone n of a 2D chart (0: the template zone); a zone
// that does not exist reads as the zeroed font and takes no edit.
class AlarmZonesFontHelper : public FontPage::FontPageHelper {
public:
  AlarmZonesFontHelper(Chart* chart, int zone) : m_chart(chart), m_zone(zone) {}
  void GetLogFont(LOGFONT& out) const override;
  void SetLogFont(const LOGFONT& font) override;

private:
  Font* ZoneFont() const;
  Chart* m_chart;
  int m_zone;
};

// The font of one of a label page's working labels; an edit marks that
// page changed, so that its apply carries the font.
class LabelFontHelper : public FontPage::FontPageHelper {
public:
  LabelFontHelper(OvPropertyPage* page, Chart2DLabel::Chart2DLabelImp* label) : m_page(page), m_label(label) {}
  LabelFontHelper(const LabelFontHelper& other) : FontPage::FontPageHelper(), m_page(other.m_page), m_label(other.m_label) {}
  void GetLogFont(LOGFONT& out) const override;
  void SetLogFont(const LOGFONT& font) override;

private:
  OvPropertyPage* m_page;
  Chart2DLabel::Chart2DLabelImp* m_label;
};

class SetAxisFont : public PlotInfoManip {
public:
  explicit SetAxisFont(const LOGFONT* font) : m_font(font) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  const LOGFONT* m_font;
};

class SetLegendFont : public PlotInfoManip {
public:
  // dimension 1 or 2: only the plots of that kind; 0 every plot.
  explicit SetLegendFont(const LOGFONT* font, int dimension = 0) : m_font(font), m_dimension(dimension) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  const LOGFONT* m_font;
  int m_dimension;
};

class UpdateChart3DLabelsManip : public PlotInfoManip {
public:
  UpdateChart3DLabelsManip(const LOGFONT* font, bool trueType) : m_font(font), m_trueType(trueType) {}
  using PlotInfoManip::operator();
  void operator()(PlotInfo* info) const override;

private:
  const LOGFONT* m_font;
  bool m_trueType;
};
