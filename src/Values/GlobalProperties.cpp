#include "Values/ValueReaders.h"

namespace quillon {

// The book, time and stage properties are not answered yet: every name answers as an unknown one does.
std::string getGlobalProperty(const std::string&) { return {}; }

} // namespace quillon
