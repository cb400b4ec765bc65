#pragma once
// Values shared by the descriptors of variables and observations and by the
// lists that own them.
#include <cfloat>

// No descriptor: no batch, nothing found, not set.
constexpr unsigned long NCNoUniqueID = 0xC271D501ul;
// The unique ID of the constant variable that every variable list holds.
constexpr unsigned long NCConstantUniqueID = 0xC271D502ul;
// A default-time-variable setting that means there is none.
constexpr unsigned long NCNoDefaultTimeID = 0xC271D503ul;
// What Encode gives for a cell text the variable cannot represent.
constexpr float NCNotAValue = FLT_MAX;
