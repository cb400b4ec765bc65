#pragma once
// The recipe and unique ID of one generated variable, as the dataset hands
// them to the expression language. Copies share the recipe text.
#include <memory>

#include "platform/classlib/CString.h"

class DSGenVarData {
public:
  // No text, ID 0.
  DSGenVarData();
  // Copies the text (null gives no text).
  DSGenVarData(const char* recipe, unsigned long variableID);
  DSGenVarData(const DSGenVarData& other);
  DSGenVarData& operator=(const DSGenVarData& other);
  ~DSGenVarData();

  // The recipe; the empty text when there is none. Valid while a holder of
  // the shared text lives.
  const char* GetRecipe() const { return m_recipe ? m_recipe->GetString() : ""; }
  unsigned long GetVarID() const { return m_variableID; }
  // The number of records sharing the text (0 without text).
  long GetShareCount() const { return m_recipe.use_count(); }

private:
  std::shared_ptr<const CString> m_recipe;
  unsigned long m_variableID = 0;
};
