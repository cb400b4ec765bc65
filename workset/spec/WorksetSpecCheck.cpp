// The checks of a model's piped data before fitting: columns with too many
// missing values, nearly constant columns, columns without or with extreme
// variance, and rows with too many missing values; the user chooses what to
// exclude and the pipe is built again without it.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/strings/OvString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/BlockSpec.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Builds a model's pipe, checks the data that came through it and, when something was excluded or
// frozen, builds it once more. PrivateGetPipeAndCheckMisVal drives this: CheckBlockDataValues
// first collects doubtful columns of X and Y, then doubtful rows, and applies both only when all
// questions are answered. The context carries the for-all answers from block to block and a stop
// flag that ends later calls at once. In a class model of a workset with several classes, column
// changes go into a separate copy, while row exclusions reach this workset too.
const char* CheckCaption() { return LanguageString::Get(10338); }

// A language string with numbered placeholders, formatted into a buffer
// sized for its arguments, so that long names are never cut.
CString PositionalText(unsigned id, std::size_t argumentLength, ...) {
  const char* format = LanguageString::Get(id);
  // The caller passes the summed length of its string arguments; the extra 128 characters leave
  // room for the numbers and the terminating zero. A string argument left out of that sum could be
  // cut.
  std::vector<char> buffer(std::strlen(format) + argumentLength + 128, '\0');
  va_list arguments;
  va_start(arguments, argumentLength);
  OvString::vlsprintf(buffer.data(), buffer.size(), format, arguments);
  va_end(arguments);
  return CString(buffer.data());
}

// The replies are 1 yes, 2 yes to all, 4 no to all and 5 cancel. Without a UserComm the reply is
// 1, so a run with nobody to ask excludes whatever is in question.
int AskYesToAllNoToAll(const char* question, const CString& text) {
  UserComm* comm = UserComm::GetUserComm();
  return comm != nullptr ? comm->AskUserYesYesToAllNoNoToAllCancel(question, text, CheckCaption(), 1) : 1;
}

void InformCheckNote(const CString& note, unsigned long id = 0) {
  if (UserComm* comm = UserComm::GetUserComm()) comm->InformUser(note, CheckCaption(), id);
}

void TellCheckFailure(const char* text) {
  if (UserComm* comm = UserComm::GetUserComm()) comm->FatalError(text, CheckCaption());
}

// Applies one answer of a yes / yes to all / no / no to all / cancel
// question: false for cancel; exclude tells whether this term goes.
bool TakeCheckAnswer(int reply, int& answer, bool& exclude) {
  // Cancel leaves both answer and exclude untouched. A plain no changes no standing answer and
  // only sets exclude to false.
  if (reply == 5) return false;
  if (reply == 2) answer = 2;
  if (reply == 4) answer = 4;
  exclude = reply == 1 || reply == 2;
  return true;
}

// The names of a list of terms for a question: the first ones quoted, the
// rest counted, so that the text stays short for any number of terms.
CString QuotedTermNames(const std::vector<const ColumnTerm*>& terms, const NCVariables* variables) {
  constexpr std::size_t kNamed = 10;
  const std::size_t named = std::min(terms.size(), kNamed);
  CString list;
  for (std::size_t k = 0; k < named; ++k) {
    const char* name = terms[k]->GetName(variables, 1);
    // The word "and" goes before the last name only when no count follows. Three terms give 'a',
    // 'b' and 'c'; twelve give ten names parted by commas, followed by "and 2 more".
    if (k > 0) list += k + 1 == named && terms.size() == named ? " and " : ", ";
    list += "'";
    list += name != nullptr ? name : "";
    list += "'";
  }
  if (terms.size() > named) {
    CString more;
    more.Format(" and %d more", static_cast<int>(terms.size() - named));
    list += more;
  }
  return list;
}

// The quantitative terms of one block without variance, asked about in one
// question (the term's own question when there is only one): all of them go
// or all stay. A for-all answer standing decides without a question. False
// when the user cancelled.
bool AskAboutTermsWithoutVariance(const std::vector<const ColumnTerm*>& terms, const NCVariables* variables,
                                  bool inClass, const CString& className, int& answer,
                                  std::list<const ColumnTerm*>& removed) {
  // A standing 2 excludes all the terms and a standing 4 keeps them all, both without a question.
  bool exclude = answer == 2;
  if (answer != 2 && answer != 4) {
    CString text;
    const char* question = LanguageString::Get(10356);
    // A single term uses the stored texts for one term; several terms share a text that names the
    // first ones and counts the rest.
    if (terms.size() == 1) {
      const char* name = terms.front()->GetName(variables, 1);
      const std::string termName = name != nullptr ? name : "";
      text = inClass ? PositionalText(10376, termName.size() + className.GetLength(), termName.c_str(),
                                      className.GetString())
                     : PositionalText(10355, termName.size(), termName.c_str());
    } else {
      question = "Do you want to exclude these terms?";
      const CString names = QuotedTermNames(terms, variables);
      if (inClass)
        text.Format("%d terms have zero or close to zero variance in class %s: %s.", static_cast<int>(terms.size()),
                    className.GetString(), names.GetString());
      else
        text.Format("%d terms have zero or close to zero variance: %s.", static_cast<int>(terms.size()),
                    names.GetString());
    }
    if (!TakeCheckAnswer(AskYesToAllNoToAll(question, text), answer, exclude)) return false;
  }
  if (exclude) removed.insert(removed.end(), terms.begin(), terms.end());
  return true;
}

// The value -99 marks a missing cell. It is stored as exactly that float, so an exact comparison
// finds it.
int RowMissingCount(const NCDataMatrix<float>& values, int r) {
  int missing = 0;
  for (int c = 1; c <= values.SizeColumns(); ++c)
    if (values[r][c] == -99.0f) ++missing;
  return missing;
}

}  // namespace

// True when a class model is asked for in a workset that really has several classes. The set of
// used classes is rebuilt further down from all rows and then also holds 0 for rows without class,
// which counts as one of the two entries needed here.
bool WorksetSpec::IsClassSpecific(int classNumber) const {
  return GetMaxClassNum() >= 2 && classNumber >= 1 && m_usedObservationClasses.size() >= 2;
}

// Goes through the columns of one block and returns 0 when the user cancelled or pressed break, 1
// when terms were frozen in *changed, and 2 otherwise. Columns to exclude are only added to
// removed, so the result alone does not show them. This workset is not altered; a frozen scale
// goes into a copy that is made when first needed and that the caller must release.
int WorksetSpec::CheckColumnMissingValuesAndVariance(
    const BlockData* data, std::list<const ColumnTerm*>& removed, int& answer, int classNumber,
    const std::map<unsigned long, std::vector<ExcludeStruct>>* exclusions, WorksetSpec** changed,
    const BlockPipe* pipe, BlockE::Block block, NCProgress* progress) const {
  if (progress != nullptr && progress->IsBreakPressed()) return 0;
  if (data == nullptr) return 2;
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  const NCDataMatrix<float>& values = data->values;
  const int rows = values.SizeRows();
  const bool inClass = classNumber >= 1;
  const CString className = GetClassPhaseName(classNumber);
  const bool classSpecific = IsClassSpecific(classNumber);
  int result = 2;
  CString allMissingNote, frozenNote;
  std::vector<double> stdDevs;
  std::vector<const ColumnTerm*> withoutVariance;
  for (int i = 1; i <= values.SizeColumns() && i <= data->terms.Size(); ++i) {
    const ColumnTerm& t = data->terms[i];
    const char* name = t.GetName(variables, 1);
    const std::string termName = name != nullptr ? name : "";
    const bool qualitative = t.HasQualitative();
    std::string motherName;
    if (qualitative && variables != nullptr) {
      const ModelTerm motherTerm(t, variables);
      motherName = motherTerm.GetUserID(variables, 1);
    }
    const int missing = values.GetColumnMisVal(i);
    // A Y column without a single value goes without a question, whatever answer stands, and is
    // only reported at the end. The test for rows > 0 is needed because 0 missing values in 0 rows
    // would otherwise count as all missing.
    if (block == BlockE::YBlock && rows > 0 && missing >= rows) {
      removed.push_back(&t);
      if (allMissingNote.IsEmpty())
        allMissingNote = "The following Y-variables have 100% missing values and have been excluded.\n";
      allMissingNote += termName.c_str();
      allMissingNote += "\n";
      continue;
    }
    bool exclude = false;
    // Asks (unless a for-all answer stands) and applies the answer; false
    // when the user cancelled.
    auto ask = [&](const char* question, const CString& text) {
      // A standing yes to all excludes without a dialog, and a standing no to all leaves exclude
      // false. Both return true, since only a cancel may end the check.
      if (answer == 2) {
        exclude = true;
        return true;
      }
      if (answer == 4) return true;
      return TakeCheckAnswer(AskYesToAllNoToAll(question, text), answer, exclude);
    };
    const double m = rows > 0 ? static_cast<double>(missing) / rows : 0.0;
    // The share must lie above the tolerance: with a tolerance of 0.5, 10 missing values in 20
    // rows pass and 11 do not.
    if (m > m_options.columnMissingTolerance) {
      CString text;
      const char* question = LanguageString::Get(10352);
      if (qualitative) {
        question = "Do you want to exclude this variable?";
        if (inClass)
          text.Format("The term '%s' in variable '%s' contains %.2f%% missing values in class %s.", termName.c_str(),
                      motherName.c_str(), m * 100, className.GetString());
        else
          text.Format("The term '%s' in variable '%s' contains %.2f%% missing values.", termName.c_str(),
                      motherName.c_str(), m * 100);
      } else if (inClass) {
        text = PositionalText(10375, termName.size() + className.GetLength(), termName.c_str(), m * 100,
                              className.GetString());
      } else {
        text = PositionalText(10351, termName.size(), termName.c_str(), m * 100);
      }
      if (!ask(question, text)) return 0;
    }
    if (!m_options.skipVarianceChecks) {
      int h = m_options.minValuesOffMedian;
      if (!exclude && !qualitative && rows >= 5 && h != 0) {
        // The wanted number of values is too high for a short column, so it drops to a tenth of
        // the rows, but not below 2. With h = 20 and 40 rows, 60 > 40 and h becomes 4; with h = 5
        // and 12 rows a tenth is only 1, so h becomes 2.
        if (3 * h > rows) {
          const int tenth = static_cast<int>(rows * 0.1);
          h = tenth >= 2 && tenth <= h ? tenth : 2;
        }
        // A quick test that mostly spares the median. Once more than h distinct values are seen in
        // the first 3 * h rows, at most one of them can equal the median, so at least h values
        // differ from it and the column passes.
        std::set<float> distinct;
        for (int r = 1; r <= std::min(3 * h, rows) && static_cast<int>(distinct.size()) <= h; ++r)
          if (values[r][i] != -99.0f) distinct.insert(values[r][i]);
        if (static_cast<int>(distinct.size()) <= h) {
          // The median comes as a double but the cells are floats, so it is cast back before the
          // exact comparison. Counting stops at h, because beyond that the column is fine.
          const double median = values.GetColumnMedian(i);
          int off = 0;
          for (int r = 1; r <= rows && off < h; ++r)
            if (values[r][i] != -99.0f && values[r][i] != static_cast<float>(median)) ++off;
          // A column with no value off the median has no variance either:
          // it is left to the variance test, which asks once for all of them.
          if (off < h && off > 0) {
            CString text;
            if (inClass)
              text.Format("The term '%s' contains only %d values different from the median in class %s.",
                          termName.c_str(), off, className.GetString());
            else
              text.Format("The term '%s' contains only %d values different from the median.", termName.c_str(), off);
            if (!ask(LanguageString::Get(10352), text)) return 0;
          }
        }
      }
      // A column that is already to be excluded needs no second question about its variance.
      if (!exclude) {
        // Every column's at once: two passes over the rows in all instead
        // of two for each column.
        if (stdDevs.empty()) stdDevs = values.GetColumnsStdDev(-1.0f);
        const double s = stdDevs[static_cast<std::size_t>(i)];
        // Anything below 1e-20 counts as no variance, and so does the value -99.
        if (s >= 1e-20 && s != -99.0) {
          // An extreme spread is only a warning: the user goes on with the column kept or cancels
          // the whole check. Without a UserComm the check goes on.
          if (s > 1e10) {
            CString text;
            text.Format(
                "The standard deviation of variable %s is %.3g after scaling.\nVery high standard deviation can give "
                "numerical problems.\nConsider using UV scaling for this variable.",
                termName.c_str(), s);
            UserComm* comm = UserComm::GetUserComm();
            if (comm != nullptr && comm->AskUserYesCancel("Do you which to continue", text, CheckCaption(), 5) == 5)
              return 0;
          }
        } else {
          // In a class model of a workset with several classes, a term
          // without variance in its class keeps the weight it has over the
          // whole workset (in a changed copy, not in this workset).
          if (classSpecific) {
            const int n = GetIndex(&t);
            const ScaleStruct* stored = GetScale(n);
            // The term already has a frozen scale, so it is kept without a question and without a
            // new scale.
            if (stored != nullptr && stored->GetBaseScale() == ScaleE::Frozen) continue;
            // Both start at -99, the mark for not found. If the weight is still -99 afterwards,
            // the term cannot be frozen and is treated below like any other term without variance.
            float weight = -99.0f, offset = -99.0f;
            GetTermWeightAndOffset(&t, exclusions, &weight, &offset, progress);
            if (progress != nullptr && progress->IsBreakPressed()) return 0;
            if (weight != -99.0f && n >= 1 && changed != nullptr) {
              if (pipe != nullptr) {
                // The offset in use in the current pipe is preferred to the one over the whole
                // workset. The list holds just this term, so its offset is entry 1.
                ColumnTerms one;
                one.AppendTerm(t);
                const float current = pipe->GetTermOffsets(&one)[1];
                if (current != -99.0f) offset = current;
              }
              // The first frozen term makes the copy and later ones reuse it, also those of the Y
              // block, because CheckBlockDataValues passes the same pointer in again.
              if (*changed == nullptr) *changed = new WorksetSpec(*this);
              // Starts from the stored scale where there is one, so that settings not overwritten
              // below survive. The base scale is set last in both cases, which turns a copied
              // scale into a frozen one.
              ScaleStruct frozen = stored != nullptr
                                       ? *stored
                                       : ScaleStruct(ScaleE::Frozen, CenterTypeE::FrozenCenter, weight, 0, 0, offset);
              frozen.SetModifier(weight);
              frozen.SetBlockScaleType(BlockScaleTypeE::NoBlockScaling);
              frozen.SetBlockNumber(0);
              frozen.SetOffset(offset);
              frozen.SetBaseScale(ScaleE::Frozen);
              (*changed)->SetScale((*changed)->GetIndex(&t), &frozen);
              if (frozenNote.IsEmpty()) {
                // The class name is put in by hand at the first %s, and the text is never used as
                // a format string.
                std::string head = LanguageString::Get(10354);
                const std::size_t at = head.find("%s");
                if (at != std::string::npos) head.replace(at, 2, className.GetString());
                frozenNote = head.c_str();
              }
              frozenNote += termName.c_str();
              frozenNote += "\n";
              // The result 1 makes the caller build the pipe again with the frozen scales. The
              // term is kept, so it skips the question and the exclusion below.
              result = 1;
              continue;
            }
          }
          // Asked once for all such terms of the block, after the last
          // column: a table of many constant columns is one question.
          if (!qualitative && answer != 2 && answer != 4) {
            withoutVariance.push_back(&t);
            continue;
          }
          CString text;
          const char* question = LanguageString::Get(10356);
          if (qualitative) {
            question = "Do you want to exclude this variable?";
            if (inClass)
              text.Format("The term '%s' in the variable '%s' has zero or close to zero variance in class %s.",
                          termName.c_str(), motherName.c_str(), className.GetString());
            else
              text.Format("The term '%s' in the variable '%s' has zero or close to zero variance.", termName.c_str(),
                          motherName.c_str());
          } else if (inClass) {
            text = PositionalText(10376, termName.size() + className.GetLength(), termName.c_str(),
                                  className.GetString());
          } else {
            text = PositionalText(10355, termName.size(), termName.c_str());
          }
          if (!ask(question, text)) return 0;
        }
      }
    }
    if (exclude) {
      // The list points at terms inside the checked data and owns none of them, so that data must
      // live until the exclusions have been applied.
      removed.push_back(&t);
      // One setting excluded removes the whole qualitative term: its other
      // settings need no questions.
      if (qualitative)
        while (i < values.SizeColumns() && i < data->terms.Size() && data->terms[i + 1].HasQualitative() &&
               data->terms[i + 1].GetMotherVariable(1) == t.GetMotherVariable(1))
          ++i;
    }
  }
  if (!withoutVariance.empty() && !AskAboutTermsWithoutVariance(withoutVariance, variables, inClass, className, answer,
                                                                 removed))
    return 0;
  // The notes are gathered over all columns and shown once. A cancelled check returns earlier and
  // shows neither.
  if (!frozenNote.IsEmpty()) InformCheckNote(frozenNote);
  if (!allMissingNote.IsEmpty()) InformCheckNote(allMissingNote);
  return result;
}

// Adds to rows the workset positions, not the data set rows, of observations with too many missing
// values; false means the user cancelled. A standing no to all ends the check at once, so even
// entirely empty rows stay.
bool WorksetSpec::CheckRowMissingValues(const BlockData* data, std::set<int>& rows, int& answer,
                                        const char* blockName, int classNumber) const {
  if (answer == 4 || data == nullptr) return true;
  const NCDataMatrix<float>& values = data->values;
  const int columns = values.SizeColumns();
  // Without columns there is nothing to check, and the share below would divide by zero.
  if (columns == 0) return true;
  const bool xBlock = std::string(blockName) == "X" || std::string(blockName) == "x";
  const NCDataSet* dataSet = GetDataSet();
  bool yesToAllHere = false;
  int position = 0;  // the workset position of the previous examined row
  for (int r = 1; r <= values.SizeRows(); ++r) {
    const double f = static_cast<double>(RowMissingCount(values, r)) / columns;
    // The second condition catches entirely empty rows even when the tolerance is 1, which their
    // share of 1.0 does not exceed.
    if (!(f > m_options.rowMissingTolerance || f >= 1.0)) continue;
    int j = r;
    if (classNumber >= 1 && m_observationClasses != nullptr) {
      // Row r is the r-th observation of the class or without class.
      int seen = 0;
      // Finds the position of the r-th selected observation that belongs to the class or has none.
      // With selected observations of class 1, 2, 0 and 1, row 3 of the data for class 1 is
      // position 4.
      j = 0;
      for (int k = 1; k <= m_observations.Size(); ++k) {
        const int row = m_observations[k];
        const int c = row >= 1 && row <= m_observationClasses->Size() ? (*m_observationClasses)[row] : 0;
        if (c == classNumber || c == 0) {
          if (++seen == r) {
            j = k;
            break;
          }
        }
      }
      // Piped data with more rows than the class has observations does not fit the selection, and
      // going on would exclude the wrong observation.
      if (j == 0) throw NCError(CString("Internal error in WorksetSpec::CheckRowMissingValues"));
    }
    position = j;
    // The set is shared by both blocks, so an observation already taken because of X is not asked
    // about again for Y.
    if (rows.count(position) != 0) continue;
    const int observation = position <= m_observations.Size() ? m_observations[position] : 0;
    const char* id = dataSet != nullptr && observation >= 1 ? dataSet->GetObservationID(observation, 1) : "";
    const std::string name = id != nullptr ? id : "";
    bool take = answer == 2;
    // Entirely empty X rows have their own question. Yes to all is kept only in yesToAllHere, so
    // rows with some values are still asked about, whereas no to all sets answer and ends the
    // check for both blocks.
    if (xBlock && f >= 1.0) {
      if (!take && !yesToAllHere) {
        const CString text = PositionalText(10345, name.size() + 8, name.c_str(), f * 100, blockName);
        const int reply = AskYesToAllNoToAll(LanguageString::Get(10346), text);
        if (reply == 5) return false;
        if (reply == 4) {
          answer = 4;
          return true;
        }
        if (reply == 2) yesToAllHere = true;
        take = reply == 1 || reply == 2;
      } else {
        take = true;
      }
    } else if (answer == -1) {
      const CString text = PositionalText(10348, name.size() + 8, name.c_str(), f * 100, blockName);
      const int reply = AskYesToAllNoToAll(LanguageString::Get(10349), text);
      if (reply == 5) return false;
      if (reply == 2) answer = 2;
      if (reply == 4) {
        answer = 4;
        return true;
      }
      take = reply == 1 || reply == 2;
    }
    if (take) rows.insert(position);
    if (answer == 4) return true;
  }
  return true;
}

// Collects columns and rows to exclude, then applies them, and returns Continue, Rebuild or Stop.
// A spec handed out through changed belongs to the caller, who must drop its use count. Stop comes
// before this workset is overwritten with the exclusions, because these are first made on staged.
WorksetSpec::WhatToDoAfterCheck WorksetSpec::CheckBlockDataValues(
    const BlockData* x, const BlockData* y, WorksetSpec** changed, bool isDA, int classNumber,
    const std::map<unsigned long, std::vector<ExcludeStruct>>* exclusions, const BlockPipe* xPipe,
    const BlockPipe* yPipe, CheckMisValContext* context, NCProgress* progress) {
  // Set before any return, so the caller can test the pointer whatever the result.
  if (changed != nullptr) *changed = nullptr;
  // Stands in when the caller gives no context, so the code below can write answers and the stop
  // flag without null tests.
  CheckMisValContext local;
  if (context == nullptr) context = &local;
  if (progress != nullptr && progress->IsBreakPressed()) {
    context->stop = true;
    return Stop;
  }
  if (x == nullptr || x->values.SizeColumns() == 0) {
    TellCheckFailure("The X-block contains no variables.");
    return Stop;
  }
  const bool classSpecific = IsClassSpecific(classNumber);
  // Specs are counted by use, so this pointer drops a use count instead of deleting.
  std::unique_ptr<WorksetSpec, void (*)(WorksetSpec*)> copy(nullptr, [](WorksetSpec* w) { w->DecrementUseCount(); });
  WhatToDoAfterCheck result = Continue;
  std::list<const ColumnTerm*> removed;
  for (const BlockData* data : {x, y}) {
    if (data == nullptr) continue;
    // The check takes a raw pointer and may fill it, so ownership is given up for the call and
    // taken back right after it, before any return.
    WorksetSpec* frozen = copy.release();
    const int r = CheckColumnMissingValuesAndVariance(data, removed, context->columnAnswer, classNumber, exclusions,
                                                      &frozen, data == x ? xPipe : yPipe,
                                                      data == x ? BlockE::XBlock : BlockE::YBlock, progress);
    copy.reset(frozen);
    if (r == 0) {
      context->stop = true;
      return Stop;
    }
    if (r == 1) result = Rebuild;
  }
  std::set<int> rows;
  // A cancel in the X block skips the Y block, and a for-all answer given for X holds for Y
  // through the shared rowAnswer.
  if (!CheckRowMissingValues(x, rows, context->rowAnswer, "X", classNumber) ||
      !CheckRowMissingValues(y, rows, context->rowAnswer, "Y", classNumber)) {
    context->stop = true;
    return Stop;
  }
  if (copy && !classSpecific) {
    *this = *copy;
    copy.reset();
  }
  // Nothing to exclude: the caller gets the copy with frozen scales, together with Rebuild, or
  // null with Continue.
  if (removed.empty() && rows.empty()) {
    if (changed != nullptr) *changed = copy.release();
    return result;
  }

  // The changes are made on copies: a check that would leave no X terms or
  // no observations leaves this workset as it was.
  std::unique_ptr<WorksetSpec, void (*)(WorksetSpec*)> staged(new WorksetSpec(*this),
                                                                [](WorksetSpec* w) { w->DecrementUseCount(); });
  const NCProjectBase* project = GetProject();
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  CString qualitativeNote;
  if (!removed.empty()) {
    result = Rebuild;
    // In a class model the columns leave only the copy, so this workset keeps them for its other
    // classes. Otherwise they leave staged, which replaces this workset at the end.
    if (classSpecific && !copy) copy.reset(new WorksetSpec(*this));
    WorksetSpec& target = classSpecific ? *copy : *staged;
    target.Unlink();
    // Removed together: a table of many constant columns loses them in one
    // pass, not one pass over the block for each.
    std::vector<const ModelTerm*> removing;
    for (const ColumnTerm* term : removed) {
      // The index is looked up in the target, whose own term objects are the ones to be removed.
      // The term's value exclusions are dropped even when no index is found.
      const int index = target.GetIndex(term);
      if (target.m_excludeValues != nullptr) target.m_excludeValues->RemoveAll(term);
      if (index >= 1) {
        const ModelTerm* model = target.GetModelTerm(index);
        // A term with more than one expanded column goes as a whole although only one of its
        // columns failed, so the user is told its name.
        if (model != nullptr && model->GetNumExpandedColumns() > 1) {
          if (qualitativeNote.IsEmpty()) qualitativeNote = LanguageString::Get(10336);
          qualitativeNote += "\n";
          qualitativeNote += model->GetUserID(variables, 1).c_str();
        }
        if (model != nullptr) removing.push_back(model);
      }
    }
    // Removal waits until the loop has ended, because the collected pointers and the index lookups
    // rely on the terms still being in place.
    target.RemoveTerms(removing);
    // The count is taken for the class alone, as other classes may still have X terms that this
    // model cannot use.
    if (target.SizeX(classNumber) == 0) {
      TellCheckFailure(LanguageString::Get(10337));
      context->stop = true;
      return Stop;
    }
    // A missing Y term is an error only when there was Y data and the model is not a DA model.
    if (y != nullptr && !isDA && target.SizeY(classNumber) == 0) {
      TellCheckFailure(LanguageString::Get(10339));
      context->stop = true;
      return Stop;
    }
  }
  if (!rows.empty()) {
    result = Rebuild;
    // Rows leave both specs, unlike columns, so an observation excluded for a class model is gone
    // from this workset as well.
    for (WorksetSpec* target : {staged.get(), copy.get()}) {
      if (target == nullptr) continue;
      target->Unlink();
      // Goes from the highest position down, since each removal shifts those after it. With
      // positions 2 and 5, removing 2 first would turn 5 into 4 and the wrong observation would go
      // next.
      for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int position = *it;
        if (position < 1 || position > target->m_observations.Size()) continue;
        const int observation = target->m_observations[position];
        // Classes are stored by data set row, not by position, so the observation number is read
        // before its position is removed and then serves as the index.
        if (target->m_observationClasses != nullptr && observation >= 1 &&
            observation <= target->m_observationClasses->Size())
          (*target->m_observationClasses)(observation) = 0;
        target->m_observations.RemoveValues(position, 1);
      }
      // The used classes are collected afresh, as the removed rows may have been the last of a
      // class. Rows set to 0 put 0 into the set.
      if (target->m_observationClasses != nullptr) {
        target->m_usedObservationClasses.clear();
        for (int i = 1; i <= target->m_observationClasses->Size(); ++i)
          target->m_usedObservationClasses.insert((*target->m_observationClasses)[i]);
      }
      if (target->m_observations.Size() == 0) {
        TellCheckFailure(LanguageString::Get(10341));
        context->stop = true;
        return Stop;
      }
    }
  }
  *this = *staged;
  // These notes come after the changes are in place, so a check that stopped for lack of terms or
  // observations does not report them.
  if (!qualitativeNote.IsEmpty()) InformCheckNote(qualitativeNote);
  if (!removed.empty() && classSpecific)
    InformCheckNote(
        "Variables that have been removed due to low variance/missing\nvalues have been removed from the model but "
        "not the mother model specification.\nThis means that if you create a new model 'as' the mother model, the "
        "excluded\nvariables will be included in the new model.",
        983629);
  // Ownership of the copy passes to the caller; when changed is null, the copy is released on
  // return.
  if (changed != nullptr) *changed = copy.release();
  return result;
}

// Turns the model type into the four flags that the private method works with, and passes all else
// on.
PSPipe* WorksetSpec::GetPipeAndCheckMisVal(OvPointer<PSData>* data, CheckMisValContext* context, int classNumber,
                                           ModelTypeE::CombinedType type, bool scale, bool transform,
                                           bool updateWorkset, bool noBatchY, NCProgress* progress) {
  bool xOnly = false, yOnly = false, xyMerged = false, isDA = false;
  TranslateModelEnumToBools(type, xOnly, yOnly, xyMerged, isDA);
  return PrivateGetPipeAndCheckMisVal(data, context, classNumber, xOnly, yOnly, scale, transform, xyMerged, isDA,
                                      updateWorkset, noBatchY, progress);
}

// Returns a pipe whose use count the caller must drop, or null when the check was stopped or
// cancelled. The pipe is rebuilt at most once, and the second one is not checked again, so no
// question comes twice.
PSPipe* WorksetSpec::PrivateGetPipeAndCheckMisVal(OvPointer<PSData>* data, CheckMisValContext* context,
                                                  int classNumber, bool xOnly, bool yOnly, bool scale, bool transform,
                                                  bool xyMerged, bool isDA, bool updateWorkset, bool noBatchY,
                                                  NCProgress* progress) {
  // A context used for several calls remembers a cancel, so each later call gives up before it
  // builds anything.
  if (context != nullptr && context->stop) return nullptr;
  if (progress != nullptr && progress->IsBreakPressed()) return nullptr;
  OvPointer<PSData> piped;
  PSPipe* pipe =
      PrivateGetPipe(&piped, classNumber, xOnly, yOnly, scale, transform, xyMerged, isDA, noBatchY, progress);
  if (context != nullptr) context->changed = false;
  // Merged X and Y data skip the check and are returned as first piped.
  if (pipe != nullptr && !xyMerged && piped.Get() != nullptr) {
    WorksetSpec* changed = nullptr;
    const WhatToDoAfterCheck decision =
        CheckBlockDataValues(piped->GetXData(), piped->GetYData(), &changed, isDA, classNumber,
                             pipe->GetVariableToLimitMap(), pipe->GetXPipe(), pipe->GetYPipe(), context, progress);
    // Neither the pipe nor the changed copy is of use after a stop, so both use counts are
    // dropped. The caller's data pointer stays as it was.
    if (decision == Stop) {
      pipe->DecrementUseCount();
      if (changed != nullptr) changed->DecrementUseCount();
      return nullptr;
    }
    if (decision == Rebuild) {
      // The auxiliary data stored for this model number goes before the new pipe is built, because
      // the first build was made with the columns, rows or scales that have just changed.
      if (m_modelNumber > 0) {
        if (const NCDataSet* dataSet = GetDataSet())
          const_cast<NCDataSet*>(dataSet)->RemoveAuxiliaryData(m_modelNumber, VarTypeE::AnyKind);
      }
      if (context != nullptr) context->changed = true;
      pipe->DecrementUseCount();
      piped.Reset();
      // A changed copy takes precedence, as it holds the frozen scales and class exclusions.
      // Without one, the check has already written its exclusions into this workset.
      const WorksetSpec& source = changed != nullptr ? *changed : *this;
      pipe = source.PrivateGetPipe(&piped, classNumber, xOnly, yOnly, scale, transform, false, isDA, noBatchY,
                                   progress);
      // Only on request does this workset take over the copy; otherwise the class changes live on
      // only in the pipe built from it.
      if (updateWorkset && changed != nullptr) *this = *changed;
    }
    // Dropped last, because source may refer to this copy during the rebuild.
    if (changed != nullptr) changed->DecrementUseCount();
  }
  if (data != nullptr) *data = piped;
  return pipe;
}

// Builds a checked, scaled and transformed PLS pipe with a progress display, and lets changes made
// by the check flow back into this workset. The result is null when the user cancels, and
// checkChanged is set in that case too.
PSPipe* WorksetSpec::GetDefaultPipe(OvPointer<PSData>* data, bool* checkChanged, int classNumber) {
  NCProgress progress(LanguageString::Get(10019), 0.0f, -1.0f, true, true, false, LanguageString::Get(10020));
  CheckMisValContext context;
  const std::set<int> used = GetUsedClassNums();
  int useClass = 0;
  // A class that is not in use is replaced by the lowest one that is, since the set is sorted:
  // with classes 1 and 3 used, a request for 2 gives 1. With no used classes the number stays 0.
  if (!used.empty()) useClass = used.count(classNumber) != 0 ? classNumber : *used.begin();
  PSPipe* pipe = GetPipeAndCheckMisVal(data, &context, useClass, ModelTypeE::PLSModel, true, true, true, false,
                                       &progress);
  if (checkChanged != nullptr) *checkChanged = context.changed;
  return pipe;
}
