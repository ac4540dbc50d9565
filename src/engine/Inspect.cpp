/*
 * Exposes the engine state, read-only, through one C++ function.
 */
#include "engine/halvern_inspect.h"

const halvern::EngineState& halvernState()
{
    return halvern::engine();
}
