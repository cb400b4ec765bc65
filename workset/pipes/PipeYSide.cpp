/*
 * Serves the Y side from one of two sources: a live pipe, asked on each call, or the Y block and
 * limits flag that Read took from a stored record. live decides which: while it is set, y and
 * limits are not consulted. Read goes through the directory entries one after the other and gives
 * null on failure.
 */
#include "workset/pipes/PipeYSide.h"

#include <cstdint>
#include <istream>

#include "streams/persist/StreamDirectory.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/PipeLimitRecords.h"
#include "workset/spec/WorksetStreamSupport.h"

PipeYSide::PipeYSide(const PSPipe* live) : live(live) {}

PipeYSide::~PipeYSide() {
  if (live != nullptr) live->DecrementUseCount();
}

const BlockPipe* PipeYSide::GetYPipe() const { return live != nullptr ? live->GetYPipe() : y.get(); }

bool PipeYSide::Back(NCDataMatrix<float>* values, const ColumnTerms* terms, bool withTransformation,
                     PipeMessages* kept) const {
  // Without a Y pipe the answer is false and values stay as they are.
  const BlockPipe* pipe = GetYPipe();
  return pipe != nullptr && pipe->Back(values, terms, withTransformation, nullptr, nullptr, kept);
}

bool PipeYSide::HasVariableLimits() const {
  if (live == nullptr) return limits;
  const auto* map = live->GetVariableToLimitMap();
  return map != nullptr && !map->empty();
}

std::unique_ptr<PipeYSide> PipeYSide::Read(std::istream& s, const NCProjectBase* project) {
  // The pipe's tag and the base record, checked on copies of their records
  // so that the version the whole pipe's reader last saw stays its own.
  UStreamableData tag(PSPipe::MyStreamableData);
  UStreamableData base(UStreamBase::MyStreamableData);
  if (!tag.Check(s) || !base.Check(s) || tag.GetUStreamVersionNumber() != 2) return nullptr;
  std::unique_ptr<PipeYSide> side(new PipeYSide);
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return nullptr;
    auto y = std::make_unique<BlockPipe>(project);
    // When no object is read here, y stays null and the reading goes on; HasYPipe then tells the
    // caller.
    if (WorksetStream::ReadPresentObject(*y, dir, 1)) side->y = std::move(y);
    // The entries the whole reader requires, read as it reads them.
    std::uint8_t plsDA = 0;
    // The value is discarded; reading it makes a record without this entry fail here too.
    WorksetStream::ReadByteEntry(plsDA, dir, 2, true);
    std::int32_t classNumber = 0;
    ReadFromStreamDir(classNumber, dir, 3, true);
    VariableExcludeStructVecMap map;
    bool present = false;
    if (!PipeLimitRecords::ReadFromDirectory(dir, map, present)) return nullptr;
    // Only whether the map has variables is kept; the map itself is dropped.
    side->limits = !map.empty();
    dir.Close();
  } catch (const OvStreamError&) {
    return nullptr;
  }
  return s.good() ? std::move(side) : nullptr;
}
