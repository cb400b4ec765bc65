#ifndef OZ_SPECTRAL_FILTER_PLUGIN_H
#define OZ_SPECTRAL_FILTER_PLUGIN_H
/*
 * The interface of spectral filter plug-ins: shared libraries ("*.so") in the
 * program's plug-in folder that export plain C functions, found by these
 * exact names. Only OvFilterTransform is required.
 *
 * Matrix record. Both directions use FilterMatrix, laid out for 64-bit
 * processes: two 32-bit counts followed by a native pointer (so 8 bytes of
 * counts, then an 8-byte pointer on x86-64 and AArch64; 16 bytes in all).
 * data points to `columns` pointers, each to `rows` floats: element
 * data[c][r] is row r, column c, both counted from 0 (column-major). Missing
 * values are the value passed as `missing` (-99).
 *
 * Ownership. The host builds the record it passes (record, pointer array and
 * one array per column) and frees it itself when the call is over; the
 * plug-in must not free it. The plug-in may filter it in place and return it
 * (the host then copies the values and frees it as its own), or return a
 * record of its own: the host copies that one and hands it back through
 * OvFilterDealloc when the plug-in exports that function, and otherwise
 * leaves it alone. A null result means failure, never an empty result; the
 * host then asks OvFilterGetLastError for the reason. The host checks the
 * returned shape (no negative counts, a pointer for every column) and, when
 * the filter is applied to a dataset, that it has one row per observation
 * and the expected number of columns, before the dataset is touched.
 *
 * Texts returned by the plug-in are UTF-8, stay owned by the plug-in and must
 * stay valid until its next call.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct FilterMatrix {
  int32_t rows;    /* observations */
  int32_t columns; /* variables */
  float** data;    /* columns pointers to rows floats each */
} FilterMatrix;

/* Required: filters a matrix with the given settings text. */
typedef FilterMatrix* (*OvFilterTransformFunc)(FilterMatrix* input, char* options, float missing);
/* Optional. */
typedef const char* (*OvFilterGetLastErrorFunc)(void);
typedef void (*OvFilterDeallocFunc)(FilterMatrix* result);
typedef const char* (*OvGetFilterSettingsFunc)(void);
/* Exported only by plug-ins whose outputs are new variables: the name of
 * output variable n (from 1). */
typedef const char* (*OvGetFilterObjectNameFunc)(int n);
typedef const char* (*OvGetFilterSummaryFunc)(const char* options);
typedef const char* (*OvGetFilterNameFunc)(void);
typedef const char* (*OvGetFilterPreFixFunc)(void);

#ifdef __cplusplus
}
#endif

#endif /* OZ_SPECTRAL_FILTER_PLUGIN_H */
