#pragma once
// What a new batch model cannot show, told when it is made: a model of one
// batch has no control limits; a batch with fewer than two rows that have
// a maturity has no aligned trajectory, and the control charts leave it
// out; a maturity that runs backwards in a batch was moved forward by the
// model's pre-treatment so that the batch could be aligned. One text per
// finding, naming the model and the batches.
#include <vector>

#include "platform/classlib/CString.h"

class NCProject;

std::vector<CString> BatchModelWarnings(NCProject& project);
