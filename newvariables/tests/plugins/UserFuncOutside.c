/* Test plug-in that lies outside the plug-in folder and must never be
 * opened from there. */
#include "plugin-interfaces/UserFunctionPlugin.h"

unsigned char EnumUserFunc(int32_t index, UserFuncRecord* record) {
  if (index != 0) return 0;
  record->name = "Outside";
  record->description = "Never loaded";
  record->argCount = 1;
  record->argTypes[0] = USERFUNC_SET_OF_VARIABLES;
  return 1;
}

UserFuncMatrix* Outside(UserFuncMatrix* in) { return in; }
