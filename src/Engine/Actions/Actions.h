#pragma once

// Every engine action in one include.
#include "Engine/Actions/Action.h"
#include "Engine/Actions/ActionInstant.h"
#include "Engine/Actions/ActionInterval.h"
#include "Engine/Actions/ActionManager.h"
#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Easing.h"
#include "Engine/Actions/Fade.h"
#include "Engine/Actions/Flippable.h"
#include "Engine/Actions/Follow.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Actions/Transform.h"
