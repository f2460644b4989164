/*
 * Holds one shared manager, which reset replaces in place, so references from getInstance stay
 * valid.
 */
#include "Input/QLTriggerManager.h"

#include "Input/GestureRecognizer.h"
#include "Input/QLTrigger.h"

namespace quillon {

QLTriggerManager& QLTriggerManager::getInstance() {
    static QLTriggerManager instance;
    return instance;
}

void QLTriggerManager::reset() { getInstance() = QLTriggerManager(); }

} // namespace quillon
