#pragma once
// The plot layer's own exception families. Every one is an Exception, so the
// command handlers and views that catch Exception show their message.
#include "platform/classlib/CString.h"
#include "utilities/Exception.h"

// An operation that the object at hand cannot perform ("DummyChart: Not
// applicable", "XrtChart3DAxis::GetDataMin").
class RuntimeError : public Exception {
public:
  explicit RuntimeError(const CString& message);
  RuntimeError(const RuntimeError& other);
  RuntimeError& operator=(const RuntimeError& other);
  ~RuntimeError() override;
  RuntimeError* Clone() const override;
};

// An index or value outside its valid range.
class OutOfRange : public Exception {
public:
  explicit OutOfRange(const CString& message);
  // "The value %g is outside its valid range %g < value < %g".
  OutOfRange(double value, double low, double high);
  OutOfRange(const OutOfRange& other);
  OutOfRange& operator=(const OutOfRange& other);
  ~OutOfRange() override;
  OutOfRange* Clone() const override;
};

// A violated precondition of the plot layer.
class LogicalError : public Exception {
public:
  explicit LogicalError(const CString& message);
  LogicalError(const LogicalError& other);
  LogicalError& operator=(const LogicalError& other);
  ~LogicalError() override;
  LogicalError* Clone() const override;
};

// A plot that could not be created.
class PlotFailure : public Exception {
public:
  explicit PlotFailure(const CString& message);
  PlotFailure(const PlotFailure& other);
  PlotFailure& operator=(const PlotFailure& other);
  ~PlotFailure() override;
  PlotFailure* Clone() const override;
};
