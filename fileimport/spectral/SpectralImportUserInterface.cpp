#include "fileimport/spectral/SpectralImportUserInterface.h"

namespace {

SpectralImportUserInterface*& InstalledSpectralUi() {
  static SpectralImportUserInterface* installed = nullptr;
  return installed;
}

}  // namespace

SpectralImportUserInterface::~SpectralImportUserInterface() = default;

SpectralImportUserInterface& SpectralImportUserInterface::Get() {
  static SpectralImportUserInterface headless;
  SpectralImportUserInterface* installed = InstalledSpectralUi();
  return installed ? *installed : headless;
}

SpectralImportUserInterface* SpectralImportUserInterface::Install(SpectralImportUserInterface* ui) {
  SpectralImportUserInterface* previous = InstalledSpectralUi();
  InstalledSpectralUi() = ui;
  return previous;
}

bool SpectralImportUserInterface::RunWizard(const char*, USDImportWiz&, USDImportWiz2&) { return true; }

bool SpectralImportUserInterface::ChooseItems(const char*, const char*, const char*, const std::vector<std::string>&,
                                              std::vector<int>&) {
  return true;
}

bool SpectralImportUserInterface::ChooseSeries(JcampSelectorDialog&) { return true; }

bool SpectralImportUserInterface::ChooseOne(const char*, const char*, const char*, const std::vector<std::string>&,
                                            int&) {
  return true;
}
