#pragma once
// The tag-and-version records of the model library's persistent classes in
// one table, in the order the library's start-up lists them. Each class
// defines its own record beside its stream code (OV_DEFINE_USTREAMABLE_DATA)
// with the values of its row, so that a class still to come takes its tag
// from here and a test can hold every class to the table. No class of this
// library is registered with the class-creator registry: the project makes
// models by type and then reads them.
//
// "PO" is also the tag of the project options of the project library, at
// the same version. The two records never stand in the same place of a
// stream and each reader checks only its own.

namespace ModelStreamTags {

struct Tag {
  const char* className;
  const char* magic;
  short version;
};

inline constexpr Tag BatchModelTag{"NCBatchModel", "BATCHMODEL", 2};
inline constexpr Tag ModelInfoTag{"ModelInfo", "ModelInfo", 7};
inline constexpr Tag ModelOptionsTag{"NCModelOptions", "MO", 1};
inline constexpr Tag O2PLSModelTag{"NCO2PLSModel", "O2", 1};
inline constexpr Tag OnionModelTag{"OnionModel", "OnMo", 1};
inline constexpr Tag OPLSModelTag{"NCOPLSModel", "OPLS", 1};
inline constexpr Tag PCModelTag{"NCPCModel", "PCA", 4};
inline constexpr Tag PLSModelTag{"NCPLSModel", "PLS", 5};
inline constexpr Tag PredictionOptionsTag{"NCPredictionOptions", "PO", 1};
inline constexpr Tag PredictiveModelTag{"PredictiveModel", "PMo", 1};
inline constexpr Tag ProjectionModelTag{"ProjectionModel", "PModel", 3};

inline constexpr Tag All[] = {BatchModelTag,        ModelInfoTag,        ModelOptionsTag, O2PLSModelTag,
                              OnionModelTag,        OPLSModelTag,        PCModelTag,      PLSModelTag,
                              PredictionOptionsTag, PredictiveModelTag, ProjectionModelTag};

}  // namespace ModelStreamTags
