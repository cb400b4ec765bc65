/*
 * Defines the project interface's defaulted virtual destructor out of line.
 */
#include "dataset/project/NCProjectBase.h"

NCProjectBase::~NCProjectBase() = default;
