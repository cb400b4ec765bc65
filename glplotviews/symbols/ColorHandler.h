#pragma once
// The handler of a plot's highlight style and marking colours: the
// highlight style of its data-to-style mapper on the "Highlight Style"
// page, the mapper's marking colours on the "Marking Color" page.
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplotviews/settings/OvSettingsHandler.h"
#include "glplotviews/symbols/SymbolStylePage.h"

namespace OvPlot {

class DataToStyleMapper;

class ColorHandler : public OvSettingsHandler {
public:
  ColorHandler(const boost::shared_ptr<DataToStyleMapper>& mapper, BasePropertyPageHelper* helper);
  ~ColorHandler() override;

  // The plot got a new mapper; the caller then calls UpdatePages.
  void SetMapper(boost::shared_ptr<DataToStyleMapper> mapper);
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;

  const SymbolStyleList& GetWorkingStyles() const { return m_working; }
  std::vector<unsigned>& GetColors() { return m_colors; }

private:
  void Refill();

  boost::shared_ptr<DataToStyleMapper> m_mapper;
  SymbolStyleList m_live;
  SymbolStyleList m_working;
  std::vector<unsigned> m_colors;
};

}  // namespace OvPlot
