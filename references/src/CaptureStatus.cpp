/*
 * Reports that no capture is running, by returning a default CaptureStatus.
 */
#include "CaptureStatus.h"

CaptureStatus currentCaptureStatus()
{
    return {};
}
