#pragma once
// The label styles of a 3D plot in the settings dialog: the "Labels" node
// with one sub-node per style ("Label 1", "Label 2", ...), the "Label
// Style" tab that edits every selected style at once (a setting on which
// they disagree shows as undecided and is written only when set), and the
// handler's font tab. The pages edit working copies; Apply copies them
// into the plot's styles. Styles the plot adds or removes are followed.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "glplot/fonts/FontInfo.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "glplotviews/settings/OvSettingsPropertyPage.h"

class CColourPickerXP;
class OvFreetypeFontPage;

namespace OvPlot {
class OvLabel;
class Plot3DLabels;
}  // namespace OvPlot

constexpr UINT IDD_LABEL_STYLE_PAGE = 15008;
constexpr UINT IDC_LABEL_OFFSET_X = 15014;
constexpr UINT IDC_LABEL_OFFSET_Y = 15016;
constexpr UINT IDC_LABEL_OFFSET_Z = 15018;
constexpr UINT IDC_LABEL_COLOR = 15068;
constexpr UINT IDC_LABEL_ANCHOR = 15069;
constexpr UINT IDC_LABEL_SHOW = 15072;
constexpr UINT IDC_LABEL_CONNECTED = 15076;

class LabelStylePage : public OvSettingsPropertyPage {
public:
  using Styles = std::vector<boost::shared_ptr<OvPlot::OvLabel>>;
  LabelStylePage();
  ~LabelStylePage() override;
  void SetLabels(const Styles& styles, OvPlot::OvSettingsHandler* handler);
  const Styles& GetLabels() const { return m_styles; }
  BOOL OnInitDialog() override;
  void UpdateControls();

protected:
  void OnShow();
  void OnConnected();
  void OnAnchor();
  void OnOffsetX() { OnOffset(0, IDC_LABEL_OFFSET_X); }
  void OnOffsetY() { OnOffset(1, IDC_LABEL_OFFSET_Y); }
  void OnOffsetZ() { OnOffset(2, IDC_LABEL_OFFSET_Z); }
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

private:
  void OnOffset(int component, UINT id);
  bool ThreeStateClick(UINT id);

  Styles m_styles;
  std::unique_ptr<CColourPickerXP> m_colour;
  bool m_updating = false;
};

LabelStylePage* GetLabelStylePage();

namespace OvPlot {

class LabelStyleParentHandler : public OvSettingsHandler {
public:
  using LabelPtr = boost::shared_ptr<OvLabel>;
  explicit LabelStyleParentHandler(BasePropertyPageHelper* helper);
  ~LabelStyleParentHandler() override;

  void SetLabels(const boost::shared_ptr<Plot3DLabels>& labels, BasePropertyPageHelper* helper);
  void RebuildLabels();

  unsigned NumSettingsHandlers() const override { return unsigned(m_entries.size()); }
  std::string GetHandlerString(unsigned index) const override;
  void GetSubHandlers(SubHandlerList& list) const override;
  bool HasSubHandlers() const override { return true; }
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;

  std::vector<LabelPtr> GetSelectedLabels(const SubHandlerList& list) const;
  std::vector<unsigned> GetSelectedIndexes(const SubHandlerList& list) const;
  const std::vector<LabelPtr>& GetWorkingStyles() const { return m_working; }
  OvFreetypeFontPage* GetFontPage() const { return m_fontPage.get(); }

private:
  void OnLabelAdded(const LabelPtr& style);
  void OnLabelRemoved(const LabelPtr& style);
  static std::string EntryName(std::size_t position);
  static FontInfo FontOf(const OvLabel& style);
  static void CopyLabelStyle(const OvLabel& source, OvLabel& target);

  std::vector<std::pair<std::string, LabelPtr>> m_entries;
  std::vector<LabelPtr> m_working;
  boost::signals2::connection m_added;
  boost::signals2::connection m_removed;
  std::unique_ptr<OvFreetypeFontPage> m_fontPage;
  std::vector<FontInfo> m_fonts;
  boost::shared_ptr<Plot3DLabels> m_labels;
  SubHandlerList m_selection;
};

}  // namespace OvPlot
