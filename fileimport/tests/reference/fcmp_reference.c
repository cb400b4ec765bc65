/* Writes data/approx_compare_fcmp.txt: pairs of reals with GSL's gsl_fcmp
 * answer at epsilon 2^-23, the table the approximate comparison is checked
 * against. Needs libgsl-dev (Debian):
 *   cc fcmp_reference.c -o /tmp/fcmp_reference -lgsl -lgslcblas -lm
 *   /tmp/fcmp_reference > ../data/approx_compare_fcmp.txt
 */
#include <float.h>
#include <gsl/gsl_math.h>
#include <math.h>
#include <stdio.h>

static void emit(double a, double b) {
  const double epsilon = 1.1920928955078125e-7;
  printf("%.17g %.17g %d\n", a, b, gsl_fcmp(a, b, epsilon));
}

int main(void) {
  static const double bases[] = {0.0, 1e-300, 1e-30, 1e-7, 0.5, 1.0, 2.0, 3.14159, 399.99, 400.0,
                                 1000.0, 4000.0, 65536.0, 1e6, 1e10, 1e30, 1e300};
  static const double offsets[] = {0.0, 1e-9, 5e-8, 1e-7, 1.19e-7, 1.2e-7, 2.4e-7, 5e-7, 1e-6, 1e-4};
  const int nb = sizeof bases / sizeof bases[0];
  const int no = sizeof offsets / sizeof offsets[0];
  printf("# a b gsl_fcmp(a, b, 2^-23)\n");
  for (int i = 0; i < nb; ++i) {
    for (int j = 0; j < no; ++j) {
      const double a = bases[i];
      const double b = bases[i] * (1.0 + offsets[j]) + (bases[i] == 0.0 ? offsets[j] : 0.0);
      emit(a, b);
      emit(b, a);
      emit(-a, -b);
      emit(a, -b);
    }
  }
  /* The cases of the approximate-comparison rule itself and a few more. */
  emit(0.0, 0.0);
  emit(0.0, 1e-300);
  emit(1000.0, 1000.0001);
  emit(1000.0, 1000.001);
  emit(400.0, 400.0000001);
  emit(400.0, (float)400.0000001);
  emit(1.0, 1.0 + 1.1920928955078125e-7);
  emit(1.0, 1.0 - 1.1920928955078125e-7);
  emit(0.5, 0.5 + 5.9604644775390625e-8);
  emit(DBL_MIN, 0.0);
  emit(DBL_MAX, DBL_MAX * (1 - 1e-8));
  emit(5e-324, 0.0);
  return 0;
}
