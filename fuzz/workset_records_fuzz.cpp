// Reads arbitrary bytes as the stored records of the workset library: term
// lists, model terms, value exclusions, piped data, block pipes (with their
// segments re-created by class name), pipe pairs, workset options, block
// specifications and worksets. Nothing may crash or
// allocate what a corrupt count claims; a block pipe that was read is run
// forward and back on a small table, which may fail but not crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "numeric/containers/NCDataMatrix.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/NCWSOptions.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"
#include "fuzz/record_fuzz_support.h"

namespace {

void RunBlockPipe(BlockPipe& pipe) {
  NCDataMatrix<float> data(4, 3, 1.5f);
  NCIntegralVector<unsigned long, 0> variables, rows;
  for (unsigned long k = 1; k <= 3; ++k) variables.push_back(k);
  for (unsigned long k = 1; k <= 4; ++k) rows.push_back(k);
  BlockData* block = pipe.Load(&data, nullptr, &variables, &rows, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
  if (block == nullptr) return;
  NCDataMatrix<float> values = block->values;
  pipe.Back(&values, &block->terms, true, nullptr, nullptr);
  delete block;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::WriteSeedsIfAsked([] {
    ColumnTerms terms;
    ModelTerm term;
    ExcludeValuesContainer exclusions;
    PSData piped;
    BlockPipe block(nullptr);
    NCWSOptions options;
    BlockSpec blockSpec(nullptr);
    TrimPhaseSpecsVector trims;
    std::vector<std::string> seeds{fuzzsupport::Written(terms),     fuzzsupport::Written(term),
                                   fuzzsupport::Written(exclusions), fuzzsupport::Written(piped),
                                   fuzzsupport::Written(block),     fuzzsupport::Written(options),
                                   fuzzsupport::Written(blockSpec), fuzzsupport::Written(trims)};
    PSPipe* pair = new PSPipe(nullptr);
    seeds.push_back(fuzzsupport::Written(*pair));
    pair->DecrementUseCount();
    WorksetSpec* workset = new WorksetSpec(nullptr, nullptr);
    seeds.push_back(fuzzsupport::Written(*workset));
    workset->DecrementUseCount();
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::MuteUser();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ColumnTerms terms;
  fuzzsupport::ReadRecord(bytes, terms);
  ModelTerm term;
  fuzzsupport::ReadRecord(bytes, term);
  ExcludeValuesContainer exclusions;
  fuzzsupport::ReadRecord(bytes, exclusions);
  PSData piped;
  fuzzsupport::ReadRecord(bytes, piped);
  BlockPipe block(nullptr);
  if (fuzzsupport::ReadRecord(bytes, block)) RunBlockPipe(block);
  PSPipe* pair = new PSPipe(nullptr);
  fuzzsupport::ReadRecord(bytes, *pair);
  pair->DecrementUseCount();
  NCWSOptions options;
  fuzzsupport::ReadRecord(bytes, options);
  BlockSpec blockSpec(nullptr);
  fuzzsupport::ReadRecord(bytes, blockSpec);
  TrimPhaseSpecsVector trims;
  fuzzsupport::ReadRecord(bytes, trims);
  WorksetSpec* workset = new WorksetSpec(nullptr, nullptr);
  fuzzsupport::ReadRecord(bytes, *workset);
  workset->DecrementUseCount();
  return 0;
}
