#pragma once
// The game's sounds, made in code when the desktop game starts: short effects from oscillators,
// noise, filters and envelopes, and two music loops (the theme and its rhythm layer, which play
// together and stay in step because they have the same length). Loops are rendered round a
// circular buffer, so tails of notes near the end ring on at the start and the loop has no seam.
#include <vector>

namespace rh::desktop {

struct StereoClip {
    int rate = 44100;
    std::vector<float> left, right;   // -1..1, equal lengths
};

// Clip `id` of the game's sound list, `seconds` long (rounded to whole samples) at `rate`; the
// two music layers (5 and 13) are made the nearest whole number of their 16-second loops.
// Unknown ids get a soft neutral blip, so that every registered clip sounds.
StereoClip SynthesizeClip(int id, float seconds, bool loop, int rate);

}  // namespace rh::desktop
