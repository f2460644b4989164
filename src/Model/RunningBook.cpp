#include "Model/RunningBook.h"

namespace quillon {

namespace {

RunningBook& (*provider)() = nullptr;

} // namespace

RunningBook& runningBook() { return provider(); }

void provideRunningBook(RunningBook& (*reach)()) { provider = reach; }

} // namespace quillon
