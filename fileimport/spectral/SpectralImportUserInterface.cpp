/*
 * Gives the spectral readers one place to ask the user something, whether or not a window exists.
 * Readers call Get and use what Install last set; with nothing installed they reach a plain base
 * object whose methods accept the values they were handed.
 */
#include "fileimport/spectral/SpectralImportUserInterface.h"

#include <cstdio>

namespace {

// Returns a reference to the pointer so that Install can assign through it.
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

// The previous pointer is returned so that a caller can put it back later. Nothing is deleted
// here, and null brings back the default object.
SpectralImportUserInterface* SpectralImportUserInterface::Install(SpectralImportUserInterface* ui) {
  SpectralImportUserInterface* previous = InstalledSpectralUi();
  InstalledSpectralUi() = ui;
  return previous;
}

bool SpectralImportUserInterface::RunWizard(const char*, USDImportWiz&, USDImportWiz2&) { return true; }

// Without a window the preselection is the answer; the question and the
// answer go to stderr, as every question of a run without a window does.
bool SpectralImportUserInterface::ChooseItems(const char* title, const char* prompt, const char*,
                                              const std::vector<std::string>& items, std::vector<int>& selected) {
  std::fprintf(stderr, "%s: %s\n", title ? title : "", prompt ? prompt : "");
  // Indexes outside the list are left out of the output but stay in selected.
  for (int index : selected)
    if (index >= 0 && index < static_cast<int>(items.size()))
      std::fprintf(stderr, "  [%s]\n", items[static_cast<std::size_t>(index)].c_str());
  return true;
}

bool SpectralImportUserInterface::ChooseSeries(JcampSelectorDialog&) { return true; }

bool SpectralImportUserInterface::ChooseOne(const char* title, const char* prompt, const char*,
                                            const std::vector<std::string>& items, int& selected) {
  std::fprintf(stderr, "%s: %s\n", title ? title : "", prompt ? prompt : "");
  if (selected >= 0 && selected < static_cast<int>(items.size()))
    std::fprintf(stderr, "  [%s]\n", items[static_cast<std::size_t>(selected)].c_str());
  return true;
}
