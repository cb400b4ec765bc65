#pragma once
// Finds the batch and phase identifier columns of a table imported as a
// prediction set into a batch project: first by the names the template's
// batch import settings remember (exact case), then by the headers
// "$BatchID" and "$PhaseID" (any case), else by asking. A column that holds
// batch and phase together is split into a "$BatchID" and a "$PhaseID"
// column, and what was found goes back into the template settings so that
// the next import of the same kind needs no question.
#include <functional>

#include "platform/classlib/CString.h"

class OzmiraDoc;
class OzmiraProject;
class OzmiraSpreadSheet;
class TemplateConfiguration;

// The user's choice when neither the template nor the headers tell.
struct BatchPhaseChoice {
  int batchColumn = -1, phaseColumn = -1;
  int batchStart = 0, batchLength = -1, phaseStart = 0, phaseLength = -1;
};
// Returns false for Cancel. showPhase: whether phases are needed.
typedef std::function<bool(const OzmiraSpreadSheet& table, bool showPhase, BatchPhaseChoice& choice)> BatchPhaseAsker;

class BatchPhaseColumnLocator {
public:
  // The phases needed are those of the project's primary dataset.
  BatchPhaseColumnLocator(OzmiraProject* project, OzmiraSpreadSheet& table);
  // The number of phases of the primary dataset given.
  BatchPhaseColumnLocator(int phaseCount, OzmiraSpreadSheet& table);

  // Without an asker, a table that neither the template nor the headers
  // explain is refused (as a Cancel would be).
  void SetAsker(BatchPhaseAsker asker) { m_asker = std::move(asker); }

  // False when nothing could be settled (the user cancelled); the table is
  // then as it was and nothing of the locator may be used.
  bool Locate(const TemplateConfiguration& settings);
  bool NeedsSplit() const;
  void SplitCombinedColumn();
  void StoreInTemplate(TemplateConfiguration& settings) const;

  int batchStart = 0;
  int batchLength = -1;
  int batchColumn = -1;
  int phaseStart = 0;
  int phaseLength = -1;
  int phaseColumn = -1;
  CString combinedColumnName;

private:
  bool PhasesNeeded() const { return m_phaseCount >= 2; }

  int m_phaseCount;
  OzmiraSpreadSheet& m_table;
  BatchPhaseAsker m_asker;
};

// The part of text from start (0-based) of length characters; 0 or -1 to
// the end. Empty when the text ends before start; a negative start counts
// from 0, so a part is always cut within the text.
CString CutIdentifierPart(const CString& text, int start, int length);
// The batch and phase parts proposed for a combined column: its first data
// row against the first later row that differs.
void GuessIdParts(const OzmiraSpreadSheet& table, int column, BatchPhaseChoice& choice);

// The prediction-set import's use of the locator: on a batch project at
// observation level, finds the batch and phase columns of the table read
// for it (the document's template settings, then the headers, then asker),
// splits a combined column, and keeps what it found in the document's
// template settings. Nothing on other projects. Throws Exception when the
// columns were not settled: with an empty text when the user cancelled the
// question, with the reason when there was no asker.
void LocatePredictionSetBatchColumns(OzmiraDoc* document, OzmiraProject* project, OzmiraSpreadSheet& table,
                                     BatchPhaseAsker asker);
