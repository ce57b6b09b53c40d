// Long sounds read from their files a piece at a time as they play, instead
// of being decoded whole at load. An asset is checked when it is opened, so a
// broken file still fails at load; each playing copy reads through a source
// of its own.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

// PCM in the file's own rate, format and channels.
class StreamSource {
  public:
    virtual ~StreamSource() = default;
    virtual const SDL_AudioSpec& Spec() const = 0;
    // Up to `bytes` bytes of whole sample frames; 0 at the end, -1 on a decoding error.
    virtual int Read(Uint8* out, int bytes) = 0;
    // Back to the first sample, so a loop meets its start exactly.
    virtual bool Rewind() = 0;
};

class StreamAsset {
  public:
    virtual ~StreamAsset() = default;
    // The playing length, exact to the sample (an MP3's encoder delay and
    // padding already trimmed when its LAME tag records them).
    virtual double Seconds() const = 0;
    // A new source at the start; nullptr when the file cannot be read now.
    virtual std::unique_ptr<StreamSource> NewSource() = 0;
};

enum class SoundFileKind { Missing, Wav, Mp3, Other };

// Tells WAV and MP3 apart by their first bytes.
SoundFileKind SniffSoundFile(const std::string& file);

// nullptr when the file is missing or not a sound of that kind that decodes.
std::shared_ptr<StreamAsset> OpenMp3Asset(const std::string& file);
std::shared_ptr<StreamAsset> OpenWavAsset(const std::string& file);
// Every sample of `asset` read into memory, as an asset of its own; nullptr
// when the samples do not decode to the end.
std::shared_ptr<StreamAsset> DecodeWhole(StreamAsset& asset);
