/*
 * Builds the OSC workset and the filtered parts that the time-series forms hand to the base
 * project. CreateOSCWorkset starts from a default workset of dataset 1, cuts it down to the
 * selection, then walks the dataset's variables in order to settle block and scaling of the terms
 * that remain. The two GetTransformedPart overrides differ in their source: FWCTS copies a matrix
 * its deriving class supplies, while FWDTS lets the base class filter and then thins the rows.
 * Vector and matrix positions count from 1.
 */
#include "spectral/SpectralProjectForms.h"

#include <memory>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/scaling/NCScale.h"
#include "numeric/scaling/NCTransform.h"
#include "spectral/OSCDataSelected.h"
#include "spectral/OSCDataSourceAdapter.h"
#include "spectral/SpectralFilterLoader.h"
#include "spectral/WDSModel.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// A null list holds nothing, so callers pass optional lists unchecked.
bool ListHolds(const NCIntegralVector<int, -99>* list, int value) {
  if (list == nullptr) return false;
  for (int i = 1; i <= list->Size(); ++i)
    if ((*list)[i] == value) return true;
  return false;
}

// The workset scaling of a selection's scaling type.
ScaleStruct SelectionScale(NCScale::Scaling type) {
  switch (type) {
    case NCScale::ScaleCenter: return ScaleStruct(0, 2, 1.0f, 0, 0, -99.0f);
    case NCScale::ScalePareto: return ScaleStruct(2, 2, 1.0f, 0, 0, -99.0f);
    case NCScale::ScaleUnitVariance: return ScaleStruct(1, 2, 1.0f, 0, 0, -99.0f);
    // Scaling types without a case of their own, ScaleNone among them, end here.
    default: return ScaleStruct(0, 0, 1.0f, 0, 0, -99.0f);
  }
}

// Answers false for a position outside the terms, so the callers can probe computed positions.
// Only first-order terms match; a term of higher order is never taken for its mother variable.
bool TermIsOf(const WorksetSpec& spec, int n, unsigned long id) {
  if (n < 1 || n > spec.SizeTerms()) return false;
  const ModelTerm* term = spec.GetModelTerm(n);
  return term != nullptr && term->GetTermOrder() == 1 && term->GetMotherVariable(1) == id;
}

}  // namespace

void FChainedSModel::AppendObservationsToDataset(OSCDataSourceAdapter* adapter, SpectralModel* filter) {
  AppendFilteredObservations(adapter, filter, false);
}

WorksetSpec* FChainedSModel::CreateOSCWorkset(NCProjectBase* project, OSCDataSourceAdapter* adapter,
                                              NCIntegralVector<int, -99>* removed, const NCWSOptions* options) {
  if (project == nullptr) throw "Project loading error";
  const int k = SpectralFilterLoader::Instance(nullptr)->GetFilterIndex(SpectralModel::FilterOSC);
  const OSCDataSelected* sel = adapter != nullptr ? adapter->GetSelection(k) : nullptr;
  // Gives back the use count of the dataset on every way out, the throws included.
  struct Release {
    void operator()(const NCDataSet* d) const {
      if (d != nullptr) d->DecrementUseCount();
    }
  };
  std::unique_ptr<const NCDataSet, Release> dataset(project->GetDataSet(1));
  if (sel == nullptr || !dataset) throw "Project loading error";
  // Selected and removed variables are taken to fill the first positions of the dataset. With 2 Y,
  // 1 removed and 5 X variables, total is 8 and the terms of variables from position 9 on are
  // dropped.
  const int total = sel->m_numY + (removed != nullptr ? removed->Size() : 0) + sel->m_numX;
  const NCIntegralVector<unsigned long, 0> ids = dataset->GetVariableIDs(-1);
  NCVariables* variables = project->GetVariables();

  auto spec = std::make_unique<WorksetSpec>(dataset.get(), options);
  spec->SetModelNumber(project->GetNextFreeModelNumber());
  spec->MakeDefaultWorkset(true);
  // Runs backwards so that a removal does not shift the terms still to be visited.
  for (int n = spec->SizeTerms(); n >= 1; --n)
    for (int a = total + 1; a <= ids.Size(); ++a)
      if (TermIsOf(*spec, n, ids[a])) {
        spec->RemoveTerm(n);
        break;
      }

  int y = 0, skipped = 0, xScaling = 0;
  for (int a = 1; a <= total && a <= ids.Size(); ++a) {
    // The X position of variable a, less the Y variables met so far and those without a term. If
    // variable 1 went to Y and variable 2 was removed, variable 5 has a = 5, y = 1, skipped = 1
    // and sits at X position 3.
    int t = a - y - skipped;
    bool inX = TermIsOf(*spec, t, ids[a]);
    if (!inX) {
      // Not in X, so try the Y terms, which follow the X terms; the y already handled come first.
      t = spec->SizeX() + y + 1;
      if (!TermIsOf(*spec, t, ids[a])) {
        ++skipped;
        continue;
      }
    }
    if (ListHolds(removed, a)) {
      spec->RemoveTerm(t);
      // Has to grow with the removal, or the positions computed for later variables would be one
      // too high.
      ++skipped;
      continue;
    }
    if (ListHolds(sel->m_yIndices, a)) {
      // Counts Y variables in dataset order; this count, not the place in m_yIndices, picks the
      // entry of the Y scale and transform below.
      ++y;
      if (inX) {
        // Moving a term changes its position, so t is taken anew from SetBlock; below 1 there is
        // no term to scale.
        t = spec->SetBlock(t, BlockE::YBlock);
        if (variables != nullptr)
          if (VariableInfo* info = (*variables)[ids[a]]) info->SetVariableBlock(VariableInfo::YIncluded);
      }
      if (t < 1) continue;
      const ScaleStruct scale =
          SelectionScale(sel->m_yScale != nullptr ? sel->m_yScale->GetScaleType(y) : NCScale::ScaleNone);
      spec->SetScale(t, &scale);
      if (sel->m_yTransform != nullptr && y <= sel->m_yTransform->Size()) spec->SetTransform(t, &(*sel->m_yTransform)[y]);
    } else {
      if (!inX) t = spec->SetBlock(t, BlockE::XBlock);
      if (t < 1) continue;
      // X scale entries are likewise used in the order in which the X variables are met.
      ++xScaling;
      const ScaleStruct scale =
          SelectionScale(sel->m_xScale != nullptr ? sel->m_xScale->GetScaleType(xScaling) : NCScale::ScaleNone);
      spec->SetScale(t, &scale);
    }
  }
  if (variables != nullptr) variables->SetIsDirty(true);
  return spec.release();
}

ObservationInfo* FWCTS::GetObservationInfo(const ObservationInfo* source, int index, const char* suffix) {
  // Index -1 asks for the base class's naming, without the suffix.
  if (index == -1) return SpectralProject::GetObservationInfo(source, index, nullptr);
  const NCStringVector* names = GetObservationNames();
  // An index outside the names gives an empty name. The suffix goes on the first ID only; the
  // further levels repeat the plain name.
  const std::string plain = names != nullptr && index >= 1 && index <= names->Size() ? (*names)[index].GetString() : "";
  auto* info = new ObservationInfo(CString((plain + (suffix != nullptr ? suffix : "")).c_str()));
  if (RepeatAllIDLevels() && source != nullptr)
    for (int n = 2; n <= source->GetNumIDs(); ++n) info->AddID(CString(plain.c_str()));
  return info;
}

void FWCTS::GetTransformedPart(NCDataMatrix<float>*& transformed, NCIntegralVector<int, -99>*& rows,
                               OSCDataSourceAdapter*, SpectralModel*, bool) {
  const NCDataMatrix<float>* matrix = GetTransformedMatrix();
  // The caller gets its own copy; a null matrix becomes an empty one, so transformed is never null
  // here.
  transformed = new NCDataMatrix<float>(matrix != nullptr ? *matrix : NCDataMatrix<float>());
  rows = nullptr;
}

void FWDTS::GetTransformedPart(NCDataMatrix<float>*& transformed, NCIntegralVector<int, -99>*& rows,
                               OSCDataSourceAdapter* adapter, SpectralModel* filter, bool complement) {
  SpectralProject::GetTransformedPart(transformed, rows, adapter, filter, complement);
  const int step = GetRowStep();
  if (step <= 1 || transformed == nullptr) return;
  NCDataMatrix<float> thinned(0, transformed->SizeColumns(), 0.0f);
  auto thinnedRows = std::make_unique<NCIntegralVector<int, -99>>();
  // With 7 rows and a step of 3, rows 1, 4 and 7 stay. The row numbers are thinned in the same
  // pass so that entry n still belongs to matrix row n.
  for (int r = 1; r <= transformed->SizeRows(); r += step) {
    thinned.push_back((*transformed)[r]);
    if (rows != nullptr && r <= rows->Size()) thinnedRows->push_back((*rows)[r]);
  }
  *transformed = thinned;
  if (rows != nullptr) {
    // The base class's list belongs to this method by now and is replaced by the thinned one.
    delete rows;
    rows = thinnedRows.release();
  }
}

void FWDTS::AppendVariablesToDataset(OSCDataSourceAdapter* adapter, WDTSModel* filter) {
  AppendFilteredObservations(adapter, filter, true);
}
