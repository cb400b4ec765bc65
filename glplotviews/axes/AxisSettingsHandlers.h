#pragma once
// The settings handlers of a plot's axes: the "Axis" node with its sub-nodes
// "Axis X", "Axis Y" ("Axis Z" in 3D) and "Axis General". The pages edit a
// working copy of the live axis object; Apply copies it back, Cancel drops
// it. Range changes of the live axis (zooming, automatic scales) reach the
// working copy at once, so open scale pages show the plot's range.
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include "glplot/fonts/FontInfo.h"
#include "glplotviews/settings/OvSettingsHandler.h"

class AxisScalePage;
class Axis2DScalePage;
class OvFreetypeFontPage;

namespace OvPlot {

class Axis;
class GLAxis2D;
class PlotTitles;

class AxisParentHandler : public OvSettingsHandler {
public:
  AxisParentHandler(boost::shared_ptr<Axis> liveAxis, boost::shared_ptr<PlotTitles> titles,
                    BasePropertyPageHelper* helper);
  explicit AxisParentHandler(BasePropertyPageHelper* helper);
  ~AxisParentHandler() override;

  unsigned NumSettingsHandlers() const override { return 4; }
  std::string GetHandlerString(unsigned index) const override;
  void GetSubHandlers(SubHandlerList& list) const override;
  bool HasSubHandlers() const override { return true; }
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;
  virtual void CreateWorkingAxis();
  virtual void ResetWorkingAxis();

  void SetAxis(boost::shared_ptr<Axis> liveAxis, boost::shared_ptr<PlotTitles> titles, BasePropertyPageHelper* helper);
  void CreateScalePages();
  void OnLiveRangeChanged(unsigned dimension);
  // The settings of the general page, from source into target.
  static void CopyGeneralSettings(const Axis& source, Axis& target);

  const boost::shared_ptr<Axis>& GetLiveAxis() const { return m_live; }
  const boost::shared_ptr<Axis>& GetWorkingAxis() const { return m_working; }
  const std::vector<std::shared_ptr<AxisScalePage>>& GetScalePages() const { return m_scalePages; }
  OvFreetypeFontPage* GetFontPage() const { return m_fontPage.get(); }
  std::vector<FontInfo>& GetFonts() { return m_fonts; }

  // "Axis X", "Axis Y", "Axis Z", "Axis General".
  static const char* const kNodeTexts[4];

protected:
  boost::shared_ptr<Axis> m_live;
  boost::shared_ptr<Axis> m_working;
  boost::shared_ptr<PlotTitles> m_titles;

private:
  std::vector<std::shared_ptr<AxisScalePage>> m_scalePages;
  std::unique_ptr<OvFreetypeFontPage> m_fontPage;
  std::vector<FontInfo> m_fonts;
  std::vector<boost::signals2::connection> m_rangeConnections;
};

class Axis2DParentHandler : public AxisParentHandler {
public:
  explicit Axis2DParentHandler(BasePropertyPageHelper* helper);
  ~Axis2DParentHandler() override;

  unsigned NumSettingsHandlers() const override { return 3; }
  std::string GetHandlerString(unsigned index) const override;
  void AddPages(OvSettingsPropertySheet* sheet, const SubHandlerList& subHandlers) override;
  void UpdatePages() override;
  OvSettingsPropertyPage* ChoosePage(OvSettingsPropertyPage* previous) override;
  bool ApplyChanges() override;
  void ClearChanges() override;
  void CreateWorkingAxis() override;

  void SetAxis(boost::shared_ptr<GLAxis2D> liveAxes, boost::shared_ptr<PlotTitles> titles,
               BasePropertyPageHelper* helper);
  void CreateScalePages();
  const boost::shared_ptr<GLAxis2D>& GetWorkingAxes() const { return m_working2D; }
  const std::vector<std::shared_ptr<Axis2DScalePage>>& Get2DScalePages() const { return m_scalePages2D; }

private:
  boost::shared_ptr<GLAxis2D> m_live2D;
  boost::shared_ptr<GLAxis2D> m_working2D;
  std::vector<std::shared_ptr<Axis2DScalePage>> m_scalePages2D;
};

}  // namespace OvPlot
