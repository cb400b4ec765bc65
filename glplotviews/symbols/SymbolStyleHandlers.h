#pragma once
// The handlers behind the "Symbols" and "Regions" nodes of a 3D plot's
// settings tree: one sub-node per style of the plot's style set, edited on
// the symbol (or region) style page through working copies. The handlers
// follow the set: added, removed and retitled styles change their nodes.
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "glplotviews/settings/OvSettingsHandler.h"
#include "glplotviews/symbols/SymbolStylePage.h"

namespace OvPlot {

class Plot3DStyles;
class SymbolStyle;

class SymbolStyleParentHandler : public OvSettingsHandler {
public:
  SymbolStyleParentHandler();
  ~SymbolStyleParentHandler() override;

  void SetStyles(const boost::shared_ptr<Plot3DStyles>& styles, BasePropertyPageHelper* helper);
  void ReloadStyles();

  unsigned NumSettingsHandlers() const override { return unsigned(m_live.size()); }
  std::string GetHandlerString(unsigned index) const override;
  void GetSubHandlers(SubHandlerList& list) const override;
  bool HasSubHandlers() const override { return true; }
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;
  // The live style at that position; empty past the end.
  virtual boost::shared_ptr<SymbolStyle> GetSymbolStyle(unsigned index) const;

  // The first live style matching each (name, position) pair: position -1
  // matches any; the name must equal the style's display name.
  void GetSelectedStyles(const SubHandlerList& selection, SymbolStyleList& live, SymbolStyleList& working) const;
  const SymbolStyleList& GetWorkingStyles() const { return m_working; }
  const SubHandlerList& GetSelection() const { return m_selection; }

protected:
  std::string m_prefix = "Symbol";
  SubHandlerList m_selection;

private:
  void OnStyleAdded(const boost::shared_ptr<SymbolStyle>& style);
  void OnStyleRemoved(const boost::shared_ptr<SymbolStyle>& style);
  void OnStyleTitleChanged(const boost::shared_ptr<SymbolStyle>& style);
  void Disconnect();

  SymbolStyleList m_live;
  SymbolStyleList m_working;
  boost::signals2::connection m_added, m_removed, m_titled;
  boost::shared_ptr<Plot3DStyles> m_styles;
};

class RegionStyleParentHandler : public SymbolStyleParentHandler {
public:
  RegionStyleParentHandler();
  // An empty selection shows the no-properties page.
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
};

}  // namespace OvPlot
