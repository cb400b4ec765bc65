#pragma once
// The transformation a series selection applies to its series before they
// are shown, with its settings.

class TransformationData {
public:
  enum TransformationType : int {
    NoTransformation = 0,
    AutoCorrelation = 1,
    CrossCorrelation = 2,
    PowerSpectrum = 3,
    WaveletCoefficients = 4,
    WaveletStructure = 5,
    SubtractVector = 6,
    SubtractAndDivideVector = 7,
    EWMA = 8,
    Histogram = 9
  };
};
