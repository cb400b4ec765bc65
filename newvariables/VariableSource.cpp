#include "newvariables/VariableSource.h"

namespace {
VariableSource* g_defaultVariableSource = nullptr;
}

VariableSource::~VariableSource() = default;

void VariableSource::SetDefaultVariableSource(VariableSource* source) { g_defaultVariableSource = source; }

VariableSource* VariableSource::GetDefaultVariableSource() { return g_defaultVariableSource; }
