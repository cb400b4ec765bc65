#pragma once
// Texts as a program of the build writes them under the locale it inherits
// from the test: the system's reasons in the user's language, numbers with
// the user's decimal separator.
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace programrunner {

// The programs run here take the user's locale from the environment they
// inherit from the test: the system's reasons come in its language and
// numbers with its decimal separator, whatever locale the test runs under.
// The system's reason for error as such a program says it.
inline std::string SystemReasonOfAProgram(int error) {
  locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
  if (!user) return std::strerror(error);
  const std::string reason = strerror_l(error, user);
  freelocale(user);
  return reason;
}

// A number written with a point ("4.48") as such a program writes it.
inline std::string NumberOfAProgram(std::string text) {
  char separator = '.';
  if (locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    if (radix != nullptr && radix[0] != 0) separator = radix[0];
    freelocale(user);
  }
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

}  // namespace programrunner
