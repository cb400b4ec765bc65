/* A spectral filter plug-in for the tests that fails in the way its options
 * ask: "null" returns nothing (with an error text), "narrow" returns one
 * column fewer than it was given, "same" returns the host's own record
 * unchanged; anything else negates every value. Records it made are counted
 * and freed through OvFilterDealloc. */
#include <stdlib.h>
#include <string.h>

#include "plugin-interfaces/SpectralFilterPlugin.h"

static int liveRecords = 0;

static FilterMatrix* NewRecord(int rows, int columns) {
  FilterMatrix* out = (FilterMatrix*)malloc(sizeof(FilterMatrix));
  out->rows = rows;
  out->columns = columns;
  out->data = (float**)calloc((size_t)(columns > 0 ? columns : 1), sizeof(float*));
  for (int c = 0; c < columns; ++c) out->data[c] = (float*)calloc((size_t)(rows > 0 ? rows : 1), sizeof(float));
  ++liveRecords;
  return out;
}

FilterMatrix* OvFilterTransform(FilterMatrix* input, char* options, float missing) {
  (void)missing;
  if (strcmp(options, "null") == 0) return NULL;
  if (strcmp(options, "same") == 0) return input;
  const int columns = strcmp(options, "narrow") == 0 ? input->columns - 1 : input->columns;
  FilterMatrix* out = NewRecord(input->rows, columns);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < input->rows; ++r) out->data[c][r] = -input->data[c][r];
  return out;
}

void OvFilterDealloc(FilterMatrix* record) {
  for (int c = 0; c < record->columns; ++c) free(record->data[c]);
  free(record->data);
  free(record);
  --liveRecords;
}

const char* OvFilterGetLastError(void) { return "The bad filter refused the data."; }
const char* OvGetFilterName(void) { return "Bad filter"; }
const char* OvGetFilterPreFix(void) { return "BAD:"; }
int OvBadFilterLiveRecords(void) { return liveRecords; }
