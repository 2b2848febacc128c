// One copy of an engine's 28 meter slots (MorvMeters order), as the editor's
// tick and its steps pass it around.
#pragma once

#include <engine.h>

#include <array>

using MeterValues = std::array<float, MORV_METER_COUNT>;

// Zeroed first, so a missing engine reads as zero meters.
inline MeterValues readMeters (const DspEngine* engine)
{
    MeterValues meters {};
    engine_get_meters (engine, meters.data());
    return meters;
}
