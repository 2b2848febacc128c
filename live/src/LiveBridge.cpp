#include "LiveBridge.h"

LiveBridge::LiveBridge() = default;
LiveBridge::~LiveBridge() = default;
