// Sound files cut short. The decoders play what they can of a truncated WAV
// or MP3, so a damaged file would load as a shorter sound; the game refuses
// it instead, like any other file it cannot use.
#pragma once

#include <cstddef>
#include <string>

// True when the MP3 stream in `data` is shorter than its Info frame records,
// or (without one) ends inside a frame: an encoder always ends on a frame
// boundary (an ID3v1 tag may follow). False when whole, or when `data` is
// not an MPEG layer III stream this check can walk.
bool Mp3IsCutShort(const unsigned char* data, std::size_t size);

// True when the file is an MP3 cut short (see above). WAV truncation is left
// to SDL (the strict truncation hint the audio part sets).
bool SoundFileIsCutShort(const std::string& path);
