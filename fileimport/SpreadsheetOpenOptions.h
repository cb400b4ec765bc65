#pragma once
// Owning holder of one optional open-options block (the format-specific
// import choices that cross the plug-in interface).
#include "plugin-interfaces/OvImportPlugin.h"

class StreamReader;
class StreamWriter;

class SpreadsheetOpenOptions {
public:
  SpreadsheetOpenOptions() = default;
  // Deep copies; null gives an empty holder.
  SpreadsheetOpenOptions(const OvImportOpenOptions* options);
  SpreadsheetOpenOptions(const SpreadsheetOpenOptions& other);
  explicit SpreadsheetOpenOptions(StreamReader& reader);
  SpreadsheetOpenOptions& operator=(const SpreadsheetOpenOptions& other);
  SpreadsheetOpenOptions& operator=(const OvImportOpenOptions* options);
  ~SpreadsheetOpenOptions();

  operator const OvImportOpenOptions*() const { return m_pOptions; }

  // Reads length and bytes of source first, then gives target a fresh copy
  // of them; target and source may be the same record.
  static void CopyOpenOptions(OvImportOpenOptions* target, const OvImportOpenOptions* source);
  // Frees the bytes; length 0, bytes null.
  static void FreeOpenOptions(OvImportOpenOptions* options);
  // Frees the bytes and the record of a block made with new.
  static void DeleteOpenOptions(OvImportOpenOptions* options);

  // A bool "present", then an int32 length and the bytes.
  void Write(StreamWriter& writer) const;
  void Read(StreamReader& reader);

  // The largest length Read accepts: options are a few bytes of choices.
  static constexpr int kMaxStoredLength = 1 << 20;

protected:
  void Reset(const OvImportOpenOptions* options);

private:
  OvImportOpenOptions* m_pOptions = nullptr;
};
