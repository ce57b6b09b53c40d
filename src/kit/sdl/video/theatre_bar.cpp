/*
 * Turns a TheatreBarView into text and filled rectangles sized from the output's height. Draw
 * takes its geometry from TheatreBarPlaceOn and its words from BarText and BarHints; DrawLabel
 * then puts the words on screen, keeping one font and one texture per label between frames.
 * DrawNote shares that font, so it must arrive at the same letter size as Draw. The renderer is
 * borrowed and must outlive the bar.
 */
#include "kit/sdl/video/theatre_bar.h"

#include <algorithm>
#include <cstdio>

#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"

namespace {

constexpr int kMinBarPixels = 28;
constexpr int kBarShare = 14;  // the bar is this many-th of the output's height, at least
constexpr SDL_Color kShade{0, 0, 0, 176};
constexpr SDL_Color kTrack{90, 90, 90, 255};
constexpr SDL_Color kPlayed{230, 200, 60, 255};
constexpr SDL_Color kMark{255, 255, 255, 255};

void Fill(SDL_Renderer* renderer, const SDL_Color& colour, const SDL_Rect& rect) {
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRect(renderer, &rect);
}

// Maps an iteration to pixels: 300 of 1200 on a 1256-pixel track gives 314. Iterations past the
// last are held at full width, an empty run gives 0 instead of a division by zero, and the product
// is taken in double so large 64-bit values cannot overflow it.
int Along(std::uint64_t iteration, std::uint64_t last, int width) {
    if (last == 0) return 0;
    return static_cast<int>(static_cast<double>(std::min(iteration, last)) * width /
                            static_cast<double>(last));
}

}  // namespace

std::string BarTime(std::int64_t ms) {
    // Cutting to tenths before splitting keeps the fields consistent: 59990 ms prints 0:59.9,
    // never 0:60.0. Negative times print 0:00.0, and minutes run on past 59.
    const std::int64_t tenths = std::max<std::int64_t>(ms, 0) / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
    return text;
}

std::string BarText(const TheatreBarView& bar) {
    std::string text = BarTime(bar.timeMs) + " / " + BarTime(bar.totalMs) + "   iteration " +
                       std::to_string(bar.iteration) + " / " + std::to_string(bar.last);
    if (!bar.scene.empty()) text += "   " + bar.scene;
    text += "   " + bar.speed;
    // The end wins over the pause: with both flags set, only the end is named.
    if (bar.ended) {
        text += "   end of the replay";
    } else if (bar.paused) {
        text += "   paused";
    }
    return text;
}

std::string BarHints(const TheatreBarView& bar) {
    std::string text;
    if (!bar.paused) return text;
    for (const std::string& hint : bar.hints) text += (text.empty() ? "" : "   ") + hint;
    return text;
}

TheatreBarPlace TheatreBarPlaceOn(int outW, int outH) {
    // At 1280x720 the height is 51 and the margin 12, so the top is 669 and the track runs from 12
    // to 1268. Below 392 pixels of output height the 28-pixel floor applies.
    const int height = std::max(kMinBarPixels, outH / kBarShare);
    const int margin = height / 4;
    return {outH - height, margin, outW - margin};
}

TheatreBar::~TheatreBar() {
    for (Label* label : {&status_, &hints_, &note_}) {
        if (label->texture != nullptr) SDL_DestroyTexture(label->texture);
    }
    if (font_ != nullptr) TTF_CloseFont(font_);
}

void TheatreBar::DrawLabel(Label& label, const std::string& text, int x, int y, int pixels) {
    // Clearing the texts makes a label's next non-empty text differ from the stored one, so it is
    // rendered again at the new size. Two sizes in one frame would repeat this at each switch. A
    // font that failed to open is tried again on the next call.
    if (font_ == nullptr || fontPixels_ != pixels) {
        if (font_ != nullptr) TTF_CloseFont(font_);
        font_ = OpenFontForPixelHeight(FindFontFile("sans", false, false), pixels);
        fontPixels_ = pixels;
        status_.text.clear();
        hints_.text.clear();
        note_.text.clear();
    }
    if (font_ == nullptr) return;
    if (text != label.text || label.texture == nullptr) {
        if (label.texture != nullptr) SDL_DestroyTexture(label.texture);
        label.texture = nullptr;
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface != nullptr) {
            label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        label.text = text;
    }
    if (label.texture == nullptr) return;
    SDL_Rect at{x, y, 0, 0};
    SDL_QueryTexture(label.texture, nullptr, nullptr, &at.w, &at.h);
    SDL_RenderCopy(renderer_, label.texture, nullptr, &at);
}

void TheatreBar::Draw(const TheatreBarView& bar, int outW, int outH) {
    const TheatreBarPlace place = TheatreBarPlaceOn(outW, outH);
    const int height = outH - place.top;
    const int margin = place.trackLeft;
    const SDL_Rect whole{0, outH - height, outW, height};
    // Lets the canvas show through the shade. This mode governs fills; SDL_RenderCopy uses the
    // texture's own, so lettering still blends once this is back to none.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Fill(renderer_, kShade, whole);
    // The track along the top of the bar, the part played, and each scene's start.
    const int trackW = outW - 2 * margin;
    const int trackH = std::max(3, height / 8);
    const int trackY = whole.y + margin / 2;
    Fill(renderer_, kTrack, SDL_Rect{margin, trackY, trackW, trackH});
    Fill(renderer_, kPlayed,
         SDL_Rect{margin, trackY, Along(bar.iteration, bar.last, trackW), trackH});
    for (std::uint64_t start : bar.sceneStarts) {
        const int x = margin + Along(start, bar.last, trackW);
        // Drawn after the played part so that marks stay visible on it. On a 6-pixel track a mark
        // is 12 high, 3 above and 3 below.
        Fill(renderer_, kMark,
             SDL_Rect{x, trackY - trackH / 2, std::max(2, trackH / 2), 2 * trackH});
    }
    const int textPixels = height - trackH - margin;
    // For a 51-pixel bar, 51 - 6 - 12 leaves 33, and three quarters of that is 24. DrawNote
    // repeats this sum, so change both together.
    const int fontPixels = std::max(8, textPixels * 3 / 4);
    // While paused, the keys that work, on a strip of their own just above.
    const std::string hints = BarHints(bar);
    if (!hints.empty()) {
        const int strip = fontPixels + margin;
        Fill(renderer_, kShade, SDL_Rect{0, whole.y - strip, outW, strip});
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        DrawLabel(hints_, hints, margin, whole.y - strip + margin / 4, fontPixels);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    DrawLabel(status_, BarText(bar), margin, trackY + trackH + margin / 4, fontPixels);
}

void TheatreBar::DrawNote(const std::string& note, int outH) {
    // The bar's lettering size, so one font serves both.
    const int height = std::max(kMinBarPixels, outH / kBarShare);
    const int margin = height / 4;
    const int pixels = std::max(8, (height - std::max(3, height / 8) - margin) * 3 / 4);
    // This first call gets the texture made, because the box needs its measured size. The box then
    // covers the lettering, and the second call draws it again on top from the cached texture.
    DrawLabel(note_, note, 2 * margin, 2 * margin, pixels);
    if (note_.texture == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(note_.texture, nullptr, nullptr, &w, &h);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Fill(renderer_, kShade, SDL_Rect{margin, margin, w + 2 * margin, h + 2 * margin});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    DrawLabel(note_, note, 2 * margin, 2 * margin, pixels);
}
