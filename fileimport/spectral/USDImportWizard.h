#pragma once
// The two pages of the spectral import wizard as state models: the window
// layer draws them later and forwards the user's clicks and edits to the
// handlers; tests script them the same way. Both pages edit one
// USDConstraints that the reader's options step owns, and ask the reader how
// many points the settings leave. Messages go through the import's user
// interface (ImportUserInterface::MessageBox), with the page caption.
#include <string>
#include <utility>
#include <vector>

class USDConstraints;

// What the pages ask of the reader.
class USDImportSource {
public:
  virtual ~USDImportSource() = default;
  // The reader's column count: the kept points plus 2.
  virtual int GetNumCols() = 0;
  virtual void SetConstraints(const USDConstraints& constraints) = 0;
  // Uniform axes (Galactic SPC).
  virtual double GetFirstPoint() { return 0; }
  virtual double GetLastPoint() { return 0; }
  virtual double GetPointSpacing() { return 0; }
  // Chromatogram runs (AIA/ANDI).
  virtual double GetDelay() { return 0; }
  virtual double GetEndTime() { return 0; }
  virtual double GetSamplingInterval() { return 0; }
  virtual std::string GetRetentionUnit() { return {}; }
  virtual int GetNumberOfSelectedFiles() { return 1; }
  virtual std::vector<std::pair<float, float>> GetPeakRanges() { return {}; }
};

// Wizard buttons a page shows.
enum USDWizardButtons { USDWizardBack = 1, USDWizardNext = 2, USDWizardFinish = 4 };

class USDImportWiz {
public:
  enum FileFormats { GalacticSPC = 0, AIAChromatography = 1 };

  USDImportWiz(USDConstraints* constraints, USDImportSource* reader, int format);

  void OnInitDialog();
  // The buttons shown; Enabler recomputes them after a click on the
  // reduction choice.
  unsigned OnSetActive();
  unsigned Enabler();
  // Stores the two choices; Next goes to page 2, Finish keeps every point.
  void OnWizardNext();
  bool OnWizardFinish();

  // Controls: 14022 / 14020 (include the ordinal values: yes / no),
  // 14021 / 14019 (reduce: yes / no), 14026 (the point count text).
  bool includeOrdinalsChecked = true;
  bool reduceChecked = false;
  std::string pointCountText;
  unsigned buttons = 0;

private:
  USDConstraints* constraints_;
  USDImportSource* reader_;
  int format_;
};

class USDImportWiz2 {
public:
  static constexpr int kMaxIntervals = 200;

  USDImportWiz2(USDConstraints* constraints, USDImportSource* reader, int format);

  void OnInitDialog(const char* caption = "Import Data");
  unsigned OnSetActive();
  void OnAdd();
  void OnRemove();
  // The path comes from the window layer's file dialog; empty: cancelled.
  void OnSave(const std::string& path);
  void OnLoad(const std::string& path);
  void OnDefaults();
  void OnAverageSwitch(bool checked);
  void OnAverageTextChanged(const std::string& text);
  void OnSelectionChanged(const std::vector<int>& selected);
  // False: a message was shown and the page stays.
  bool OnWizardFinish();

  // The interval file: int32 count n, n float starts, n float ends,
  // little-endian. Reading also takes a file whose every LF became CR LF
  // (written in text mode on Windows). False on a write failure, or on a
  // file that is short, has bytes left over, or declares a count outside
  // 0 .. 200; intervals is left empty then.
  static bool WriteIntervalFile(const std::string& path, const std::vector<std::pair<float, float>>& intervals);
  static bool ReadIntervalFile(const std::string& path, std::vector<std::pair<float, float>>& intervals);

  const std::vector<std::pair<float, float>>& Intervals() const { return intervals_; }

  // Controls: 14024 file information, 14025 number of points, 14027 the
  // resulting number, 14008 / 14009 From / To, 14012 the list (its lines and
  // selection), 14001 Remove, 14006 / 14010 the averaging switch and count.
  std::string fileInfoText;
  std::string pointCountText;
  std::string resultText;
  std::string fromText;
  std::string toText;
  std::vector<std::string> listLines;
  std::vector<int> selection;
  bool removeEnabled = true;
  bool averageChecked = false;
  bool averageEditEnabled = true;
  std::string averageText;
  bool fromFocused = false;
  unsigned buttons = 0;

private:
  // Step 4 of adding: false when refused.
  bool InsertInterval(float start, float end);
  void Recount();
  void RefillList();
  int AverageCountFromText() const;
  int Message(const std::string& text, unsigned type) const;

  std::string caption_ = "Import Data";
  std::vector<std::pair<float, float>> intervals_;
  USDConstraints* constraints_;
  USDImportSource* reader_;
  int format_;
};

// Runs the wizard titled `title` over constraints through the installed
// SpectralImportUserInterface; true on Finish.
bool RunUSDImportWizard(const char* title, USDConstraints& constraints, USDImportSource& reader, int format);
