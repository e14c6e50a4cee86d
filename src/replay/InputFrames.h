#pragma once
// The frames of a recorded run as the replay file keeps them: a table of the
// distinct time steps, then every frame range-coded (RangeCoder.h) against
// what came before it. A frame that repeats its time step, has no event and
// moves the bot's drive input by about what it moved the frame before costs
// a few bits, so five minutes of the bot's driving take a few kilobytes.
#include <string>
#include <vector>

#include "replay/ByteStream.h"
#include "replay/ReplayFile.h"

namespace replay {

void put_frames(ByteWriter& w, const std::vector<Frame>& frames);
// "" when they read; else what is wrong, as a phrase.
std::string get_frames(ByteReader& r, std::vector<Frame>& frames);

}  // namespace replay
