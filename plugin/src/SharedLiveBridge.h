// The one Live bridge of the process, shared by every processor and editor; it
// lives from the first holder to the last.
#pragma once

#include <memory>

class LiveBridge;

std::shared_ptr<LiveBridge> getSharedLiveBridge();
