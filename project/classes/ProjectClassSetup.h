#pragma once
// Classes, phases and batches of a project's observations. In a batch
// project every phase is a class; the project keeps the class names (class
// n is entry n-1) and the batch names by batch identifier, each observation
// its default class and batch, each variable its set of classes (empty: all).
#include <map>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

template <typename T, T Missing>
class NCIntegralVector;
class ClassInfo;
class NCProjectBase;

class ProjectClassSetup {
public:
  typedef std::vector<OvPointer<ClassInfo>> PhaseList;

  // Sets up the classes for a new dataset of the project from the phases
  // delivered with it. variableIDs is given for the primary dataset (its
  // classes replace the class names; its variables get their class sets and
  // the phases are handed out to the included Y variables) and null for a
  // secondary one (its new phases are appended to the class names). The
  // observations get their default class from their phase column and, in a
  // batch project, the identifier of their batch, whose name goes to
  // batchNames.
  static void SetupClasses(NCProjectBase& project, std::vector<CString>& classNames,
                           std::map<unsigned long, CString>& batchNames, const PhaseList* phases,
                           const NCIntegralVector<unsigned long, 0>& observationIDs,
                           const NCIntegralVector<unsigned long, 0>* variableIDs);

  // The name of class n; n itself as text outside the list, "-" for 0.
  static CString GetClassPhaseName(const std::vector<CString>& classNames, int n);
  // The 1-based number of the first class of this name (case-sensitive), -1
  // when none.
  static int GetClassPhaseNumber(const std::vector<CString>& classNames, const CString& name);
};
