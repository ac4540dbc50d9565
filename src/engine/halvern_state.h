#pragma once
// Read access to the engine's memory for the engine's own tests, which check
// its state and buffers directly (see EngineState.h for the layout).

#include "engine/EngineState.h"
#include "engine/halvern.h"

HALVERN_API const halvern::EngineState& halvernState();
