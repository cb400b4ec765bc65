#ifndef OZ_USER_FUNCTION_PLUGIN_H
#define OZ_USER_FUNCTION_PLUGIN_H
/*
 * The interface of user-function plug-ins: shared libraries ("*.so") in the
 * program's plug-in folder whose functions a formula calls as "f:Name(...)".
 * Only EnumUserFunc is required. This is the LP64 edition: pointers are 8
 * bytes and the records below are laid out by the C compiler for 64-bit
 * processes (x86-64 and AArch64).
 *
 * Catalogue. The host calls EnumUserFunc(0, r), EnumUserFunc(1, r), ... until
 * it returns 0. Before every call it resets the record: size =
 * sizeof(UserFuncRecord) (40), name and description null, argTypes pointing
 * at 32 entries of -1, argCount 0. The plug-in fills name (also the name
 * under which it exports the function), description, argCount (0 to 32) and
 * the first argCount entries of argTypes, and leaves size alone: a record
 * whose size was changed is catalogued without name or types. The texts
 * must stay valid while the library is loaded. A function of the same name
 * as one in a library loaded before is refused.
 *
 * Argument type codes: 0 a set of variables and 1 a single variable, both
 * passed as a UserFuncMatrix pointer and only as the first argument; 2 a
 * value, passed as a float; 3 an integer, passed as an int32_t (the number
 * of the formula truncated toward zero).
 *
 * Matrix record. UserFuncMatrix is the tail of the host's expression matrix:
 * columns[1..columnCount] each point at rowCount + 1 floats with the rows at
 * [1..rowCount] (element 0 of both arrays unused). Missing cells hold the
 * value passed to UserFuncSetMissingValue (-99), which the host calls before
 * every call. A function may change its input in place and return the same
 * pointer, or return a matrix of its own: the host copies it and hands it to
 * UserFuncDeleteMatrix (without that export the memory is lost, and the
 * host says so). A null result is a failure; the host then asks
 * UserFuncGetLastError for the reason. The result must have 1 column or as
 * many columns as the input, and at least as many rows. On batch data the
 * host calls the function once per batch-and-phase segment with a matrix of
 * that segment's rows.
 *
 * A C++ exception must not leave a function: the host reports it as an
 * error of the call. A processor fault ends the process.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UserFuncMatrix {
  int32_t rowCount;
  int32_t columnCount;
  float** columns; /* 1-based, each 1-based */
} UserFuncMatrix;

typedef struct UserFuncRecord {
  uint32_t size;           /* sizeof(UserFuncRecord), set by the host */
  const char* name;
  const char* description;
  int32_t* argTypes;       /* 32 entries provided by the host */
  int32_t argCount;
} UserFuncRecord;

enum { USERFUNC_MAX_ARGUMENTS = 32 };
enum { USERFUNC_SET_OF_VARIABLES = 0, USERFUNC_VARIABLE = 1, USERFUNC_VALUE = 2, USERFUNC_INTEGER = 3 };

/* Required: nonzero while index names a function. */
typedef unsigned char (*EnumUserFuncFunc)(int32_t index, UserFuncRecord* record);
/* Optional. */
typedef const char* (*UserFuncGetLastErrorFunc)(void);
typedef void (*UserFuncSetMissingValueFunc)(float missing);
typedef void (*UserFuncDeleteMatrixFunc)(UserFuncMatrix* matrix);

#ifdef __cplusplus
}
#endif

#endif /* OZ_USER_FUNCTION_PLUGIN_H */
