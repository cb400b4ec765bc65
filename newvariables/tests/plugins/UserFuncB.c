/* Test plug-in "b.so": a second Clean, a function whose result is never
 * freed, and a record declaring too many arguments. */
#include <stdlib.h>

#include "plugin-interfaces/UserFunctionPlugin.h"

unsigned char EnumUserFunc(int32_t index, UserFuncRecord* record) {
  switch (index) {
    case 0:
      /* Clashes with the name in a.so. This library holds just the record and no function of that
         name. */
      record->name = "Clean";
      record->description = "The second Clean";
      record->argCount = 1;
      record->argTypes[0] = USERFUNC_SET_OF_VARIABLES;
      return 1;
    case 1:
      record->name = "Copy";
      record->description = "A copy the host cannot free";
      record->argCount = 1;
      record->argTypes[0] = USERFUNC_SET_OF_VARIABLES;
      return 1;
    case 2:
      record->name = "TooMany";
      record->description = "Declares 33 arguments";
      /* One more than the 32 supported. No argument types are filled in, as the count alone gets
         the record refused. */
      record->argCount = 33;
      return 1;
    default:
      return 0;
  }
}

/* The result comes from this library's calloc, and the library exports no UserFuncDeleteMatrix, so
   the host cannot release it and warns. Slot 0 is left unused, as rows and columns count from 1. */
UserFuncMatrix* Copy(UserFuncMatrix* in) {
  UserFuncMatrix* out = calloc(1, sizeof(UserFuncMatrix));
  out->rowCount = in->rowCount;
  out->columnCount = in->columnCount;
  out->columns = calloc((size_t)in->columnCount + 1, sizeof(float*));
  for (int c = 1; c <= in->columnCount; ++c) {
    out->columns[c] = calloc((size_t)in->rowCount + 1, sizeof(float));
    for (int r = 1; r <= in->rowCount; ++r) out->columns[c][r] = in->columns[c][r];
  }
  return out;
}
