#include "Values/ValueReaders.h"

namespace quillon {

// Object properties are not answered yet: every query answers as one about a missing object does.
std::string getProperty(const std::string&, int) { return {}; }

} // namespace quillon
