#pragma once
// The program's report helper: the one object the report generator asks for
// the contents of every placeholder of a report page. It answers from the
// open document: its project, the project's active model and the
// document's template configuration. Plots become PNG pictures in the
// report's files folder, lists HTML tables, sub-templates the bodies of the
// built-in pages, and named placeholders the facts of the analysis.
// User-interface thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "reportgen/GenerateReportHelper.h"

class OzmiraWaitPopup;

class ConditionalCalculator;
class ConfigurationSection;
class OzmiraModel;
class OzmiraProject;
class ProjectData;

class OzmiraReportHelper : public GenerateReportHelper {
public:
  static OzmiraReportHelper* Instance();

  CString GetDefaultStyleSheet() const override;
  CString GetFilesDir() const override;
  CString GetDefaultTemplateDir() const override;
  CString GetDefaultTemplateFileName() const override;
  CString GetDefaultFileName() const override;
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override;
  CString OnResetPlaceholder(const PlaceholderItem& item) override;
  bool OnStartUpdate() override;
  void OnEndUpdate() override;

  // A new picture file in the files folder ("png" when extension is null);
  // empty without a project.
  CString GetImageFileName(const char* extension = nullptr) const;

  // The favourites: section is positioned at the document holding the
  // element "Plot", "Plot3D" or "List".
  CString InsertPlot(ConfigurationSection& favourite);
  CString InsertPlot3D(ConfigurationSection& favourite);
  CString InsertList(ConfigurationSection& favourite);
  CString InsertSubTemplate(const PlaceholderItem& item);

  // "Add to report": the active plot or list window's definition becomes a
  // placeholder, filled at once, that the report view inserts where the
  // user clicks next. False when the active view shows no data series.
  static bool AddActiveViewToReport();

  // The value of a named placeholder; empty for an id that is not named here
  // (the caller then asks the report generator's own placeholders).
  CString UpdateNamedPlaceholder(const PlaceholderItem& item);
  CString UpdateTextPlaceholder(const PlaceholderItem& item);

  // One conditional section's values: the prediction set (-1: dataset 1)
  // and the result vectors computed for it.
  struct ConditionalCache {
    int predictionSet = -1;
    std::map<std::string, std::shared_ptr<ProjectData>> vectors;
    // The values of "DModXPS+" in one run, read once from its vector: a
    // section repeated per observation reads one each time.
    std::vector<float> distances;
    bool distancesMade = false;
  };
  CString UpdateConditionalPlaceholder(const PlaceholderItem& item, ConditionalCache& cache);
  CString EvaluateConditional(ConditionalCache& cache, ConditionalCalculator& calculator, const CString& contents,
                              int index);

  // The text shown while a report is generated; back to the standard text
  // after every start.
  CString m_waitText;
  // The wait popup of the generation under way (it says "Done" and fades
  // when the generation ends).
  std::unique_ptr<OzmiraWaitPopup> m_waitPopup;

  // While not empty, the pictures of a report go into this folder (a run's
  // own, removed with it) instead of the files folder shared below the
  // temporary folder.
  void SetFilesFolderOverride(const CString& folder) { m_filesFolderOverride = folder; }
  // While set, a plot whose picture file cannot be written (a full disk)
  // ends the generation with the system's reason, so that a report written
  // unattended is written whole or not at all; otherwise the page shows
  // the plot's failure text in its place.
  void SetRefuseUnwrittenPictures(bool refuse) { m_refuseUnwrittenPictures = refuse; }

  static const char kWaitText[];
  static const char kPlotFailure[];
  static const char kListFailure[];
  static const char kNotAvailable[];

private:
  OzmiraReportHelper();
  ~OzmiraReportHelper();
  CString InsertPicture(ConfigurationSection& favourite, const char* element);
  // The data of the favourite being filled, for the failure texts.
  CString m_favouriteXml;
  CString m_filesFolderOverride;
  bool m_refuseUnwrittenPictures = false;
};

// The report's percentages, the one rule for them all: a fraction times
// 100 as a whole number, truncated (toward zero) for fits and predictive
// abilities, rounded half up for noise levels, so R2X(cum) 0.93785 is 93 %
// and 0.999 is 99 %. A missing (-99) or non-finite fraction has none.
enum class PercentRounding { Truncate, Round };
bool ReportPercent(double fraction, PercentRounding rounding, int& percent);
// "%d%%" of the percentage; "<strong>N/A</strong>" when there is none.
CString FormatReportPercent(double fraction, PercentRounding rounding = PercentRounding::Truncate);
// The noise level's fraction 1 - sqrt(q * r) of fit r and predictive
// ability q (raised to 0.1 when not above it); -99 when r or q is missing.
double NoiseFraction(double r, double q);
// The noise level of a model with components components, as a percentage.
CString FormatNoiseLevel(int components, double r, double q);
// The prediction-set number a "Predictions=N" properties text names (the
// whole number after "="); -1 when the text names none.
int PredictionSetOfProperties(const CString& properties);
