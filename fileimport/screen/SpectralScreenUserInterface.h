#pragma once
// The instrument readers' questions on screen: the spectral import wizard's
// two pages over their models, the choice of several files,
// blocks or one matrix in the select-item dialogs, and the JCAMP-DX
// "Interpolation Dialog" over its model. Installed and removed together
// with the import's own screen interface.
#include <string>
#include <vector>

#include "fileimport/spectral/SpectralImportUserInterface.h"

class SpectralScreenUserInterface : public SpectralImportUserInterface {
public:
  static constexpr unsigned kInterpolationTemplate = 14036;
  static constexpr unsigned kMessageId = 14057;
  static constexpr unsigned kListId = 14056;
  static constexpr unsigned kWizardPage1Template = 14029;
  static constexpr unsigned kWizardPage2Template = 14030;

  static void InstallOnScreen();
  static void Uninstall();

  bool RunWizard(const char* title, USDImportWiz& page1, USDImportWiz2& page2) override;
  bool ChooseItems(const char* title, const char* prompt, const char* heading, const std::vector<std::string>& items,
                   std::vector<int>& selected) override;
  bool ChooseSeries(JcampSelectorDialog& dialog) override;
  bool ChooseOne(const char* title, const char* prompt, const char* heading, const std::vector<std::string>& items,
                 int& selected) override;

  static void RegisterTemplates();
};
