#pragma once
// The label styles of a 2D plot in the settings dialog: the "Labels" node
// with one sub-node per style, the "Label Style" tab (offset, rotation,
// connector line, colour) that edits every selected style at once, and the
// handler's font tab. Rotation is offered only while every edited style's
// font is scalable; the font tab's choice counts as soon as the style tab
// is shown again. See LabelStyleHandlerBase for what the handler shares
// with the 3D one.
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplotviews/labels/LabelStyleHandlerBase.h"

namespace OvPlot {
class OvLabel2D;
class Plot2DLabels;
}  // namespace OvPlot

constexpr UINT IDD_LABEL2D_STYLE_PAGE = 15127;
constexpr UINT IDC_LABEL2D_OFFSET = 15145;
constexpr UINT IDC_LABEL2D_ROTATION = 15146;
constexpr UINT IDC_LABEL2D_LINE_WIDTH = 15147;
constexpr UINT IDC_LABEL2D_LINE_PATTERN = 15148;

class Label2DStylePage : public LabelStylePageBase {
public:
  using Styles = std::vector<boost::shared_ptr<OvPlot::OvLabel2D>>;
  Label2DStylePage();
  ~Label2DStylePage() override;
  void SetLabels(const Styles& styles, std::vector<OvPlot::FontInfo>* fonts, const std::vector<unsigned>& fontIndexes,
                 OvPlot::OvSettingsHandler* handler);
  const Styles& GetLabels() const { return m_styles; }
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  void UpdateControls();

protected:
  std::vector<OvPlot::OvLabelStyle*> EditedStyles() const override;
  void SetConnected(bool on) override;
  void OnOffset();
  void OnRotation();
  void OnLineWidth();
  void OnLinePattern();
  DECLARE_MESSAGE_MAP()

private:
  // Gives each edited style the font the font tab holds for it.
  void SyncFonts();
  bool AllFontsScalable() const;
  // A number field: the value typed goes to every style that differs.
  void SetNumber(UINT id, float (*get)(const OvPlot::OvLabel2D&), void (*set)(OvPlot::OvLabel2D&, float));

  Styles m_styles;
  std::vector<OvPlot::FontInfo>* m_fonts = nullptr;
  std::vector<unsigned> m_fontIndexes;
};

Label2DStylePage* GetLabel2DStylePage();

namespace OvPlot {

class Label2DStyleParentHandler : public LabelStyleHandlerBase<OvLabel2D, Plot2DLabels> {
public:
  explicit Label2DStyleParentHandler(BasePropertyPageHelper* helper) : LabelStyleHandlerBase(helper) {}

protected:
  OvSettingsPropertyPage* ShowStylePage(const SubHandlerList& selection) override;
  OvSettingsPropertyPage* StylePage() const override;
};

}  // namespace OvPlot
