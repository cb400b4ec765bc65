#pragma once
// The label styles of a 3D plot in the settings dialog: the "Labels" node
// with one sub-node per style ("Label 1", "Label 2", ...), the "Label
// Style" tab that edits every selected style at once (a setting on which
// they disagree shows as undecided and is written only when set), and the
// handler's font tab. The pages edit working copies; Apply copies them
// into the plot's styles. Styles the plot adds or removes are followed.
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplotviews/labels/LabelStyleHandlerBase.h"

namespace OvPlot {
class OvLabel;
class Plot3DLabels;
}  // namespace OvPlot

constexpr UINT IDD_LABEL_STYLE_PAGE = 15008;
constexpr UINT IDC_LABEL_OFFSET_X = 15014;
constexpr UINT IDC_LABEL_OFFSET_Y = 15016;
constexpr UINT IDC_LABEL_OFFSET_Z = 15018;

class LabelStylePage : public LabelStylePageBase {
public:
  using Styles = std::vector<boost::shared_ptr<OvPlot::OvLabel>>;
  LabelStylePage();
  ~LabelStylePage() override;
  void SetLabels(const Styles& styles, OvPlot::OvSettingsHandler* handler);
  const Styles& GetLabels() const { return m_styles; }
  BOOL OnInitDialog() override;
  void UpdateControls();

protected:
  std::vector<OvPlot::OvLabelStyle*> EditedStyles() const override;
  void SetConnected(bool on) override;
  void OnOffsetX() { OnOffset(0, IDC_LABEL_OFFSET_X); }
  void OnOffsetY() { OnOffset(1, IDC_LABEL_OFFSET_Y); }
  void OnOffsetZ() { OnOffset(2, IDC_LABEL_OFFSET_Z); }
  DECLARE_MESSAGE_MAP()

private:
  void OnOffset(int component, UINT id);

  Styles m_styles;
};

LabelStylePage* GetLabelStylePage();

namespace OvPlot {

class LabelStyleParentHandler : public LabelStyleHandlerBase<OvLabel, Plot3DLabels> {
public:
  explicit LabelStyleParentHandler(BasePropertyPageHelper* helper) : LabelStyleHandlerBase(helper) {}

protected:
  OvSettingsPropertyPage* ShowStylePage(const SubHandlerList& selection) override;
  OvSettingsPropertyPage* StylePage() const override;
};

}  // namespace OvPlot
