/* A spectral filter plug-in for the tests whose output is a new variable:
 * the sum of each row's present values. It names its output, reports its
 * settings (so the host can keep what it changed) and describes itself. */
#include <stdio.h>
#include <stdlib.h>

#include "plugin-interfaces/SpectralFilterPlugin.h"

static char lastOptions[256] = "";

FilterMatrix* OvFilterTransform(FilterMatrix* input, char* options, float missing) {
  snprintf(lastOptions, sizeof lastOptions, "%s", options);
  FilterMatrix* out = (FilterMatrix*)malloc(sizeof(FilterMatrix));
  out->rows = input->rows;
  out->columns = 1;
  out->data = (float**)malloc(sizeof(float*));
  out->data[0] = (float*)malloc(sizeof(float) * (size_t)(input->rows > 0 ? input->rows : 1));
  for (int r = 0; r < input->rows; ++r) {
    float sum = 0;
    for (int c = 0; c < input->columns; ++c)
      if (input->data[c][r] != missing) sum += input->data[c][r];
    out->data[0][r] = sum;
  }
  return out;
}

void OvFilterDealloc(FilterMatrix* record) {
  free(record->data[0]);
  free(record->data);
  free(record);
}

const char* OvGetFilterObjectName(int n) { return n == 1 ? "RowSum" : "Unknown"; }
const char* OvGetFilterSettings(void) { return "sum settings v2"; }
const char* OvGetFilterSummary(const char* options) {
  static char text[300];
  snprintf(text, sizeof text, "<p>Sums with [%s]</p>", options);
  return text;
}
const char* OvSumFilterLastOptions(void) { return lastOptions; }
