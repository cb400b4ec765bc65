#pragma once
// The model type as one number: the base method in the low four bits and the
// variant (on X, on Y, class model, discriminant analysis) in the upper bits,
// with its display names and the numbering of older project files.

struct ModelTypeE {
  // The base method.
  enum Model : int { PCA = 1, PLS = 2, OPLS = 4, O2PLS = 8 };

  // Base method plus variant; only the twelve named values are valid types.
  enum CombinedType : int {
    PLSModel = 2,
    OPLSModel = 4,
    O2PLSModel = 8,
    PCA_X = 0x11,
    PCA_Y = 0x21,
    PCA_XY = 0x31,
    PCA_Class = 0x41,
    PLS_Class = 0x42,
    OPLS_Class = 0x44,
    O2PLS_Class = 0x48,
    PLS_DA = 0x52,
    O2PLS_DA = 0x58,
    InvalidType = 255
  };

  // The variants, the upper bits of a combined type.
  enum Variant : int { OnX = 0x10, OnY = 0x20, OnXY = 0x30, ClassModel = 0x40, DiscriminantAnalysis = 0x50 };

  // The model types as older project files number them.
  enum OldModelType : int {
    OldPCA_X = 0,
    OldPCA_Y = 1,
    OldPCA_XY = 2,
    OldPCA_Class = 3,
    OldPLS_Class = 4,
    OldPLS = 5,
    OldPLS_DA = 6,
    OldRetired = 7,
    OldOPLS = 8,
    OldOPLS_Class = 9
  };

  ModelTypeE& operator=(const ModelTypeE&) { return *this; }

  static Model ToModel(CombinedType t) { return static_cast<Model>(static_cast<int>(t) & 0xF); }
  static bool IsPCA(CombinedType t) { return ToModel(t) == PCA; }
  // OPLS counts as PLS.
  static bool IsPLS(CombinedType t) { return ToModel(t) == PLS || ToModel(t) == OPLS; }
  static bool IsOPLS(CombinedType t) { return ToModel(t) == OPLS; }
  static bool IsO2PLS(CombinedType t) { return ToModel(t) == O2PLS; }
  static bool IsOPLSorO2PLS(CombinedType t) { return IsOPLS(t) || IsO2PLS(t); }
  static bool IsOnionModel(CombinedType t) { return ToModel(t) == PCA || IsPLS(t); }
  static bool IsPredictiveModel(CombinedType t) { return IsPLS(t) || IsO2PLS(t); }
  static bool IsClassModel(CombinedType t) { return t >= 64 && t < 80; }
  static bool IsGroupable(CombinedType t) { return IsClassModel(t); }
  static bool IsDA(CombinedType t) { return t >= 80 && t < 96; }

  // v when it is one of the valid combined types, else InvalidType.
  static CombinedType ToModelType(int v);
  static CombinedType OldModelType2NewModelType(OldModelType o);
  // The base name followed by the variant's suffix ("PLS-DA").
  static const char* GetModelTypeName(CombinedType t);
  // The type a name of GetModelTypeName stands for; InvalidType when the text
  // begins with no base name.
  static CombinedType GetModelType(const char* name);
};
