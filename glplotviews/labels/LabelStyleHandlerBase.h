#pragma once
// What the label style handlers of the 3D and the 2D plot share: the
// "Labels" node with one sub-node per style of the plot's labels object
// ("Label 1", "Label 2", ...), working copies of the styles and their
// fonts that the pages edit, Apply and Cancel between them and the live
// styles, and following the styles the plot adds or removes. Only the
// style page and what a style's copy and font consist of differ; the two
// instances are made in LabelStyleHandlerBase.cpp. Also the base of both
// style pages.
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

// The controls both label style pages have.
constexpr UINT IDC_LABEL_COLOR = 15068;
constexpr UINT IDC_LABEL_ANCHOR = 15069;
constexpr UINT IDC_LABEL_SHOW = 15072;
constexpr UINT IDC_LABEL_CONNECTED = 15076;

namespace OvPlot {

class OvLabelStyle;

template <class Style, class Labels>
class LabelStyleHandlerBase : public OvSettingsHandler {
public:
  using LabelPtr = boost::shared_ptr<Style>;
  explicit LabelStyleHandlerBase(BasePropertyPageHelper* helper);
  ~LabelStyleHandlerBase() override;

  void SetLabels(const boost::shared_ptr<Labels>& labels, BasePropertyPageHelper* helper);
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
  const std::vector<FontInfo>& GetFonts() const { return m_fonts; }
  OvFreetypeFontPage* GetFontPage() const { return m_fontPage.get(); }

protected:
  // The handler's style page, pointed at the styles of the selection.
  virtual OvSettingsPropertyPage* ShowStylePage(const SubHandlerList& selection) = 0;
  virtual OvSettingsPropertyPage* StylePage() const = 0;
  std::vector<FontInfo>& Fonts() { return m_fonts; }

private:
  void OnLabelAdded(const LabelPtr& style);
  void OnLabelRemoved(const LabelPtr& style);
  static std::string EntryName(std::size_t position);

  std::vector<std::pair<std::string, LabelPtr>> m_entries;
  std::vector<LabelPtr> m_working;
  boost::signals2::connection m_added;
  boost::signals2::connection m_removed;
  std::unique_ptr<OvFreetypeFontPage> m_fontPage;
  std::vector<FontInfo> m_fonts;
  boost::shared_ptr<Labels> m_labels;
  SubHandlerList m_selection;
};

}  // namespace OvPlot

// What both label style pages have: the three-state boxes "Show label"
// and the connected box, the anchor list and the text colour button, with
// their edits going to every edited style.
class LabelStylePageBase : public OvSettingsPropertyPage {
public:
  explicit LabelStylePageBase(UINT templateId);
  ~LabelStylePageBase() override;

protected:
  // The edited working styles, as their common part.
  virtual std::vector<OvPlot::OvLabelStyle*> EditedStyles() const = 0;
  template <class Styles>
  static std::vector<OvPlot::OvLabelStyle*> CommonParts(const Styles& styles) {
    std::vector<OvPlot::OvLabelStyle*> out;
    for (const auto& s : styles) out.push_back(s.get());
    return out;
  }
  // The 3D style keeps the connected flag in its common part, the 2D one
  // a flag of its own.
  virtual void SetConnected(bool on) = 0;

  // The boxes' style, the anchors and a new picker for a new window.
  void InitCommonControls();
  void ShowAnchor(bool same, int attach);
  void ShowColour(bool same, unsigned colour);
  void ShowThreeState(unsigned id, bool same, bool on);

  void OnShow();
  void OnConnected();
  void OnAnchor();
  LRESULT OnColourChosen(WPARAM colour, LPARAM id);
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CColourPickerXP> m_colour;
  bool m_updating = false;

private:
  // Unchecked or undecided becomes checked, checked unchecked.
  bool ClickThreeState(unsigned id);
};
