/*
 * Converts between text and plain float cells, with -99 as the blank in both directions.
 * Construction, copying and storage are left to VariableInfo, as the class adds no fields.
 */
#include "dataset/descriptors/QuantitativeVariableInfo.h"

#include <cmath>
#include <typeinfo>

#include "dataset/descriptors/DescriptorConstants.h"
#include "streams/persist/ClassCreatorRegistry.h"
#include "utilities/strings/OvString.h"

namespace {

UStreamBase* CreateQuantitativeVariableInfo() { return new QuantitativeVariableInfo; }

// The record carries no tag of this class, so the registered name is what identifies it in a
// stream and must stay the same.
const ClassCreatorRegistrator kRegisterQuantitativeVariableInfo(typeid(QuantitativeVariableInfo).name(),
                                                                "QuantitativeVariableInfo",
                                                                &CreateQuantitativeVariableInfo);

}  // namespace

QuantitativeVariableInfo::QuantitativeVariableInfo() = default;

QuantitativeVariableInfo::QuantitativeVariableInfo(const CString& primaryID, const CString& recipe,
                                                   int sourceModel, int component, EVariableType type)
    : VariableInfo(primaryID, recipe, sourceModel, component, type) {}

QuantitativeVariableInfo::QuantitativeVariableInfo(const std::vector<CString>& ids, EVariableType type,
                                                   const CString& recipe, int sourceModel, int component,
                                                   float maturity)
    : VariableInfo(ids, type, recipe, sourceModel, component, maturity) {}

// Protected, so outside code copies through Clone, which keeps the dynamic class.
QuantitativeVariableInfo::QuantitativeVariableInfo(const QuantitativeVariableInfo& other)
    : UStreamBase(), VariableInfo(other) {}

QuantitativeVariableInfo::~QuantitativeVariableInfo() = default;

float QuantitativeVariableInfo::Encode(const char* text) const {
  float value = -99.0f;
  if (!OvString::ToFloat(text, value)) return -99.0f;
  // A number the stored float cannot hold would otherwise land as an
  // infinity among the data.
  if (!std::isfinite(value)) return NCNotAValue;
  return value;
}

CString QuantitativeVariableInfo::Decode(float value) const {
  // Tested by exact equality, which reserves -99: a cell holding that number shows as empty.
  if (value == -99.0f) return CString();
  // "%g" keeps six significant digits: 1234567 shows as 1.23457e+06, so encoding the shown text
  // may give a slightly different number.
  return OvString::Format("%g", static_cast<double>(value));
}

QuantitativeVariableInfo* QuantitativeVariableInfo::Clone() const { return new QuantitativeVariableInfo(*this); }
