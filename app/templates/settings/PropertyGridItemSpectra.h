#pragma once
// The "Spectral filter" item of the template settings grid: none, one
// filter of a kind, or a chain of filters. It edits the configuration's
// filter settings in place and keeps the last derivative, Savitzky-Golay
// and chain settings the user entered while the grid lives, so switching
// kinds and back restores them.
#include <functional>

#include "app/templates/ProjectSettings.h"
#include "platform/toolkit/PropertyGrid.h"

// The dialogs behind the item's "..." button. Each edits the filter (or
// chain) it is given and answers true for OK; a missing one counts as
// cancelled, except the lambda input, which has a stock input dialog.
struct SpectralFilterDialogs {
  std::function<bool(SpectralFilter& filter)> derivatives;
  std::function<bool(SpectralFilter& filter)> savitzkyGolay;
  std::function<bool(SpectralFilter& filter)> ewmaLambda;
  std::function<bool(FilterSettings& chain)> chained;
};
SpectralFilterDialogs& GetSpectralFilterDialogs();

class PropertyGridItemSpectra : public CXTPPropertyGridItemEnum {
public:
  // noneAllowed: whether "None" is offered beside a configured filter (no
  // project open, or the open project has no filter of its own); null
  // asks the open project.
  explicit PropertyGridItemSpectra(FilterSettings* settings, const bool* noneAllowed = nullptr);

  void OnValueChanged(CString value) override;
  void OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) override;

  int GetSelectedKind() const;
  // Whether a choice or dialog here changed the configuration since the
  // grid was built (the view counts it as a modification).
  bool HasChangedSettings() const { return m_changed; }

private:
  void RefreshEntryTexts();
  void SetFlagsForKind(int kind);

  FilterSettings* m_settings;
  SpectralFilter m_derivative;
  SpectralFilter m_savitzkyGolay;
  FilterSettings m_chain;
  int m_selected = 0;
  bool m_changed = false;
};
