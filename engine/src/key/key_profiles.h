// The Krumhansl–Kessler probe-tone profiles (Krumhansl 1990), from the tonic
// upwards in semitones, with the two decimals of their publication.
#pragma once

constexpr float KEY_PROFILE_MAJOR[12] = { 6.35f, 2.23f, 3.48f, 2.33f, 4.38f, 4.09f,
                                          2.52f, 5.19f, 2.39f, 3.66f, 2.29f, 2.88f };
constexpr float KEY_PROFILE_MINOR[12] = { 6.33f, 2.68f, 3.52f, 5.38f, 2.60f, 3.53f,
                                          2.54f, 4.75f, 3.98f, 2.69f, 3.34f, 3.17f };
