/*
 * Holds the recipe as shared, constant text, so copying a record copies a pointer, and keeps only
 * the low 32 bits of the ID.
 */
#include "dataset/generated/DSGenVarData.h"

DSGenVarData::DSGenVarData() = default;

DSGenVarData::DSGenVarData(const char* recipe, unsigned long variableID)
    : m_recipe(recipe != nullptr ? std::make_shared<const CString>(recipe) : nullptr),
      m_variableID(variableID & 0xFFFFFFFFul) {}

DSGenVarData::DSGenVarData(const DSGenVarData& other) = default;

DSGenVarData& DSGenVarData::operator=(const DSGenVarData& other) = default;

DSGenVarData::~DSGenVarData() = default;
