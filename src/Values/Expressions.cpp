#include "Values/ValueReaders.h"

namespace quillon {

// Named expressions are not evaluated yet: every name answers as an unknown one does.
std::string parseExpression(const std::string&) { return {}; }

} // namespace quillon
