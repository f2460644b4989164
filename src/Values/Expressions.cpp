#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

namespace quillon {

// Named expressions are not evaluated yet: every name answers as an unknown one does.
std::string valuetext::evaluateExpression(const std::string&) { return {}; }

std::string parseExpression(const std::string& name) { return parseString(engine::Value("$" + name + "$")); }

} // namespace quillon
