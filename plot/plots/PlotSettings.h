#pragma once
// The styles of a 2D plot without the plot: the default configuration of
// the settings file (DefaultPlot2DSettings, with a process-wide instance)
// and a live plot that falls back to it (Plot2DPlotSettings).
#include <memory>

#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"

class ConfigDataChart;
class ConfigurationSection;
class Plot2D;
class Plot2DImp;
class PlotSettingsHandler;
class Title;
struct SeriesData;

class PlotSettings {
public:
  virtual PlotSettings* Copy() const = 0;
  virtual ~PlotSettings();
  virtual bool IsDefault() const = 0;
  // Up to count records for series first, first + 1, ...; how many were filled.
  virtual int GetSeriesData(SeriesData* out, int first, int count) const = 0;
  virtual int GetDefault2DSeriesData(SeriesData* out, int count) const { return GetSeriesData(out, 1, count); }
  virtual bool GetSeriesDataIndex(SeriesData& out, int series) const { return GetSeriesData(&out, series, 1) > 0; }
  virtual int NumberOfSeries() const = 0;
  virtual bool GetNamedSeriesData(SeriesData* out, const char* name) const = 0;
  // A copy of the configuration section (the caller deletes it), or null.
  virtual ConfigurationSection* GetPlotConfig() const = 0;
  virtual void GetDefaultFooterFont(LOGFONT& font) const = 0;
  virtual void SetDefaultFooterFont(const LOGFONT& font) = 0;
  virtual COLORREF GetFooterBackgroundColor() const = 0;
  virtual void SetFooterBackgroundColor(COLORREF colour) = 0;
  virtual COLORREF GetFooterTextColor() const = 0;
  virtual void SetFooterTextColor(COLORREF colour) = 0;
  virtual COLORREF GetHeaderBackgroundColor() const = 0;
  virtual void SetHeaderBackgroundColor(COLORREF colour) = 0;
  virtual COLORREF GetHeaderTextColor() const = 0;
  virtual void SetHeaderTextColor(COLORREF colour) = 0;
  virtual void GetDefaultHeaderFont(LOGFONT& font) const = 0;
  virtual void SetDefaultHeaderFont(const LOGFONT& font) = 0;
  // 0 left, 1 right, 2 centre; any other stored value reads 0.
  virtual int GetHeaderAdjustment() const = 0;
  virtual void SetHeaderAdjustment(int adjustment) = 0;
  virtual int GetFooterAdjustment() const = 0;
  virtual void SetFooterAdjustment(int adjustment) = 0;
  virtual void SetIsHeaderVisible(bool visible) = 0;
  virtual void SetIsFooterVisible(bool visible) = 0;
  virtual bool IsHeaderVisible() const = 0;
  virtual bool IsFooterVisible() const = 0;
};

class DefaultPlot2DSettings : public PlotSettings {
public:
  // Over the handler's current configuration; an empty handler means the
  // default configuration of the default settings file.
  explicit DefaultPlot2DSettings(std::shared_ptr<PlotSettingsHandler> handler = nullptr);
  DefaultPlot2DSettings(const DefaultPlot2DSettings& other);
  DefaultPlot2DSettings& operator=(const DefaultPlot2DSettings& other);
  ~DefaultPlot2DSettings() override;

  // The process-wide settings over the default configuration, made on first use.
  static DefaultPlot2DSettings* Instance();
  // Reads the default configuration afresh into the process-wide settings
  // (after the default settings were restored or replaced).
  static void ReloadInstance();

  PlotSettings* Copy() const override { return new DefaultPlot2DSettings(*this); }
  bool IsDefault() const override { return m_default; }
  int GetSeriesData(SeriesData* out, int first, int count) const override;
  int NumberOfSeries() const override;
  bool GetNamedSeriesData(SeriesData* out, const char* name) const override;
  ConfigurationSection* GetPlotConfig() const override;
  void GetDefaultFooterFont(LOGFONT& font) const override;
  void SetDefaultFooterFont(const LOGFONT& font) override;
  COLORREF GetFooterBackgroundColor() const override;
  void SetFooterBackgroundColor(COLORREF colour) override;
  COLORREF GetFooterTextColor() const override;
  void SetFooterTextColor(COLORREF colour) override;
  COLORREF GetHeaderBackgroundColor() const override;
  void SetHeaderBackgroundColor(COLORREF colour) override;
  COLORREF GetHeaderTextColor() const override;
  void SetHeaderTextColor(COLORREF colour) override;
  void GetDefaultHeaderFont(LOGFONT& font) const override;
  void SetDefaultHeaderFont(const LOGFONT& font) override;
  int GetHeaderAdjustment() const override;
  void SetHeaderAdjustment(int adjustment) override;
  int GetFooterAdjustment() const override;
  void SetFooterAdjustment(int adjustment) override;
  void SetIsHeaderVisible(bool visible) override;
  void SetIsFooterVisible(bool visible) override;
  bool IsHeaderVisible() const override;
  bool IsFooterVisible() const override;

protected:
  // The titles the header and footer operations work on.
  virtual Title& HeaderTitle() const;
  virtual Title& FooterTitle() const;
  int StoredSeriesData(SeriesData* out, int first, int count) const;

private:
  std::unique_ptr<ConfigurationSection> m_section;
  std::unique_ptr<ConfigDataChart> m_chart;
  bool m_default = false;
};

class Plot2DPlotSettings : public DefaultPlot2DSettings {
public:
  Plot2DPlotSettings(Plot2D* plot, std::shared_ptr<PlotSettingsHandler> handler);
  Plot2DPlotSettings(Plot2DImp* imp, std::shared_ptr<PlotSettingsHandler> handler);
  Plot2DPlotSettings(const Plot2DPlotSettings& other) = default;
  Plot2DPlotSettings& operator=(const Plot2DPlotSettings& other) = default;

  PlotSettings* Copy() const override { return new Plot2DPlotSettings(m_imp, m_handler); }
  bool IsDefault() const override;
  int GetSeriesData(SeriesData* out, int first, int count) const override;
  int NumberOfSeries() const override;
  bool GetNamedSeriesData(SeriesData* out, const char* name) const override;
  ConfigurationSection* GetPlotConfig() const override { return nullptr; }

protected:
  Title& HeaderTitle() const override;
  Title& FooterTitle() const override;

private:
  Plot2DImp* m_imp;
  std::shared_ptr<PlotSettingsHandler> m_handler;
};
