#ifndef OZMIRA_PLUGIN_INTERFACES_OVIMPORTPLUGIN_H
#define OZMIRA_PLUGIN_INTERFACES_OVIMPORTPLUGIN_H
/*
 * The plain-function interface of reader plug-ins: a shared library that
 * reads (and perhaps writes) tables of one or more file formats exports the
 * functions below by these names, with C linkage and the platform's ordinary
 * calling convention.
 *
 * LP64 edition. The records keep the field order of the 32-bit interface;
 * pointers, `long` handles and the function pointers are 8 bytes here, so the
 * offsets differ from the 32-bit layout:
 *
 *   OvImportOpenOptions     length int32 @0, (4 bytes padding), bytes @8;        16 bytes
 *   OvImportFileFormatInfo  name @0, readFilter @8, writeFilter @16,
 *                           extensionCount int32 @24, extensions @32,
 *                           canWrite @40, canRead @41, multipleFiles @42,
 *                           rowWise @43, fifthFlag @44, (3 bytes padding),
 *                           factory @48 (private to the registering library); 56 bytes
 *   OvImportReadData        SetNumber @0, SetText @8, SetSize @16, rows @24,
 *                           columns @28, context @32, NextRow @40;               48 bytes
 *   OvImportWriteData       CellKind @0, GetNumber @8, GetText @16,
 *                           FirstDataCell @24, rows @32, columns @36,
 *                           context @40;                                         48 bytes
 *
 * Conventions: formats are numbered from 1 within a library; rows and
 * columns from 1, and the row comes first in every call except FirstDataCell.
 * `char` results are booleans unless a function says otherwise. A handle is
 * an opaque value the library returns from OvImportOpen; 0 means no file.
 * Text is UTF-8.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Format-specific import choices: `length` bytes that only the format's
 * reader understands; null bytes when the length is 0. A block with length 0
 * and null bytes passed to OvImportOpen asks the reader to fill it with the
 * choices the user made, so the same import can run again unasked. */
typedef struct OvImportOpenOptions {
  int32_t length;
  unsigned char* bytes;
} OvImportOpenOptions;

/* The description of one format. The strings and the record stay valid while
 * the library is loaded. `extensions` holds `extensionCount` extensions, each
 * with its leading dot and a zero byte, one after the other; the first is the
 * default. Hosts read the fields up to and including fifthFlag. */
typedef struct OvImportFileFormatInfo {
  const char* name;        /* display name; equal names are the same format */
  const char* readFilter;  /* the open dialog's entry */
  const char* writeFilter; /* the save dialog's entry; null when it cannot be written */
  int32_t extensionCount;
  const char* extensions;
  char canWrite;
  char canRead;
  char multipleFiles; /* several files at once, one observation each */
  char rowWise;       /* the table is delivered row by row */
  char fifthFlag;     /* carried along to hosts; nothing reads it */
  void* factory;      /* private to the registering library */
} OvImportFileFormatInfo;

/* Host-owned sink passed to OvImportRead. */
typedef struct OvImportReadData OvImportReadData;
struct OvImportReadData {
  void (*SetNumber)(OvImportReadData* data, int row, int column, float value);
  void (*SetText)(OvImportReadData* data, int row, int column, const char* text);
  /* Sizes the table, then refreshes rows and columns below. */
  void (*SetSize)(OvImportReadData* data, int rows, int columns);
  int32_t rows;    /* rows the table holds now */
  int32_t columns; /* columns the table holds now */
  void* context;   /* the host's; the library passes the record back, never this */
  /* The row to deliver after `row` (0 for the first); negative stops. */
  int (*NextRow)(OvImportReadData* data, int row);
};

/* Host-owned source passed to OvImportWrite. */
typedef struct OvImportWriteData OvImportWriteData;
struct OvImportWriteData {
  /* 1 number, 2 text, 3 missing */
  char (*CellKind)(OvImportWriteData* data, int row, int column);
  float (*GetNumber)(OvImportWriteData* data, int row, int column); /* -99 when none */
  const char* (*GetText)(OvImportWriteData* data, int row, int column); /* valid until the next call */
  /* The first cell of the data area; column first in this one function. */
  char (*FirstDataCell)(OvImportWriteData* data, int* column, int* row);
  int32_t rows;
  int32_t columns;
  void* context;
};

/* The exported functions. The count and the description are required; the
 * others may be missing, and a host reports an operation that needs a
 * missing one as failed. */
typedef void (*OvImportInitPackageFn)(void);
typedef void (*OvImportReleasePackageFn)(void);
typedef int (*OvImportSizeFileFormatsSupportedFn)(void);
typedef const OvImportFileFormatInfo* (*OvImportGetFileFormatInfoFn)(int format);
/* 2 the file is of this format, 1 it may be, 0 it is not */
typedef char (*OvImportIsCorrectFileTypeFn)(int format, const char* path);
/* Stores the handle also when it answers false, so the host can ask for the
 * error text and close it. */
typedef char (*OvImportOpenFn)(int format, const char* path, char read, long* handle,
                               OvImportOpenOptions* options);
typedef char (*OvImportEstablishSizeFn)(int format, long handle, int* rows, int* columns);
typedef char (*OvImportReadFn)(int format, long handle, OvImportReadData* data);
typedef char (*OvImportWriteFn)(int format, long handle, OvImportWriteData* data);
typedef void (*OvImportCloseFn)(int format, long handle);
/* Valid until the next call into the library. */
typedef const char* (*OvImportGetLastErrorFn)(int format, long handle);
typedef const char* (*OvImportGetWarningFn)(int format, long handle);

#ifdef __cplusplus
}
#endif

#endif /* OZMIRA_PLUGIN_INTERFACES_OVIMPORTPLUGIN_H */
