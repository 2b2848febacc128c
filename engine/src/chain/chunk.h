// engine_process works through a block in chunks of at most this many
// frames, so every stage can keep its scratch on the stack and never
// allocate, whatever the block length.
#pragma once

#include <cstddef>

constexpr size_t kChunkFrames = 256;
