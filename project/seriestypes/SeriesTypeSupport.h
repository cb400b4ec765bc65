#pragma once
// Pieces of text handling the series-type families share: the leading fields
// of a parameter text read together with the model their source names.
// Internal to the series types; nothing outside project/seriestypes/ uses it.
#include "platform/classlib/CString.h"
#include "project/seriestypes/ProjectVector.h"

class GetProjectData;
class NCProject;

// The four leading fields of a parameter text and what they resolve to.
struct ModelSeriesFields {
  CString source;
  int component = 0;
  ProjectVector::Number number = 0;
  int round = 0;
  // The model the source names.
  int n = -1;
  // Where the field after the round begins, relative to the text.
  int next = -1;
  // That field read as a number (the second number of the types that have
  // one); 0 without it.
  ProjectVector::Number secondNumber = 0;
};

// False when no field follows the round, or when the source names no model
// of the project; the fields read so far are left in fields either way.
bool ParseModelFields(const NCProject& project, const CString& text, ModelSeriesFields& fields);

// The number and the second number (the field after the round) of a text
// that names a model, both read as signed components: false as
// ParseModelFields, or when either is below 1.
bool ParseModelComponentPair(const NCProject& project, const CString& text, int& n, int& first, int& second);

// The model a text's source names (-1 for none) and its component as it
// stands, whether or not fields follow: for the types that pass any
// component on to an accessor that labels one the model lacks with a row of
// missing values.
int ParseModelAnyComponent(const NCProject& project, const CString& text, int& component);

// The types whose value is one accessor call for the model the source names
// and a component not below the type's first component, and whose columns
// one builder call for that model; the derived type says which calls.
class SeriesModelComponentVector : public ProjectVector {
public:
  Data CreateVector(const NCProject& project, const CString& source, int component, Number number,
                    int round) const override;
  ColumnIDs CreateColumnIDs(const NCProject& project, const CString& source, int component,
                            Number number) const override;

protected:
  // A further refusal of a component the first-component test let through.
  virtual bool RefusesComponent(const NCProject& project, int n, int component) const;
  virtual Data Values(GetProjectData& access, int n, int component, int round) const = 0;
  virtual ColumnIDs Columns(GetProjectData& access, int n) const = 0;
};
