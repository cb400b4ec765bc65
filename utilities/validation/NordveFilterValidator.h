#pragma once
// Validators of names and values typed by the user. Each check keeps a
// message that says what is wrong; Error shows it.
#include "platform/classlib/CString.h"

class CWnd;

class NordveFilterValidator {
public:
  explicit NordveFilterValidator(const char* caption = nullptr);
  NordveFilterValidator(const NordveFilterValidator&) = default;
  NordveFilterValidator& operator=(const NordveFilterValidator&) = default;
  virtual ~NordveFilterValidator();

  // Checks text, writes the message and returns true when it is accepted.
  virtual bool IsValid(const char* text);
  // The check made while the user is still typing.
  virtual bool IsValidInput(char* text, bool);
  // The message of the last check.
  virtual const char* GetErrorMessage() const;
  virtual CString GetAllIllegalChars() const;

  const char* GetIllegalChars() const { return illegalChars; }
  // Shows the message of the last check in an error box over parent.
  void Error(CWnd* parent);

protected:
  static constexpr int kIllegalCharsSize = 100;
  static constexpr int kErrorMessageSize = 1000;

  // Sets the forbidden characters (cut to the buffer).
  void SetIllegalChars(const char* chars);
  // Prints the message from a format of the system's own texts; a message
  // longer than the buffer is cut, never written past it.
  void SetErrorMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // The same for a message without format (cut to the buffer as well).
  void SetErrorText(const char* text);
  // The subject to print: the one set, or a neutral default.
  const char* Subject() const;

  char illegalChars[kIllegalCharsSize];
  char errorMessage[kErrorMessageSize];
  const char* subject = nullptr;  // not owned; outlives the validator
  const char* caption = nullptr;  // not owned; may be null
};

class InvestigationNameValidator : public NordveFilterValidator {
public:
  explicit InvestigationNameValidator(const char* caption = nullptr);
};

class NCProjectNameValidator : public InvestigationNameValidator {
public:
  explicit NCProjectNameValidator(const char* caption = nullptr);
};

class PemloVariableNameValidator : public NordveFilterValidator {
public:
  explicit PemloVariableNameValidator(const char* caption = nullptr);
};

class FloatValidator : public NordveFilterValidator {
public:
  explicit FloatValidator(const char* caption = nullptr);
  bool IsValid(const char* text) override;
  // Also accepts a lone "+" or "-"; refuses the separator that the run-time
  // library's formatting does not use now.
  bool IsValidInput(char* text, bool) override;
};

// Base of the validators with a maximum length and no control characters.
class MaxStringValidator : public NordveFilterValidator {
public:
  MaxStringValidator(const MaxStringValidator&) = default;
  MaxStringValidator& operator=(const MaxStringValidator&) = default;

  bool IsValid(const char* text) override;
  // The forbidden characters followed by the control characters 1 to 31
  // other than tab.
  CString GetAllIllegalChars() const override;
  unsigned int GetMaxLength() const { return maxLength; }

protected:
  explicit MaxStringValidator(const char* caption = nullptr);

  unsigned int maxLength = 0;
};

class NCObservationNameValidator : public MaxStringValidator {
public:
  explicit NCObservationNameValidator(const char* caption = nullptr);
};

class NCVariableNameValidator : public MaxStringValidator {
public:
  explicit NCVariableNameValidator(const char* caption = nullptr);
};

class DatasetNameValidator : public MaxStringValidator {
public:
  explicit DatasetNameValidator(const char* caption = nullptr);
};

class NCTarvoModelNameValidator : public MaxStringValidator {
public:
  explicit NCTarvoModelNameValidator(const char* caption = nullptr);
};

class NCProjectPathValidator : public NordveFilterValidator {
public:
  explicit NCProjectPathValidator(const char* caption = nullptr);
  bool IsValid(const char* text) override;
};
