#pragma once
// Language-string identifiers of the PCA and PLS fitters and their
// cross-validations, and the formatting of their progress texts.
#include "platform/classlib/CString.h"

class ProjectionStrings {
 public:
  enum Id : unsigned {
    PCComponent = 10041,          // "PC Component %i"
    PLSComponent = 10047,         // "PLS Component %i"
    PCComponentAborted = 10147,   // "PC component aborted."
    CVRoundRows = 10157,          // "CV round %i1% of %i2% (rows)"
    CVRoundColumns = 10158,       // "CV round %i1% of %i2% (columns)"
    XYCorrelationZero = 10159,    // no X-Y covariance left
    PLSComponentAborted = 10160,  // progress refused to go on
    PLSComponentBroken = 10161,   // break seen after the component
    PLSUnableToPermute = 10162,   // "Unable to permutate PLS model"
    CVRound = 10163,              // "CV round %i1% (of %i2%)"
    InfiniteValue = 10374,        // non-finite sum of squares
  };

  // The text of a language string.
  static const char* Get(Id id);

  // The component text with its number: the first "%i" or "%d" of the text is
  // replaced by number. The text is never used as a format, so a translated
  // text with other conversions cannot read arguments that are not there.
  static CString FormatComponentText(Id id, int number);

  // A cross-validation round text with "%i1%" and "%i2%" (numbered
  // arguments) filled in with round and rounds.
  static CString FormatRoundText(Id id, int round, int rounds);
};
