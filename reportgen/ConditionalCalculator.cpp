/*
 * Turns an infix condition into postfix with the shunting-yard method and works the postfix list
 * out on a stack. Convert_From_Infix_To_Postfix pulls tokens from nextToken, sends operands
 * straight to postfix and holds operators back until their priority lets them out; the two share
 * expression, position, length and error. Evaluate takes its input from postfix alone, so term
 * values have to be written between the two calls. It does not look at error: after a failed
 * conversion postfix holds whatever had been read, and the caller has to go by the returned false.
 */
#include "reportgen/ConditionalCalculator.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

// A term passes both this test and IsTextual, so the order of the branches in CalculateBinary
// decides which reading wins.
bool IsNumeric(shuntType t) { return t == stNumber || t == stTerm; }
bool IsTextual(shuntType t) { return t == stString || t == stTerm; }

// What a minus sign that follows this token means: after an operand or a
// closing parenthesis it subtracts, anywhere else it negates.
bool EndsOperand(shuntType t) { return t == stNumber || t == stString || t == stTerm || t == stCloseParen; }

}  // namespace

ConditionalCalculator::ConditionalCalculator() {
  // A higher number binds tighter: 1 + 2 * 3 becomes 1 2 3 * +. stAnd and stOr share 1 and group
  // from the left, a || b && c as (a || b) && c. stNot lies below the comparisons, which makes !a
  // > b mean !(a > b).
  priorities = {{stOpenParen, -1}, {stCloseParen, -2}, {stAnd, 1},        {stOr, 1},        {stEqual, 3},
                {stNotEqual, 3},   {stNot, 2},         {stGreaterEqual, 3}, {stGreater, 3},   {stLessEqual, 3},
                {stLess, 3},       {stPlus, 4},        {stMinus, 4},        {stMultiply, 5},  {stDivide, 5},
                {stModulo, 5},     {stNegate, 6},      {stPower, 6}};
  // Asked for every item of every evaluation: a table by kind.
  for (int& p : priorityByType) p = -3;
  for (const auto& [type, p] : priorities)
    if (type >= 0 && type < kTypes) priorityByType[type] = p;
}

// Answers -3 for a kind without an entry, which Evaluate takes as the sign of an operand. That
// covers stBoolean, so a caller may turn a term into a boolean item and set its truth.
int ConditionalCalculator::priority(shuntType type) const {
  const int t = static_cast<int>(type);
  return t >= 0 && t < kTypes ? priorityByType[t] : -3;
}

// Reads one token and leaves position just behind it. Numbers, strings and terms come back in
// token without quotes or brackets; for operators it stays empty. A sign is never part of a
// number: -5 arrives as stMinus, then 5.
shuntType ConditionalCalculator::nextToken(std::string& token) {
  token.clear();
  if (position >= length) return stEnd;
  const char c = expression[position++];
  auto peek = [&](char wanted) { return position < length && expression[position] == wanted; };
  if (c >= '0' && c <= '9') {
    token += c;
    while (position < length && std::string("0123456789.").find(expression[position]) != std::string::npos)
      token += expression[position++];
    return stNumber;
  }
  if (c == '"' || c == '\'') {
    // The text ends at the next quote of the same kind, so the other kind may stand inside it.
    // There is no escape character.
    const std::size_t end = expression.find(c, position);
    if (end == std::string::npos) {
      error = "Infinite text length.";
      return stError;
    }
    token = expression.substr(position, end - position);
    position = end + 1;
    return stString;
  }
  if (c == '[') {
    const std::size_t end = expression.find(']', position);
    if (end == std::string::npos) {
      error = "End of constraint not found.";
      return stError;
    }
    token = expression.substr(position, end - position);
    position = end + 1;
    return stTerm;
  }
  switch (c) {
    case '(': return stOpenParen;
    case ')': return stCloseParen;
    case '!':
      if (peek('=')) return ++position, stNotEqual;
      return stNot;
    case '%': return stModulo;
    case '&':
      if (peek('&')) return ++position, stAnd;
      error = "A pair less & operator";
      return stError;
    case '*': return stMultiply;
    case '+': return stPlus;
    case '-': return stMinus;
    case '/': return stDivide;
    case '<':
      if (peek('=')) return ++position, stLessEqual;
      return stLess;
    case '=':
      if (peek('=')) ++position;
      return stEqual;
    case '>':
      if (peek('=')) return ++position, stGreaterEqual;
      return stGreater;
    case '^': return stPower;
    case '|':
      if (peek('|')) return ++position, stOr;
      error = "A pair less | operator";
      return stError;
    case '~': return stNegate;
    default: break;
  }
  // Gives a null character past the end, so a condition that stops after "a" or "an" fails the
  // match instead of reading outside the string.
  auto lower = [&](std::size_t at) { return at < length ? char(std::tolower((unsigned char)expression[at])) : '\0'; };
  if (c == 'a' || c == 'A') {
    if (lower(position) == 'n' && lower(position + 1) == 'd') {
      position += 2;
      return stAnd;
    }
    error = "An unknown expression was found";
    return stError;
  }
  if (c == 'o' || c == 'O') {
    if (lower(position) == 'r') {
      position += 1;
      return stOr;
    }
    error = "An unknown expression was found";
    return stError;
  }
  // error stays empty here, and Convert_From_Infix_To_Postfix puts in its general message. A
  // number that starts with a point, such as .5, ends up here too.
  return stError;
}

bool ConditionalCalculator::Convert_From_Infix_To_Postfix(const std::string& condition) {
  input = condition;
  expression.clear();
  // Blanks go before the scan, inside quotes and brackets too: [Num Y] is read as the term NumY.
  for (char c : condition)
    if (c != ' ' && c != '\n' && c != '\r') expression += c;
  length = expression.size();
  position = 0;
  error.clear();
  postfix.clear();
  std::vector<shuntType> stack;
  shuntType previous = stEnd;  // nothing read yet
  for (;;) {
    std::string token;
    shuntType kind = nextToken(token);
    switch (kind) {
      case stNumber: {
        PolishGroup item;
        item.text = token;
        item.type = stNumber;
        float value = 0.0f;
        // A number too large for a float makes from_chars leave value alone, so it stays 0.
        std::from_chars(token.data(), token.data() + token.size(), value);
        item.value = value;
        postfix.push_back(item);
        break;
      }
      case stString: {
        PolishGroup item;
        item.text = token;
        item.type = stString;
        postfix.push_back(item);
        break;
      }
      case stTerm: {
        PolishGroup item;
        item.type = stTerm;
        const std::size_t paren = token.find('(');
        if (paren != std::string::npos) {
          item.text = token.substr(0, paren);
          // The 2 takes off both parentheses: for Conf(0.95), size 10 and paren 4, the argument is
          // the 4 characters from index 5, 0.95.
          item.argument = token.size() > paren + 1 ? token.substr(paren + 1, token.size() - paren - 2) : "";
        } else {
          item.text = token;
        }
        postfix.push_back(item);
        break;
      }
      case stOpenParen: stack.push_back(stOpenParen); break;
      case stCloseParen: {
        while (!stack.empty() && stack.back() != stOpenParen) {
          PolishGroup item;
          item.type = stack.back();
          postfix.push_back(item);
          stack.pop_back();
        }
        if (stack.empty()) {
          error = "A unmatched ) operator has been found";
          return false;
        }
        stack.pop_back();
        break;
      }
      case stError:
        if (error.empty()) error = "Unknown characters found.";
        return false;
      case stEnd:
        while (!stack.empty()) {
          PolishGroup item;
          item.type = stack.back();
          postfix.push_back(item);
          stack.pop_back();
        }
        return error.empty();
      default: {
        // The start of the condition, an operator or an opening parenthesis before the minus makes
        // it a sign. previous then records stNegate, so 5 - -3 becomes 5 3 negate minus, which is
        // 8.
        if (kind == stMinus && !EndsOperand(previous)) kind = stNegate;
        const int p = priority(kind);
        // Operators of equal priority leave the stack first, which groups from the left: 10 - 4 -
        // 3 becomes 10 4 - 3 -, that is 3. Priority 6 groups from the right instead, so 2 ^ 3 ^ 2
        // is 512 and -2 ^ 2 is -4.
        while (!stack.empty()) {
          const int g = priority(stack.back());
          if (g == -1 || g < p || (g == 6 && p == 6)) break;
          PolishGroup item;
          item.type = stack.back();
          postfix.push_back(item);
          stack.pop_back();
        }
        stack.push_back(kind);
        break;
      }
    }
    previous = kind;
  }
}

float ConditionalCalculator::EvalFloat(float left, float right, shuntType type) const {
  switch (type) {
    case stPlus: return left + right;
    case stMinus: return left - right;
    case stMultiply: return left * right;
    case stDivide: return left / right;
    // The result takes the sign of left: -7 % 3 is -1.
    case stModulo: return std::fmod(left, right);
    case stPower: return float(std::pow(left, right));
    default: return left;
  }
}

// result starts as stBoolean with truth false, so the stNot branch sets truth alone. An operand
// that does not fit gives stError, which arithmetic and logic hand on and a comparison turns into
// false.
PolishGroup ConditionalCalculator::CalculateUnary(const PolishGroup& operand, shuntType type) const {
  PolishGroup result;
  if (type == stNot && operand.type == stBoolean) {
    result.truth = !operand.truth;
  } else if (type == stNegate && IsNumeric(operand.type)) {
    result.type = stNumber;
    result.value = -operand.value;
  } else {
    result.type = stError;
  }
  return result;
}

PolishGroup ConditionalCalculator::CalculateBinary(const PolishGroup& left, const PolishGroup& right,
                                                   shuntType type) const {
  PolishGroup result;
  const bool comparison = type == stEqual || type == stNotEqual || type == stGreaterEqual || type == stGreater ||
                          type == stLessEqual || type == stLess;
  if (comparison) {
    auto compare = [&](auto a, auto b) {
      switch (type) {
        case stEqual: return a == b;
        case stNotEqual: return a != b;
        case stGreaterEqual: return a >= b;
        case stGreater: return a > b;
        case stLessEqual: return a <= b;
        default: return a < b;
      }
    };
    // Tested first, so two terms compare by value. Against a string the texts are compared
    // character by character, which makes 10 < "9" true. Kinds that do not fit, such as a boolean
    // and a number, leave truth false, for != too.
    if (IsNumeric(left.type) && IsNumeric(right.type)) {
      result.truth = compare(left.value, right.value);
    } else if ((left.type == stString && (right.type == stNumber || IsTextual(right.type))) ||
               (right.type == stString && (left.type == stNumber || IsTextual(left.type)))) {
      result.truth = compare(left.text, right.text);
    } else if (left.type == stBoolean && right.type == stBoolean) {
      result.truth = compare(int(left.truth), int(right.truth));
    }
    return result;
  }
  if (IsNumeric(left.type) && IsNumeric(right.type)) {
    result.type = stNumber;
    result.value = EvalFloat(left.value, right.value, type);
  } else if (IsTextual(left.type) && IsTextual(right.type) && type == stPlus) {
    // Reached only when a string takes part, since two terms have already been added as numbers
    // above.
    result.type = stString;
    result.text = left.text + right.text;
  } else if (left.type == stBoolean && right.type == stBoolean) {
    result.truth = type == stAnd ? (left.truth && right.truth) : type == stOr ? (left.truth || right.truth) : false;
  } else {
    result.type = stError;
  }
  return result;
}

bool ConditionalCalculator::Evaluate() {
  if (postfix.empty()) return true;
  // A section repeated per observation evaluates its condition once for
  // each: the stack names the operands where they are (terms are never
  // copied with their texts), the results live in a list with room for one
  // per item, and both keep their room between the calls on this object.
  std::vector<const PolishGroup*>& values = scratchValues;
  std::vector<PolishGroup>& results = scratchResults;
  values.clear();
  results.clear();
  // values keeps pointers into results, so results must not reallocate during the loop. Each
  // operator adds at most one result, and the room reserved here is therefore enough.
  results.reserve(postfix.size());
  for (const PolishGroup& item : postfix) {
    const int p = priority(item.type);
    if (p == -3) {
      values.push_back(&item);
      continue;
    }
    // Priority 6 holds both stNegate and stPower, and only the first takes a single operand.
    const bool unary = p == 6 ? item.type == stNegate : item.type == stNot;
    const std::size_t needed = unary ? 1 : 2;
    // Never below the bottom of the stack: an operator short of operands
    // makes the whole condition false.
    if (values.size() < needed) return false;
    if (unary) {
      results.push_back(CalculateUnary(*values.back(), item.type));
    } else {
      // The right operand was pushed last and comes off first; the left one stays on the stack
      // until the result replaces it below.
      const PolishGroup* right = values.back();
      values.pop_back();
      results.push_back(CalculateBinary(*values.back(), *right, item.type));
    }
    values.back() = &results.back();
  }
  // A lone number such as 5 keeps its default truth and makes the condition false, as an stError
  // result does.
  return !values.empty() && values.back()->truth;
}
