/*
 * Gives the abstract pipe step its out-of-line destructor.
 */
#include "workset/pipes/PipeSegment.h"

PipeSegment::~PipeSegment() = default;
