// Building a block's pipe and piped data: the pipe front, batch Y
// pre-processing, transformation, scaling, expansion and block scaling, and
// the discriminant-analysis Y block of class indicator variables.
#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BatchPreProcessSegment.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/ExpandSegment.h"
#include "workset/pipes/PipeFront.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"

namespace {

// Builds a block's pipe by running the block's data through each stage as that stage is made,
// since later stages take their statistics from the values the earlier ones leave. GetPipe sorts
// the terms' columns into simple and expanded ones, loads the simple ones through the front, then
// treats, transforms, scales and expands a single BlockData. The finished segments join the pipe
// at the end, in the order they were applied. Cancelling and failure both travel as NCError, and
// one without text ends the build silently. GetDAPipe makes class indicator variables and sends
// them through GetPipe in a temporary block.
void PipeSpinOrBreak(NCProgress* progress) {
  if (progress != nullptr && !progress->NextSpin()) throw NCError();
}

// Asks whether to go on after values were lost; anything but yes ends the
// build without a further message.
void AskToContinueAfterWarnings(unsigned question, const CString& warnings) {
  UserComm* comm = UserComm::GetUserComm();
  // With no UserComm to ask, the answer is taken as 1 and the build goes on.
  const int answer =
      comm != nullptr ? comm->AskUserYesNo(LanguageString::Get(question), warnings, LanguageString::Get(10013), 1) : 1;
  if (answer != 1) throw NCError();
}

}  // namespace

// Limits each higher-order term to the classes its factors share, and removes a term whose factors
// share none. Returns the number of terms removed. Factors in {1,2} and {2,3} leave the term {2};
// a third factor in {3} then removes it.
int BlockSpec::CheckExpandedClassTerms() {
  if (m_classUses.empty()) return 0;
  int removed = 0;
  const NCVariables* variables = GetProject() != nullptr ? GetProject()->GetVariables() : nullptr;
  (void)variables;
  // Positions are 1-based while m_terms is 0-based. The simple terms come first, unlagged and then
  // lagged, so the walk starts just past them.
  int i = SizeSimpleTermsNonLagged() + SizeSimpleTermsLagged() + 1;
  while (i <= SizeTerms()) {
    ModelTerm& term = *m_terms[i - 1];
    if (term.GetTermOrder() < 2) {
      ++i;
      continue;
    }
    std::set<int> classes;
    bool dropped = false;
    for (int k = 1; k <= term.GetTermOrder() && !dropped; ++k) {
      const int simple = FindSimpleTermWithoutLags(term.GetMotherVariable(k));
      if (simple < 1) continue;
      const std::set<int>& own = m_terms[simple - 1]->GetClasses();
      // An empty class set puts no limit on the term, so it must not enter the intersection, where
      // it would wipe out the other factors' classes.
      if (own.empty()) continue;
      if (classes.empty()) {
        classes = own;
        continue;
      }
      std::set<int> common;
      std::set_intersection(classes.begin(), classes.end(), own.begin(), own.end(),
                            std::inserter(common, common.begin()));
      if (common.empty()) {
        RemoveTerm(i);
        ++removed;
        dropped = true;
      } else {
        classes.swap(common);
      }
    }
    // i stays put because the next term has moved into the removed one's position. The reference
    // term must not be used after the removal.
    if (dropped) continue;
    // The uses are counted out before SetClasses replaces the set and counted in again after it,
    // so that each count goes with its own classes.
    AddClassUses(term, -1);
    term.SetClasses(&classes);
    AddClassUses(term, 1);
    ++i;
  }
  return removed;
}

// Makes one entry for each expanded column of a transformed term, each with its own copy of the
// settings. The segment may come back empty, and the caller owns it.
TransformSegment* BlockSpec::CreateTransformSegment(NCProgress* progress) {
  const NCVariables* variables = GetProject() != nullptr ? GetProject()->GetVariables() : nullptr;
  auto segment = std::make_unique<TransformSegment>(GetProject());
  int count = 0;
  for (const auto& entry : m_transforms) {
    if (count++ % 10 == 0) PipeSpinOrBreak(progress);
    const ModelTerm& term = *m_terms[entry.first];
    for (int k = 1; k <= term.GetNumExpandedColumns(); ++k) {
      std::unique_ptr<ColumnTerm> column = term.GetColumnTerm(k, variables);
      if (!column) continue;
      segment->AddTransform(new TransformStruct(entry.second), *column);
    }
  }
  if (progress != nullptr) progress->SpinDone();
  return segment.release();
}

// Returns a pipe the caller owns and, when data is given, the processed values in *data, also the
// caller's. On failure or cancelling both are null. A classNumber of 0 takes the terms of all
// classes. When observationClasses is given, the block's own terms are not used and GetDAPipe
// builds the pipe instead.
BlockPipe* BlockSpec::GetPipe(BlockData** data, const VariableExcludeStructVecMap* exclusions, bool scale,
                              bool transform, const NCIntegralVector<int, -99>* observationClasses,
                              const std::vector<CString>* classNames, int classNumber, bool skipBatchYPreProcessing,
                              NCProgress* progress) {
  if (observationClasses != nullptr)
    return GetDAPipe(data, exclusions, scale, transform, observationClasses, classNames);

  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  auto pipe = std::make_unique<BlockPipe>(project);
  ColumnTerms simpleColumns;
  auto expand = std::make_unique<ExpandSegment>(project);
  std::unique_ptr<NCProgress> ownProgress;
  if (progress == nullptr) {
    ownProgress = std::make_unique<NCProgress>(LanguageString::Get(10019), 0.0f, -1.0f, true, true, false,
                                               LanguageString::Get(10020));
    progress = ownProgress.get();
  }
  std::unique_ptr<BlockData> blockData;
  std::unique_ptr<BatchPreProcessSegment> batchSegment;
  std::unique_ptr<TransformSegment> transformSegment;
  std::unique_ptr<ScaleSegment> baseScale, expandedScale;
  if (data != nullptr) *data = nullptr;
  try {
    m_cache.GetDataMatrix();
    m_cache.GetVariableIndexMap();
    const bool batchBlock = m_dataSet != nullptr && m_dataSet->GetBatchInfoVector() != nullptr;
    // The four fixed steps are loading, the two of the expansion and block scaling. A batch block
    // with both scale and transform makes 7.
    const int steps = 4 + (batchBlock ? 1 : 0) + (scale ? 1 : 0) + (transform ? 1 : 0);
    progress->SetRange(0.0f, static_cast<float>(steps));
    int counter = 1;
    auto progressStep = [&](const char* text) {
      progress->SetText(text);
      const bool goOn = progress->SetValue(static_cast<float>(counter));
      ++counter;
      if (!goOn) throw NCError();
    };

    // Must come before the columns are collected, as it can remove terms and change the classes
    // that BelongsToClass tests below.
    CheckExpandedClassTerms();
    int termCounter = 0;
    for (const auto& term : m_terms) {
      if (termCounter++ % 10 == 0) PipeSpinOrBreak(progress);
      if (classNumber != 0 && !term->BelongsToClass(classNumber)) continue;
      for (int k = 1; k <= term->GetNumExpandedColumns(); ++k) {
        std::unique_ptr<ColumnTerm> column = term->GetColumnTerm(k, variables);
        if (!column) continue;
        // Only first-order columns, lagged ones included, are loaded from the table; the expand
        // segment forms the higher-order ones later from the loaded columns.
        if (term->GetTermOrder() == 1)
          simpleColumns.AppendTerm(*column);
        else
          expand->AppendTerm(*column);
      }
    }

    progressStep(LanguageString::Get(10021));
    auto front = std::make_unique<PipeFront>(&simpleColumns);
    // A front that takes some of the table's columns takes the table itself
    // when the dataset lets its values go.
    const NCDataSet* dataSet = m_dataSet;
    const auto letDataGo = [dataSet] { return dataSet != nullptr && dataSet->ValuesPiped(); };
    blockData.reset(front->Load(&m_cache.GetDataMatrix(), &m_cache.GetVariableIndexMap(), variables,
                                m_dataSet != nullptr ? m_dataSet->GetObsIDs() : nullptr, m_observations.get(), project,
                                progress, exclusions, nullptr, nullptr, nullptr, letDataGo));
    if (!blockData) throw NCError();
    pipe->SetPipeFront(front.release());
    // The front holds its table now: a dataset asked to may let its values go.
    if (m_dataSet != nullptr) m_dataSet->ValuesPiped();

    if (batchBlock) {
      progressStep("Pre-processing Y...");
      // The treatment applies only when the block has a single simple column, and then only if one
      // is stored for its variable. The progress step is taken either way, since steps has counted
      // it.
      if (simpleColumns.Size() == 1 && !skipBatchYPreProcessing) {
        const unsigned long variable = simpleColumns[1].GetTermOrder() > 0 ? simpleColumns[1].GetMotherVariable(1) : 0;
        if (const BatchYVarTreatment* treatment = GetBatchYVarTreatment(variable)) {
          batchSegment = std::make_unique<BatchPreProcessSegment>(project, m_observations.get(),
                                                                  treatment->GetTreatment());
          if (!batchSegment->Forward(*blockData, progress, nullptr, nullptr, nullptr, nullptr))
            throw NCError(CString("Batch Pre-Processing failed."));
        }
      }
    }

    if (transform) {
      progressStep(LanguageString::Get(10022));
      transformSegment.reset(CreateTransformSegment(progress));
      if (transformSegment->Size() == 0) {
        transformSegment.reset();
      } else {
        if (!transformSegment->Forward(*blockData, progress, nullptr, nullptr, nullptr, nullptr))
          throw NCError(transformSegment->GetErrorMessage());
        const CString warnings = transformSegment->GetWarnings();
        if (!warnings.IsEmpty()) {
          CString details(warnings);
          details += LanguageString::Get(10290);
          AskToContinueAfterWarnings(10012, details);
        }
      }
    }

    if (scale) {
      progressStep(LanguageString::Get(10023));
      // CreateScaleSegment centres and weights the data itself while it fills the segment, so no
      // Forward call follows; one would scale the values twice. It has to run after the transform,
      // whose results its means and spreads describe, and before the expansion, which works on the
      // scaled columns.
      baseScale.reset(CreateScaleSegment(*blockData, progress));
      if (baseScale->Size() == 0) baseScale.reset();
    }

    if (expand->Size() > 0) {
      progressStep(LanguageString::Get(10024));
      if (!expand->Forward(*blockData, progress, nullptr, nullptr, nullptr, nullptr))
        throw NCError(expand->GetErrorMessage());
      progressStep(LanguageString::Get(10025));
      const CString warnings = expand->GetWarnings();
      if (!warnings.IsEmpty()) AskToContinueAfterWarnings(10014, warnings);
      // Needs the columns that Forward has just added, and the segment's own term list, so expand
      // must still be alive here.
      if (scale) expandedScale.reset(CreateExpandedScaleSegment(*blockData, *expand, progress));
    } else {
      expand.reset();
    }

    progressStep(LanguageString::Get(10026));
    if (scale) {
      // ApplyBlockScaling records the block factors of the simple columns in the expanded segment,
      // and does so only if one is passed. An empty one is therefore made even without expanded
      // terms. A block of 4 columns scaled by the square root adds weight 0.5 and offset 0 for
      // each simple column.
      if (!expandedScale) expandedScale = std::make_unique<ScaleSegment>(project, ScaleSegment::ExpandedScaler);
      ApplyBlockScaling(*blockData, baseScale.get(), expandedScale.get(), progress);
      if (expandedScale->Size() == 0) expandedScale.reset();
    }
    if (!progress->SetValue(static_cast<float>(counter))) throw NCError();

    // Ownership passes to the pipe here. This order must match the order in which the stages
    // changed blockData, or the pipe would treat new data differently from the data it was built
    // on.
    if (batchSegment) pipe->AddPipeSegment(batchSegment.release());
    if (transformSegment) pipe->AddPipeSegment(transformSegment.release());
    if (baseScale) pipe->AddPipeSegment(baseScale.release());
    if (expand) pipe->AddPipeSegment(expand.release());
    if (expandedScale) pipe->AddPipeSegment(expandedScale.release());

    // True only if every term has a scaling and each one is of type Centered; a single unscaled
    // term, or one with another centring, makes it false.
    bool centred = !m_scales.empty() && static_cast<int>(m_scales.size()) == SizeTerms();
    for (const auto& entry : m_scales)
      if (entry.second.GetCenterType() != CenterTypeE::Centered) centred = false;
    blockData->centered = centred;
    pipe->SetIsCenterd(centred);
  } catch (const NCError& error) {
    // The segments, the front and the data are still held by smart pointers or by the local pipe,
    // so leaving here frees them all.
    NCProgress::Hide();
    if (!error.Why().IsEmpty()) {
      if (UserComm* comm = UserComm::GetUserComm()) comm->FatalError(error.Why(), LanguageString::Get(10013));
    }
    if (data != nullptr) *data = nullptr;
    return nullptr;
  }
  if (data != nullptr) *data = blockData.release();
  return pipe.release();
}

// Makes one 0/1 variable for each class found in the block's observations, then builds an ordinary
// pipe from a temporary block of those variables. observationClasses is indexed by observation
// number in the dataset, not by position in the subset.
BlockPipe* BlockSpec::GetDAPipe(BlockData** data, const VariableExcludeStructVecMap* exclusions, bool scale,
                                bool transform, const NCIntegralVector<int, -99>* observationClasses,
                                const std::vector<CString>* classNames) {
  std::set<int> classes;
  for (int i = 1; i <= observationClasses->Size(); ++i) {
    const int c = (*observationClasses)[i];
    // Classes 0 and -99 mark observations without a class and get no indicator.
    if (c == 0 || c == -99) continue;
    // The binary search needs m_observations in ascending order. A class whose members all lie
    // outside the subset gets no variable.
    if (m_observations && !std::binary_search(m_observations->begin(), m_observations->end(), i)) continue;
    classes.insert(c);
  }
  // The indicator variables are auxiliary data of the model in the dataset:
  // a block's dataset is otherwise read-only to it.
  auto* dataSet = const_cast<NCDataSet*>(m_dataSet);
  std::vector<unsigned long> indicators;
  // The set is sorted, so the indicators follow the class numbers: classes met as 3, 1, 3 give the
  // variables for 1 and then 3.
  for (int c : classes) {
    // Class numbers index classNames from 1. In model 4, class 2 named Good becomes $M4.DA(Good),
    // or $M4.DA2 where the list has no entry for it.
    CString name;
    if (classNames != nullptr && c >= 1 && c <= static_cast<int>(classNames->size()))
      name.Format("$M%i.DA(%s)", m_modelNumber, (*classNames)[static_cast<std::size_t>(c - 1)].GetString());
    else
      name.Format("$M%i.DA%i", m_modelNumber, c);
    NCDataVector<float> values(observationClasses->Size(), 0.0f);
    // Covers all observations, not just the subset. One without a class gets 0, not a missing
    // value: classes 1, 2, 0 give 0, 1, 0 for class 2.
    for (int i = 1; i <= observationClasses->Size(); ++i) values(i, (*observationClasses)[i] == c ? 1.0f : 0.0f);
    indicators.push_back(dataSet->AddAuxiliaryData(m_modelNumber, name, &values, c, VariableInfo::ClassIndicator, 0,
                                                   nullptr));
  }
  if (const NCProjectBase* project = GetProject()) project->Save();

  BlockSpec temporary(m_dataSet);
  temporary.SetModelNumber(m_modelNumber);
  const NCVariables* variables = GetProject() != nullptr ? GetProject()->GetVariables() : nullptr;
  const ScaleStruct unitVariance(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  for (unsigned long id : indicators) {
    NCIntegralVector<unsigned long, 0> mothers;
    mothers.push_back(id);
    const int position = temporary.AddTerm(new ModelTerm(&mothers, nullptr, variables));
    temporary.SetScale(position, &unitVariance);
  }
  temporary.SetObservations(m_observations.get());
  // The null observationClasses keeps GetPipe from coming back here. The temporary block is gone
  // after the return, while the pipe and *data belong to the caller.
  return temporary.GetPipe(data, exclusions, scale, transform, nullptr, nullptr, 0, false, nullptr);
}
