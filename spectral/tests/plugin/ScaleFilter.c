/* A spectral filter plug-in for the tests that exports only
 * OvFilterTransform: every present value is doubled; missing values stay
 * missing. The result is a new record that the plug-in never frees (it has
 * no OvFilterDealloc), which is allowed. */
#include <stdlib.h>

#include "plugin-interfaces/SpectralFilterPlugin.h"

FilterMatrix* OvFilterTransform(FilterMatrix* input, char* options, float missing) {
  (void)options;
  FilterMatrix* out = (FilterMatrix*)malloc(sizeof(FilterMatrix));
  if (out == NULL) return NULL;
  out->rows = input->rows;
  out->columns = input->columns;
  out->data = (float**)calloc((size_t)(input->columns > 0 ? input->columns : 1), sizeof(float*));
  for (int c = 0; c < input->columns; ++c) {
    out->data[c] = (float*)malloc(sizeof(float) * (size_t)(input->rows > 0 ? input->rows : 1));
    for (int r = 0; r < input->rows; ++r) {
      const float x = input->data[c][r];
      out->data[c][r] = x == missing ? missing : 2.0f * x;
    }
  }
  return out;
}
