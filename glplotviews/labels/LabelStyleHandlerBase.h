#pragma once
// What the label style handlers of the 3D and the 2D plot share: the
// "Labels" node with one sub-node per style of the plot's labels object
// ("Label 1", "Label 2", ...), working copies of the styles and their
// fonts that the pages edit, Apply and Cancel between them and the live
// styles, and following the styles the plot adds or removes. Only the
// style page and what a style's copy and font consist of differ; the two
// instances are made in LabelStyleHandlerBase.cpp. Also the few control
// helpers both style pages share.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "glplot/fonts/FontInfo.h"
#include "glplotviews/settings/OvSettingsHandler.h"

class CColourPickerXP;
class CWnd;
class OvFreetypeFontPage;
class OvSettingsPropertyPage;

namespace OvPlot {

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

// The controls both label style pages have: the three-state boxes, the
// anchor list and the text colour button.
namespace labelstylecontrols {

// Makes id a plain (non-automatic) three-state box.
void MakeThreeState(CWnd& page, unsigned id);
// A click: unchecked or undecided becomes checked, checked unchecked;
// returns the new state.
bool ClickThreeState(CWnd& page, unsigned id);
void ShowThreeState(CWnd& page, unsigned id, bool same, bool on);
void FillAnchors(CWnd& page, unsigned id);
// The anchor's item, or no item where the styles disagree.
void ShowAnchor(CWnd& page, unsigned id, bool same, int attach);
// False while no item is selected.
bool ChosenAnchor(CWnd& page, unsigned id, int& attach);
void ShowColour(CColourPickerXP* picker, bool same, unsigned colour);
// The engine colour of a picker choice, shown on the picker.
unsigned TakeChosenColour(CColourPickerXP* picker, unsigned long colorRef);

}  // namespace labelstylecontrols
