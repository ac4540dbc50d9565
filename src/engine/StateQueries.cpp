/*
 * Gives read-only access to the single engine state.
 */
#include "engine/halvern_state.h"

const halvern::EngineState& halvernState()
{
    return halvern::engine();
}
