#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "writers.h"

namespace mkmedia {

namespace {

struct LameClose {
    void operator()(lame_global_flags* f) const { lame_close(f); }
};

}  // namespace

void WriteMp3(const Sound& s, const std::filesystem::path& path) {
    std::unique_ptr<lame_global_flags, LameClose> lame(lame_init());
    if (!lame) throw std::runtime_error("cannot start the MP3 encoder");
    lame_set_num_channels(lame.get(), 1);
    lame_set_in_samplerate(lame.get(), s.rate);
    lame_set_out_samplerate(lame.get(), s.rate);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), 64);
    lame_set_quality(lame.get(), 7);  // fast; the music is simple
    // The LAME tag (an "Info" frame first in the file) records the encoder's
    // delay and padding, so a gapless decoder plays exactly the samples written
    // and a loop meets its start without a gap. It also records the stream's
    // length, so a file cut short (even on a frame boundary) can be told from a whole one.
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("cannot set up the MP3 encoder");

    std::vector<short> pcm(s.samples.size());
    std::transform(s.samples.begin(), s.samples.end(), pcm.begin(), [](float v) {
        return static_cast<short>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer(lame.get(), pcm.data(), nullptr, static_cast<int>(pcm.size()),
                               mp3.data(), static_cast<int>(mp3.size()));
    if (n < 0) throw std::runtime_error("cannot encode " + Utf8String(path));
    int tail = lame_encode_flush(lame.get(), mp3.data() + n, static_cast<int>(mp3.size()) - n);
    if (tail < 0) throw std::runtime_error("cannot encode " + Utf8String(path));

    // The encoder left room for the tag as its first frame; fill it in now that
    // the totals are known.
    std::vector<unsigned char> tag(4096);
    const size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagBytes == 0 || tagBytes > static_cast<size_t>(n + tail))
        throw std::runtime_error("cannot write the LAME tag of " + path.string());
    std::copy_n(tag.begin(), tagBytes, mp3.begin());

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), n + tail);
    if (!out) throw std::runtime_error("cannot write " + Utf8String(path));
}

}  // namespace mkmedia
