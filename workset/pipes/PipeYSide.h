#pragma once
// The Y side of a model's pipe, for callers that only take Y values back
// to the raw units and ask whether the pipe limits variables (the record a
// fit brings up to date): the live pipe's, or one read from the pipe's
// stored record without its X block. A wide X block's terms and scales are
// nearly all of that record and of the time its reading takes, where the Y
// block of a few responses is a few hundred bytes.
#include <iosfwd>
#include <memory>

template <typename T>
class NCDataMatrix;
class BlockPipe;
class ColumnTerms;
class NCProjectBase;
class PipeMessages;
class PSPipe;

class PipeYSide {
public:
  // The live pipe's Y side; takes over one use of it, given back when this
  // is destroyed.
  explicit PipeYSide(const PSPipe* live);
  ~PipeYSide();
  PipeYSide(const PipeYSide&) = delete;
  PipeYSide& operator=(const PipeYSide&) = delete;

  // The Y side of the pipe record at the stream's position, its block pipes
  // made for project. Null when the record cannot be read the way the
  // whole pipe's reader would read its Y block, class, flags and limits,
  // and for a record of the first layout, which stores the X block ahead of
  // the rest without a directory: read that one whole (GetPSPipe). The X
  // block is not read, so a record whose X block alone is damaged still
  // gives its Y side.
  static std::unique_ptr<PipeYSide> Read(std::istream& s, const NCProjectBase* project);

  bool HasYPipe() const { return GetYPipe() != nullptr; }
  // Whether the Y block is this side's own, read from the record, so that
  // sides read apart may take values back on different threads at once
  // (a live pipe's segments are shared with every user of the pipe).
  bool HasItsOwnYBlock() const { return live == nullptr && y != nullptr; }
  // What PSPipe::Back gives for the Y block, without progress or centring.
  // kept as BlockPipe::Back takes it.
  bool Back(NCDataMatrix<float>* values, const ColumnTerms* terms, bool withTransformation,
            PipeMessages* kept = nullptr) const;
  // Whether the pipe holds limits for any variable.
  bool HasVariableLimits() const;

private:
  PipeYSide() = default;
  const BlockPipe* GetYPipe() const;

  const PSPipe* live = nullptr;
  std::unique_ptr<BlockPipe> y;
  bool limits = false;
};
