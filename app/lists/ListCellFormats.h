#pragma once
// The cell formats every list colours and aligns its cells with: 27 fixed
// entries over the program's colour table (identifiers green, observation
// identifiers and captions yellow, Y blue, predictions orange, values
// white). One table serves every list; a list that needs another field type
// takes a copy, so no list's change reaches the table or another list.
#include "worksheet/model/FieldDef.h"

constexpr int kListCellFormatCount = 27;

// Entry 0 .. 26; an entry outside the table gives the value cell (24).
const FieldDef& GetListCellFormat(int entry);
// A copy of the entry with the field type changed.
FieldDef CopyListCellFormat(int entry, FieldDef::FieldType type);
// The columns a batch project is read from, batch and phase identifiers:
// tints of their own (purple, pink), deepest in the caption row (row kind
// 1), lighter in secondary caption rows (8) and lightest in the data rows,
// so that such a column is told from the observation names' yellow, from
// data and, selected or not, from the worksheet's selection.
const FieldDef& GetBatchColumnCellFormat(bool phase, int rowKind);
