#pragma once

#include "Engine/Core/Value.h"

#include <cstdint>
#include <string>

// Expression maps of the value language. A named expression is one operation on two operands ("type",
// "a", "b") or, for the type "logical", a chain of comparisons that chooses a text. parseExpression
// (ValueReaders.h) evaluates one by its name; these are its parts.
namespace quillon {

// A condition map: "if", then each map of the list "else", until one holds. Its text, or empty text.
std::string parseLogical(const engine::ValueMap& condition);

// A comparison map: "a", "compare", "b" and "then" (a full comparison), or at least "then" (the
// default form, which always holds). Whether it holds; the chosen text goes into `text`, empty when it
// does not hold.
bool parseCompare(const engine::ValueMap& comparison, std::string& text);

// 1 × 2 × … × n, wrapping around as unsigned 32-bit arithmetic does; 0 and 1 give 1.
std::uint32_t factorial(std::uint32_t n);

} // namespace quillon
