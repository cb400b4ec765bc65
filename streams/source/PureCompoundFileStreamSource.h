#pragma once
// The stream source that works directly on an open compound file: every
// stream it hands out reads or writes the file's own blocks at once, with
// no temporary copy and no separate save step.
#include "streams/source/CompundFileBase.h"

class PureCompoundFileStreamSource : public CompundFileBase {
public:
  // No file open, not read-only.
  PureCompoundFileStreamSource();
  // Copies share the open file, and take the read-only flag and cursor.
  PureCompoundFileStreamSource(const PureCompoundFileStreamSource& other);
  PureCompoundFileStreamSource& operator=(const PureCompoundFileStreamSource& other);
  ~PureCompoundFileStreamSource() override;

  // Opens ReadOnly when readOnly is set, ReadWrite otherwise (a missing file
  // is created); true when the file opened in good order.
  bool Open(const char* path, bool readOnly);
  void Close();

  void DeleteSource(const char* name) const override;
  bool StreamExists(const char* name) const override;
  std::istream* GetIStream(const char* name) const override;
  std::iostream* GetIOStream(const char* name) const override;
  bool CleanUp() override;
  OvStreamSource* GetStreamSource(const char* name) const override;
  std::iostream* GetTempIOStream(const char* name) const override;
  std::ostream* GetTempOStream(const char* name) const override;
  std::ostream* GetOStream(const char* name) const override;
  const char* GetFirstStreamName() const override;
  const char* GetNextStreamName() const override;
  const char* GetStreamFileName() const override;
  bool IsReadOnly() const override;

private:
  bool read_only = false;
  mutable unsigned long m_cursor = 0;
};
