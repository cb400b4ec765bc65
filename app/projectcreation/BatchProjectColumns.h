#pragma once
// How a table that a new project is made from tells its batches: a column
// the user marked as the batch identifier, else the column the template's
// batch import settings name (exact name), else a "$BatchID" header (any
// case), else, for a batch template, the first column whose name says batch
// (`ImportSpec`'s detection by name). Phases the same way. A
// column that holds batch and phase together is split into two. What was
// found goes into the template settings, which the project keeps, so that
// its prediction sets are read the same way.
class OzmiraSpreadSheet;
class TemplateConfiguration;

// True when the table makes a batch project; its batch (and phase)
// identifier columns are then marked. Throws Exception when the template
// names a batch column the table lacks, or a batch template finds none.
bool MarkBatchProjectColumns(OzmiraSpreadSheet& sheet, TemplateConfiguration& configuration);

// The first column of the given sheet column type, -1 when none.
int FindColumnOfType(const OzmiraSpreadSheet& sheet, int type);

// Whether the template is one of batch models (its file name says so).
bool IsBatchTemplate(const TemplateConfiguration& configuration);
