#pragma once
// Decides whether a conditional section of a report shows. A condition is a
// short infix expression such as [DModXPS+] > [DCrit] && [NumYVariables] >= 2:
// it is read into postfix order, the caller writes the values of the
// bracketed terms into the public postfix list, and Evaluate gives the truth.
#include <map>
#include <string>
#include <vector>

// The kinds of tokens and postfix items; the numbers are part of the
// interface (callers test the kind of postfix items).
enum shuntType {
  stError = 0,
  stOpenParen = 1,
  stCloseParen = 2,
  stNumber = 3,
  stString = 4,
  stTerm = 5,
  stBoolean = 7,
  stAnd = 8,
  stOr = 9,
  stEqual = 10,
  stNotEqual = 11,
  stNot = 12,
  stGreaterEqual = 13,
  stGreater = 14,
  stLessEqual = 15,
  stLess = 16,
  stPlus = 17,
  stMinus = 18,
  stMultiply = 19,
  stDivide = 20,
  stModulo = 21,
  stNegate = 22,
  stPower = 23,
  stEnd = 24,
};

struct PolishGroup {
  std::string text;      // a number's digits, a string's contents, a term's name
  std::string argument;  // a term's text in parentheses
  float value = -99.0f;  // the system's missing value until a term is written
  bool truth = false;
  shuntType type = stBoolean;
};

class ConditionalCalculator {
public:
  ConditionalCalculator();

  // Reads the condition into postfix; true when no error was found. Numbers
  // are read with "." whatever the process's locale, which stays untouched.
  bool Convert_From_Infix_To_Postfix(const std::string& condition);
  // Evaluates postfix as the caller left it. An empty list is true; an
  // operator short of operands answers false.
  bool Evaluate();
  const std::string& Error() const { return error; }
  const std::string& GetInputString() const { return input; }

  std::vector<PolishGroup> postfix;

private:
  shuntType nextToken(std::string& token);
  int priority(shuntType type) const;
  PolishGroup CalculateUnary(const PolishGroup& operand, shuntType type) const;
  PolishGroup CalculateBinary(const PolishGroup& left, const PolishGroup& right, shuntType type) const;
  float EvalFloat(float left, float right, shuntType type) const;

  std::map<int, int> priorities;
  static constexpr int kTypes = stEnd + 1;
  int priorityByType[kTypes];
  // Evaluate's stack and results, kept between its calls.
  std::vector<const PolishGroup*> scratchValues;
  std::vector<PolishGroup> scratchResults;
  std::string expression;
  std::string input;
  std::string error;
  std::size_t position = 0;
  std::size_t length = 0;
};
