/*
 * Implements a property grid item that picks a spectral filter from a list and writes the choice
 * straight into the caller's FilterSettings. The item keeps its own working copies of the filter
 * parameters and the chain, so switching between kinds does not lose them. Picking an entry goes
 * through OnValueChanged, while the expand button opens the parameter dialog of the selected kind;
 * both update the settings first, then the entry texts, then notify the grid. The dialogs are
 * replaceable callbacks in one shared SpectralFilterDialogs.
 */
#include "app/templates/settings/PropertyGridItemSpectra.h"

#include <cstdlib>
#include <string>

#include "app/core/CurrentObjects.h"
#include "app/project/FilteredProjects.h"
#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvInputDialog.h"

namespace {

bool SpectraItemHasDialog(int kind) {
  return kind == kFilterDerivatives || kind == kFilterSavitzkyGolay || kind == kFilterEWMA || kind == kFilterChained;
}

// Returns true when the filter was updated. Blank input stores -99.0, the mark for a lambda to be
// estimated; cancelling or typing no number leaves the filter untouched.
bool SpectraItemAskLambda(SpectralFilter& filter) {
  CString text;
  if (filter.lambda != -99.0) text.Format("%g", filter.lambda);
  OvInputDialog dialog("EWMA", "Enter the lambda of the filter, or leave it empty to estimate it.", "Lambda:", text);
  if (dialog.DoModal() != IDOK) return false;
  std::string typed = text.GetString();
  const std::size_t first = typed.find_first_not_of(" \t");
  if (first == std::string::npos) {
    filter.lambda = -99.0;
    return true;
  }
  char* end = nullptr;
  const double lambda = std::strtod(typed.c_str() + first, &end);
  // A text that is no number changes nothing.
  if (end == typed.c_str() + first) return false;
  filter.lambda = lambda;
  return true;
}

const char* SpectraItemPolynomialName(int order) { return order == 2 ? "Quadratic" : "Cubic"; }

}  // namespace

SpectralFilterDialogs& GetSpectralFilterDialogs() {
  static SpectralFilterDialogs dialogs;
  return dialogs;
}

PropertyGridItemSpectra::PropertyGridItemSpectra(FilterSettings* settings, const bool* noneAllowed)
    : CXTPPropertyGridItemEnum("Spectral filter\nSelect the type of spectral filter to create."), m_settings(settings) {
  SetID(32911);
  // m_derivative holds the parameters for both derivatives and EWMA and may take over a first
  // filter of any type, so its type is set again wherever it is used.
  m_derivative.type = kFilterSNV;
  m_savitzkyGolay.type = kFilterSavitzkyGolay;
  // Stands in for missing settings, so the rest of the constructor needs no null tests.
  static FilterSettings none;
  const FilterSettings& current = m_settings ? *m_settings : none;
  m_chain = current;
  const auto& filters = current.filters;
  if (!filters.empty()) m_derivative = filters[0];
  if (filters.size() == 1 && filters[0].type == kFilterSavitzkyGolay) m_savitzkyGolay = filters[0];
  // No filter reads as None, one filter as its own type, and two or more as Chained.
  const int kind = filters.empty() ? kFilterNone : filters.size() == 1 ? filters[0].type : kFilterChained;
  // None is offered when nothing is filtered yet; otherwise the caller's flag decides, and without
  // a flag, whether the current project is absent or unfiltered.
  bool offerNone = filters.empty() || (filters.size() == 1 && filters[0].type == kFilterNone);
  if (!offerNone) {
    if (noneAllowed) {
      offerNone = *noneAllowed;
    } else {
      const OzmiraProject* project = GetCurrentProject(false);
      offerNone = project == nullptr || GetSpectralFilterKind(project) == kFilterNone;
    }
  }
  // Each entry carries its kind as data, because its position in the list shifts by one when None
  // is left out.
  if (offerNone) GetConstraints()->AddConstraint(GetSpectralFilterName(2, kFilterNone), kFilterNone);
  for (int k = kFilterSNV; k <= kFilterChained; ++k) GetConstraints()->AddConstraint(GetSpectralFilterName(2, k), k);
  m_selected = GetConstraints()->FindConstraint(static_cast<DWORD_PTR>(kind));
  // A kind that is not in the list falls back to the first entry.
  if (m_selected < 0) m_selected = 0;
  if (!filters.empty()) SetFlagsForKind(kind);
  RefreshEntryTexts();
  // Set after the refresh, so the default includes the detail text of the selected entry.
  SetDefaultValue(GetValue());
}

int PropertyGridItemSpectra::GetSelectedKind() const {
  auto* constraints = const_cast<PropertyGridItemSpectra*>(this)->GetConstraints();
  CXTPPropertyGridItemConstraint* entry = constraints->GetConstraintAt(m_selected);
  return entry ? static_cast<int>(entry->m_dwData) : kFilterNone;
}

void PropertyGridItemSpectra::SetFlagsForKind(int kind) { SetFlags(SpectraItemHasDialog(kind) ? 7 : 5); }

void PropertyGridItemSpectra::RefreshEntryTexts() {
  CXTPPropertyGridItemConstraints* constraints = GetConstraints();
  // Resets every entry to its plain name first; otherwise details would pile up on the selected
  // entry and stay behind on the one selected before.
  for (int i = 0; i < constraints->GetCount(); ++i) {
    CXTPPropertyGridItemConstraint* entry = constraints->GetConstraintAt(i);
    entry->m_strConstraint = GetSpectralFilterName(2, static_cast<int>(entry->m_dwData));
  }
  CXTPPropertyGridItemConstraint* selected = constraints->GetConstraintAt(m_selected);
  if (!selected) return;
  CString detail;
  switch (static_cast<int>(selected->m_dwData)) {
    case kFilterDerivatives:
      // Orders count from 0: 0 is first, 1 second and 2 third. The text for third derivatives
      // names no polynomial.
      if (m_derivative.derivativeOrder == 2)
        detail.Format(" (Third derivatives, %d points in each sub-model)", m_derivative.pointsInSubModel);
      else
        detail.Format(" (%s derivatives, %s, %d points in each sub-model)",
                      m_derivative.derivativeOrder == 0 ? "First" : "Second",
                      SpectraItemPolynomialName(m_derivative.polynomialOrder), m_derivative.pointsInSubModel);
      break;
    case kFilterSavitzkyGolay:
      detail.Format(" (%s, %d points in each sub-model)", SpectraItemPolynomialName(m_savitzkyGolay.polynomialOrder),
                    m_savitzkyGolay.pointsInSubModel);
      break;
    case kFilterEWMA:
      if (m_derivative.lambda != -99.0)
        detail.Format(" (using lambda = %g)", m_derivative.lambda);
      else
        detail = " (using estimated lambda)";
      break;
    case kFilterChained: {
      CString names;
      // Lists the filters from the settings, not from m_chain, so the settings must be assigned
      // before this is called. Two filters read as " (A - B)".
      if (m_settings)
        for (const SpectralFilter& filter : m_settings->filters) {
          if (!names.IsEmpty()) names += " - ";
          names += GetSpectralFilterName(1, filter.type);
        }
      if (!names.IsEmpty()) detail = " (" + names + ")";
      break;
    }
    default: break;
  }
  selected->m_strConstraint += detail;
  // The value must equal the entry's full text, since OnValueChanged finds the entry by text.
  SetValue(selected->m_strConstraint);
}

void PropertyGridItemSpectra::OnValueChanged(CString value) {
  const int index = GetConstraints()->FindConstraint(value);
  if (index < 0 || !m_settings) return;
  const int previous = m_selected;
  m_selected = index;
  const int kind = GetSelectedKind();
  FilterSettings next;
  switch (kind) {
    case kFilterDerivatives:
    case kFilterEWMA: {
      // A copy gets the new type, so derivatives and EWMA keep sharing one set of remembered
      // parameters.
      SpectralFilter filter = m_derivative;
      filter.type = kind;
      next.filters.push_back(filter);
      break;
    }
    case kFilterSavitzkyGolay: next.filters.push_back(m_savitzkyGolay); break;
    case kFilterChained:
      // The chain dialog opens here only when no chain is remembered. It works on a copy, which
      // replaces m_chain once it is confirmed and not empty.
      if (m_chain.filters.empty()) {
        const auto& dialog = GetSpectralFilterDialogs().chained;
        FilterSettings chain = m_chain;
        if (!dialog || !dialog(chain) || chain.filters.empty()) {
          // Nothing chained: the item and the configuration stay as they were.
          m_selected = previous;
          // Puts the previous entry's text back as the shown value, undoing the pick.
          RefreshEntryTexts();
          return;
        }
        m_chain = chain;
      }
      next = m_chain;
      break;
    default: next = MakeFilterSettings(kind); break;
  }
  *m_settings = next;
  SetFlagsForKind(kind);
  RefreshEntryTexts();
  m_changed = true;
  // The view is told, so a filter chosen here counts as a change.
  CXTPPropertyGridItem::OnValueChanged(GetValue());
}

void PropertyGridItemSpectra::OnInplaceButtonDown(CXTPPropertyGridInplaceButton* button) {
  // Other buttons, and an item without settings, get the standard list behaviour.
  if (!button || button->GetID() != XTP_ID_PROPERTYGRID_EXPANDBUTTON || !m_settings)
    return CXTPPropertyGridItemEnum::OnInplaceButtonDown(button);
  const SpectralFilterDialogs& dialogs = GetSpectralFilterDialogs();
  bool ok = false;
  switch (GetSelectedKind()) {
    case kFilterDerivatives:
      if (dialogs.derivatives && dialogs.derivatives(m_derivative)) {
        // The remembered filter may still carry another type, for instance the initial SNV, so it
        // is set before the settings are built from it.
        m_derivative.type = kFilterDerivatives;
        *m_settings = MakeFilterSettings(m_derivative);
        ok = true;
      }
      break;
    case kFilterSavitzkyGolay:
      if (dialogs.savitzkyGolay && dialogs.savitzkyGolay(m_savitzkyGolay)) {
        *m_settings = MakeFilterSettings(m_savitzkyGolay);
        ok = true;
      }
      break;
    case kFilterEWMA:
      // A registered lambda dialog takes precedence over the built-in prompt; the other kinds do
      // nothing without a registered dialog.
      if (dialogs.ewmaLambda ? dialogs.ewmaLambda(m_derivative) : SpectraItemAskLambda(m_derivative)) {
        SpectralFilter filter = m_derivative;
        filter.type = kFilterEWMA;
        *m_settings = MakeFilterSettings(filter);
        ok = true;
      }
      break;
    case kFilterChained:
      if (dialogs.chained && dialogs.chained(m_chain)) {
        *m_settings = m_chain;
        ok = true;
      }
      break;
    default: break;
  }
  RefreshEntryTexts();
  if (ok) {
    // The flag survives for a chain, which brings its own value from m_chain, and is cleared for a
    // single filter.
    m_settings->xIncluded = GetSelectedKind() == kFilterChained ? m_settings->xIncluded : false;
    m_changed = true;
    CXTPPropertyGridItem::OnValueChanged(GetValue());
  }
}
