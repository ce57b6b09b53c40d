/*
 * Draws a TouchPad's buttons and stick as translucent shapes, reading the pad without changing it.
 * Draw picks positions, colours and one shared alpha, then builds the picture from Disc, Ring,
 * Letter and PauseBars, which rely on the blend mode Draw sets first. Circles are triangle meshes
 * computed anew at each call, while letters are rendered once per text and size and kept as
 * textures until destruction. The renderer is borrowed and must outlive the view.
 */
#include "kit/sdl/video/touch_view.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"

namespace {

// Segments of a drawn circle: smooth enough at a thumb's size on any screen.
constexpr int kSegments = 48;
// The colours: resting controls light grey, held ones in the score's gold.
constexpr SDL_Color kResting = {224, 224, 224, 255};
constexpr SDL_Color kHeld = {255, 208, 48, 255};
constexpr SDL_Color kShade = {0, 0, 0, 255};

// Clamps before narrowing, because 256 cast straight to Uint8 would wrap to 0 and make the control
// vanish.
SDL_Color WithAlpha(SDL_Color colour, int alpha) {
    colour.a = static_cast<Uint8>(std::clamp(alpha, 0, 255));
    return colour;
}

}  // namespace

TouchView::~TouchView() {
    for (auto& entry : letters_) SDL_DestroyTexture(entry.second);
}

// A triangle fan: vertex 0 is the centre and rim point i is vertex i + 1, so step 1 adds triangle
// 0, 1, 2. The loop runs to kSegments inclusive, repeating the first rim point to close the
// circle: 50 vertices, 48 triangles.
void TouchView::Disc(int cx, int cy, int radius, SDL_Color colour) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.push_back({{static_cast<float>(cx), static_cast<float>(cy)}, colour, {0, 0}});
    for (int i = 0; i <= kSegments; ++i) {
        const double angle = 2 * 3.14159265358979323846 * i / kSegments;
        vertices.push_back({{static_cast<float>(cx + radius * std::cos(angle)),
                             static_cast<float>(cy + radius * std::sin(angle))},
                            colour,
                            {0, 0}});
        if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// The radius is the outer edge and the width grows inwards. Step i adds outer vertex 2i and inner
// vertex 2i + 1, and two triangles join them to the previous pair: for i = 1, 0-1-2 and 1-3-2. The
// triangles share edges without overlapping, so a translucent ring keeps an even tone.
void TouchView::Ring(int cx, int cy, int radius, int width, SDL_Color colour) {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i <= kSegments; ++i) {
        const double angle = 2 * 3.14159265358979323846 * i / kSegments;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        for (int edge : {radius, radius - width}) {
            vertices.push_back(
                {{static_cast<float>(cx + edge * c), static_cast<float>(cy + edge * s)},
                 colour,
                 {0, 0}});
        }
        if (i == 0) continue;
        const int at = 2 * i;
        indices.insert(indices.end(), {at - 2, at - 1, at, at - 1, at + 1, at});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void TouchView::Letter(const char* text, int cx, int cy, int pixels, Uint8 alpha) {
    const auto key = std::make_pair(std::string(text), pixels);
    auto at = letters_.find(key);
    SDL_Texture* label = at == letters_.end() ? nullptr : at->second;
    // A text and size is tried once. A failed rendering is stored as null too, so it is not
    // repeated every frame, and once a font fails to open no further one is tried.
    if (at == letters_.end() && !fontMissing_) {
        TTF_Font* font = OpenFontForPixelHeight(FindFontFile("sans", true, false), pixels);
        fontMissing_ = font == nullptr;  // no letters then: the discs still show
        if (font != nullptr) {
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, SDL_Color{0, 0, 0, 255});
            if (surface != nullptr) {
                label = SDL_CreateTextureFromSurface(renderer_, surface);
                SDL_FreeSurface(surface);
            }
            TTF_CloseFont(font);
        }
        letters_[key] = label;
    }
    if (label == nullptr) return;
    SDL_Rect place{0, 0, 0, 0};
    SDL_QueryTexture(label, nullptr, nullptr, &place.w, &place.h);
    place.x = cx - place.w / 2;
    place.y = cy - place.h / 2;
    // The cached texture is opaque black; opacity is applied at each draw, so changing the setting
    // needs no new texture.
    SDL_SetTextureAlphaMod(label, alpha);
    SDL_RenderCopy(renderer_, label, nullptr, &place);
}

// With radius 40 each bar is 10 wide and 40 high, and the bars span cx - 15 to cx - 5 and cx + 5
// to cx + 15.
void TouchView::PauseBars(int cx, int cy, int radius, SDL_Color colour) {
    const int w = std::max(2, radius / 4);
    const int h = radius;
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    const SDL_Rect bars[] = {{cx - w - w / 2, cy - h / 2, w, h}, {cx + w / 2, cy - h / 2, w, h}};
    SDL_RenderFillRects(renderer_, bars, 2);
}

void TouchView::Draw(const TouchPad& pad) {
    const TouchLayout& layout = pad.Layout();
    // Multiplies before dividing: an opacity of 60 gives 153, where 60 / 100 in integers would
    // give 0.
    const int alpha = pad.Settings().opacity * 255 / 100;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const TouchButtonPlace& button : layout.buttons) {
        const bool held = pad.Held(button.control);
        const SDL_Color colour = WithAlpha(held ? kHeld : kResting, alpha);
        Disc(button.cx, button.cy, button.radius, colour);
        if (button.control == TouchControl::kPause) {
            PauseBars(button.cx, button.cy, button.radius, WithAlpha(kShade, alpha));
        } else {
            Letter(button.label, button.cx, button.cy, button.radius, static_cast<Uint8>(alpha));
        }
    }
    const TouchStick& stick = pad.Stick();
    const int travel = layout.stickTravel;
    const int cx = stick.Held() ? stick.CentreX() : layout.stickRestX;
    const int cy = stick.Held() ? stick.CentreY() : layout.stickRestY;
    Ring(cx, cy, travel, std::max(2, travel / 12), WithAlpha(kResting, alpha));
    int knobX = cx;
    int knobY = cy;
    if (stick.Held()) {
        // The knob follows the thumb to the ring's edge, no further.
        const double dx = stick.ThumbX() - cx;
        const double dy = stick.ThumbY() - cy;
        const double distance = std::hypot(dx, dy);
        // With travel 60 and the thumb 90 right and 120 down, the distance is 150 and keep is 0.4,
        // which puts the knob at 36, 48: on the ring, in the same direction. A thumb at the centre
        // takes the 1.0 branch and avoids dividing by zero.
        const double keep = distance > travel ? travel / distance : 1.0;
        knobX = cx + static_cast<int>(std::lround(dx * keep));
        knobY = cy + static_cast<int>(std::lround(dy * keep));
    }
    // Lit by whether Bits gives anything for the layout's dead zone, not by Held() alone. The knob
    // is drawn last, over the ring.
    Disc(knobX, knobY, travel / 2,
         WithAlpha(stick.Bits(layout.deadZone) ? kHeld : kResting, alpha));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}
