#pragma once
// What the instrument readers ask of the window layer beyond the import's
// own dialogs: the spectral import wizard as a sheet and the choice of
// several files. The window layer installs its own; without a screen the
// headless one answers as a user who is not asked: the wizard ends with
// Finish and its presets untouched (the default constraints), a choice of
// files or blocks keeps the preselection, and a choice of series or of one
// item takes the preselected one.
#include <string>
#include <vector>

class JcampSelectorDialog;
class USDImportWiz;
class USDImportWiz2;

class SpectralImportUserInterface {
public:
  SpectralImportUserInterface() = default;
  SpectralImportUserInterface(const SpectralImportUserInterface&) = delete;
  SpectralImportUserInterface& operator=(const SpectralImportUserInterface&) = delete;
  virtual ~SpectralImportUserInterface();

  static SpectralImportUserInterface& Get();
  // Installs ui (null: the headless one) and returns the previous one.
  static SpectralImportUserInterface* Install(SpectralImportUserInterface* ui);

  // The two wizard pages in a sheet titled `title`; true when the user
  // ended with Finish.
  virtual bool RunWizard(const char* title, USDImportWiz& page1, USDImportWiz2& page2);
  // Several of `items`; `selected` holds the preselected 0-based indexes on
  // entry and the chosen ones on return. False: cancelled.
  virtual bool ChooseItems(const char* title, const char* prompt, const char* heading,
                           const std::vector<std::string>& items, std::vector<int>& selected);
  // The JCAMP-DX series dialog, initialised: the user picks one row of its
  // list (dialog.SelectedRow() comes in preselected). False: cancelled.
  virtual bool ChooseSeries(JcampSelectorDialog& dialog);
  // One of `items` in a single-selection list; `selected` holds the
  // preselected 0-based index on entry and the chosen one on return. False:
  // cancelled.
  virtual bool ChooseOne(const char* title, const char* prompt, const char* heading,
                         const std::vector<std::string>& items, int& selected);
};
