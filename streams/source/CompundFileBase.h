#pragma once
// Common base of the stream sources that keep their streams in a compound
// file: it holds the compound file handle.
#include "streams/compound/CompoundFile.h"
#include "utilities/streamsource/OvStreamSource.h"

class CompundFileBase : public OvStreamSource {
public:
  CompundFileBase();
  // A further handle on the same open file.
  CompundFileBase(const CompundFileBase& other);
  CompundFileBase& operator=(const CompundFileBase& other);
  ~CompundFileBase() override;

  // The compound file's path as a class-library string (empty when none is
  // open).
  CString GetSourceFileName() const override;
  // The canonical path of the open compound file; null when none is open.
  virtual const char* GetCompoundFileName() const;

protected:
  CompoundFile m_compoundFile;
};
