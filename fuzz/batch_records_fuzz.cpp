// Reads arbitrary bytes as the stored batch records (phase, batch, batch
// list, batch import settings, batch information record), as auxiliary
// data and as a generated-variable recipe. Nothing may crash, run away or
// allocate what a corrupt count claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/RUSPData.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/generated/GenVarUtilities.h"
#include "dataset/testing/MemoryProject.h"
#include "utilities/Exception.h"
#include "fuzz/record_fuzz_support.h"

namespace {

template <class R>
void Read(const std::string& bytes, R& record) {
  std::istringstream is(bytes);
  is >> record;
}

void CheckRecipe(const std::string& text) {
  // Three variables, the third generated from the text itself: any
  // reference to it is a cycle, any beyond 3 out of range.
  NCVariables variables;
  NCIntegralVector<unsigned long, 0> ids;
  for (const std::string& recipe : {std::string(), std::string("v1+1"), text}) {
    auto* info = new QuantitativeVariableInfo(CString("x"), CString(recipe), -1, -1, VariableInfo::Ordinary);
    variables.Add(info, nullptr);
    ids.push_back(info->GetUniqueID());
  }
  try {
    std::unique_ptr<NCIntegralVector<unsigned long, 0>> sources(
        GenVarUtilities::GetSourceOfGeneratedVariable(ids[3], &ids, &variables));
    if (sources)
      for (unsigned long id : *sources)
        if (id != ids[1] && id != ids[2] && id != ids[3]) std::abort();
  } catch (const InvalidArgument&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    ClassInfo phase("p1");
    BatchInfo batch("b1");
    BatchInfoVector batches;
    BatchImportSettings settings;
    NCVariables variables;
    AuxiliaryData auxiliary(&variables);
    return std::vector<std::string>{fuzzsupport::Written(phase), fuzzsupport::Written(batch),
                                    fuzzsupport::Written(batches), fuzzsupport::Written(settings),
                                    fuzzsupport::Written(auxiliary)};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    ClassInfo phase("x");
    Read(bytes, phase);
  }
  {
    BatchInfo batch("x");
    Read(bytes, batch);
  }
  {
    BatchInfoVector batches;
    Read(bytes, batches);
    MemoryProject project;
    batches.UpdateBCIDsVectorFormat(&project, nullptr);
  }
  {
    BatchImportSettings settings;
    Read(bytes, settings);
  }
  {
    NCVariables variables;
    AuxiliaryData auxiliary(&variables);
    Read(bytes, auxiliary);
    const NCDataMatrix<float> m = auxiliary.GetAuxiliaryData(1);
    if (m.SizeRows() != auxiliary.SizeModel(1)) std::abort();
  }
  {
    MemoryProject project;
    RUSPData record(&project);
    std::istringstream is(bytes);
    record.ReadObject(is);
  }
  if (size < 4096) CheckRecipe(bytes);
  return 0;
}
