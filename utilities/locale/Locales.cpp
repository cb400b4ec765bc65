#include "utilities/locale/Locales.h"

#include <clocale>
#include <cstdio>
#include <locale.h>
#include <langinfo.h>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "platform/classlib/CString.h"

namespace Locales {

namespace {

// Locale names with a decimal comma, tried in order for the run-time
// library's numeric conventions.
const char* const kCommaLocaleNames[] = {
    "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "fra",   "sv_SE.UTF-8", "sv_SE.utf8", "sv_SE",
    "de_DE.UTF-8", "de_DE.utf8", "de_DE", "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8",
    "pt_PT.UTF-8", "ru_RU.UTF-8", "fi_FI.UTF-8", "da_DK.UTF-8", "nb_NO.UTF-8",
};

// The name of the first comma locale the system has, or null. A name once
// found is kept; while none is found the search is repeated, so a locale
// made available later (LOCPATH) is still taken.
const char* CommaLocaleName() {
  static std::mutex mutex;
  static const char* found = nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  if (found) return found;
  for (const char* candidate : kCommaLocaleNames) {
    locale_t probe = newlocale(LC_NUMERIC_MASK, candidate, static_cast<locale_t>(nullptr));
    if (!probe) continue;
    const char* radix = nl_langinfo_l(RADIXCHAR, probe);
    const bool comma = radix && radix[0] == ',';
    freelocale(probe);
    if (comma) return found = candidate;
  }
  return nullptr;
}

char CurrentRuntimeDecimalPoint() {
  const lconv* conv = std::localeconv();
  return (conv && conv->decimal_point && conv->decimal_point[0]) ? conv->decimal_point[0] : '.';
}

// The separator set in the run-time library's numeric conventions of one
// thread. Switching is per thread (uselocale), so a guard never changes how
// numbers are written under another thread.
class DecimalSeparatorState {
public:
  static DecimalSeparatorState& ForThisThread() {
    thread_local DecimalSeparatorState state;
    return state;
  }

  // Sets s and returns the separator set before.
  int Set(int s) {
    s = s == DecComma ? DecComma : DecPoint;
    const int previous = m_current;
    if (s == m_current) return previous;
    if (s == m_initial && m_owned) {
      // Back where the thread began: it follows the process's locale again,
      // so a later change of that locale reaches this thread too.
      uselocale(LC_GLOBAL_LOCALE);
      freelocale(m_owned);
      m_owned = static_cast<locale_t>(nullptr);
      m_current = s;
      return previous;
    }
    const char* name = s == DecComma ? CommaLocaleName() : "C";
    if (name) {
      locale_t base = duplocale(uselocale(static_cast<locale_t>(nullptr)));
      locale_t changed = base ? newlocale(LC_NUMERIC_MASK, name, base) : static_cast<locale_t>(nullptr);
      if (changed) {
        uselocale(changed);
        if (m_owned) freelocale(m_owned);
        m_owned = changed;
      } else if (base) {
        freelocale(base);
      }
    }
    m_current = s;
    return previous;
  }

  ~DecimalSeparatorState() {
    if (m_owned) {
      uselocale(LC_GLOBAL_LOCALE);
      freelocale(m_owned);
    }
  }

private:
  DecimalSeparatorState() {
    m_current = m_initial = CurrentRuntimeDecimalPoint() == '.' ? DecPoint : DecComma;
  }

  int m_current;
  int m_initial;
  locale_t m_owned = static_cast<locale_t>(nullptr);  // installed on this thread by Set
};

std::locale WithDecimalPoint(const std::locale& base, char point) {
  return std::locale(base, new Detail::CustomDecSep(point));
}

template <typename Text>
void ReplaceOutsideBrackets(Text& formula, DecSeparator separator) {
  const char from = separator == DecComma ? '.' : ',';
  const char to = separator == DecComma ? ',' : '.';
  bool inBrackets = false;
  for (auto& c : formula) {
    if (inBrackets) {
      if (c == ']') inBrackets = false;
    } else if (c == '[') {
      inBrackets = true;
    } else if (c == from) {
      c = to;
    }
  }
}

}  // namespace

void InitLibraries() {
  std::setlocale(LC_ALL, "");
  std::locale user = std::locale::classic();
  try {
    user = std::locale("");
  } catch (const std::runtime_error&) {
    // The user's locale is not installed: keep the classic one.
  }
  std::ostringstream probe;
  probe.imbue(user);
  probe << 1.1;
  const std::string text = probe.str();
  const char point = text.at(1);
  std::locale::global(WithDecimalPoint(user, point));
}

std::locale GetLocale(DecSeparator separator) {
  static const std::locale comma = WithDecimalPoint(std::locale::classic(), ',');
  static const std::locale point = WithDecimalPoint(std::locale::classic(), '.');
  return separator == DecComma ? comma : point;
}

DecSeparator GetDecimalSeparator() {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%g", 1.1);
  return buffer[1] == ',' ? DecComma : DecPoint;
}

void ReplaceDecimalSeparatorInFormula(CString& formula, DecSeparator separator) {
  ReplaceOutsideBrackets(formula.str(), separator);
}

void ReplaceDecimalSeparatorInFormula(std::string& formula, DecSeparator separator) {
  ReplaceOutsideBrackets(formula, separator);
}

SetDecimalSeparatorClass::SetDecimalSeparatorClass(DecSeparator separator)
    : m_previous(DecimalSeparatorState::ForThisThread().Set(separator)) {}

SetDecimalSeparatorClass::~SetDecimalSeparatorClass() {
  DecimalSeparatorState::ForThisThread().Set(m_previous);
}

bool HasCommaRuntimeLocale() { return CommaLocaleName() != nullptr; }

}  // namespace Locales
