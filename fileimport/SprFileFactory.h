#pragma once
// The factory of one file format and the process-wide list of the formats
// this library registers. Constructing a factory appends the description of
// its format to the list, and destroying it takes the description out; the
// library builds its factories once, in the fixed order of its format
// table, the first time the list is asked for or another factory is made,
// so that a factory made on its own (a reader's own test of a file) comes
// after the table and never moves a format from its position.
#include "plugin-interfaces/OvImportPlugin.h"

class SpreadsheetFile;

class SprFileFactory {
public:
  enum MyKindOfFile {
    Certainly = 0,      // the format's content test passed
    Likely = 1,         // a content or extension check passed
    CannotTell = 2,     // the format has no test
    NotThisFormat = 3,  // a content test failed
  };

  // The strings are not copied: they must live as long as the library.
  SprFileFactory(const char* name, const char* readFilter, const char* writeFilter, int extensionCount,
                 const char* extensions, bool canWrite, bool canRead, bool multipleFiles, bool rowWise,
                 bool fifthFlag);
  SprFileFactory(const SprFileFactory&) = delete;
  SprFileFactory& operator=(const SprFileFactory&) = delete;

  virtual MyKindOfFile IsMyKindOfFile(const char* path) = 0;
  // A new reader in its initial state, owned by the caller.
  virtual SpreadsheetFile* NewSpreadsheetFile() = 0;

  // The registered formats, positions 1-based in registration order.
  static int GetFormatCount();
  // Null for a position out of range.
  static const OvImportFileFormatInfo* GetFormatInfo(int position);
  static SprFileFactory* GetFactory(int position);

protected:
  // Factories are never deleted through the base.
  ~SprFileFactory();
};
