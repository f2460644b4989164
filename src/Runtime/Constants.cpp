#include "Runtime/Constants.h"
