#pragma once
// The abstract source of named byte streams through which a project's
// contents are read and written. Callers see only this interface; the source
// decides where the bytes live (the compound-file sources of the stream
// library implement it).
//
// Every stream handed out is a new heap object owned by the caller, deleted
// through its virtual destructor when done; deleting an output stream flushes
// what was written. Stream names are plain file names without a folder part.
#include <iosfwd>

#include "platform/classlib/CString.h"

class OvStreamSource {
public:
  OvStreamSource();
  OvStreamSource(const OvStreamSource& other);
  OvStreamSource& operator=(const OvStreamSource& other);
  virtual ~OvStreamSource();

  // Removes the named stream; does nothing when the source refuses (no such
  // stream, or a read-only source).
  virtual void DeleteSource(const char* name) const = 0;
  virtual bool StreamExists(const char* name) const = 0;
  // A new stream over the named stream from its first byte, or null when it
  // does not exist or cannot be opened.
  virtual std::istream* GetIStream(const char* name) const = 0;
  // Reading and writing an existing stream from its first byte, content kept.
  virtual std::iostream* GetIOStream(const char* name) const = 0;
  // Removes what the source keeps beside the streams; false when it keeps
  // nothing there.
  virtual bool CleanUp() = 0;
  // A new source over a compound file of that name, owned by the caller, or
  // null when the source has no such sources.
  virtual OvStreamSource* GetStreamSource(const char* name) const = 0;
  // Scratch streams: not kept when changes are saved back, and opening one
  // does not mark the source as changed.
  virtual std::iostream* GetTempIOStream(const char* name) const = 0;
  virtual std::ostream* GetTempOStream(const char* name) const = 0;
  // Writes the named stream from its start, creating it or replacing its
  // content.
  virtual std::ostream* GetOStream(const char* name) const = 0;
  // Enumeration of all stream names; null when there are no (more) names.
  // The names stay valid until the enumeration is started again or the
  // source's streams change.
  virtual const char* GetFirstStreamName() const = 0;
  virtual const char* GetNextStreamName() const = 0;
  // The path of the file that holds the streams.
  virtual const char* GetStreamFileName() const = 0;
  // The path of the compound file behind the source.
  virtual CString GetSourceFileName() const = 0;
  virtual bool IsReadOnly() const = 0;
};
