#pragma once
// Results and open modes of the compound-file layer.

namespace OvStreamE {

enum Status {
  Ok = 0,           // no error
  Failed = 1,       // a read or write failed, not a compound file, or a write on a read-only file
  NotOpen = 2,      // no file is open
  PastEnd = 4,      // a block was asked for beyond the end of the file
  NeedPassword = 5  // the file is enciphered and no valid password has been given
};

enum OpenMode {
  ReadOnly = 0,   // reading; others may neither read nor write the file
  ReadWrite = 1   // reading and writing; others may neither read nor write the file
};

}  // namespace OvStreamE
