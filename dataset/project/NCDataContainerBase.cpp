/*
 * Supplies the interface's out-of-line destructor and its default number, -1.
 */
#include "dataset/project/NCDataContainerBase.h"

NCDataContainerBase::~NCDataContainerBase() = default;

int NCDataContainerBase::GetNumber() const { return -1; }
