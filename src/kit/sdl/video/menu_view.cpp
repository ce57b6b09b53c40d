#include "kit/sdl/video/menu_view.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "kit/sdl/text/font_files.h"
#include "kit/sdl/text/fonts.h"
#include "kit/sdl/video/video.h"

namespace {

// The layout, in canvas pixels (640x480).
struct PageLayout {
    int top;     // the first line's top
    int step;    // from line to line
    int pixels;  // the lines' text height
};
// Twelve lines on the main page and twelve on the Controls page fit between
// the title and the hint, the note and the footer.
constexpr PageLayout kMainLayout = {84, 25, 20};
constexpr PageLayout kControlsLayout = {102, 25, 20};
// The Controls page's column headers, just over its first line.
constexpr int kHeadersY = 80;
constexpr int kHeadersPixels = 16;
// The highlighted item's hint, between the last line and the note.
constexpr int kHintY = 386;
constexpr int kHintPixels = 16;
constexpr int kTitleY = 30;
constexpr int kTitlePixels = 44;
constexpr int kLabelX = 136;
constexpr int kValueX = 380;
// The Controls page: the keys, then the controller's buttons.
constexpr int kKeysX = 320;
constexpr int kButtonsX = 490;
constexpr int kMarkerX = 108;
constexpr int kNoteY = 410;
constexpr int kNotePixels = 18;
constexpr int kFooterY = 446;
constexpr int kFooterPixels = 16;
// A dark panel behind the lettering, so every line reads over any scene,
// the title's and the prologue's bright pictures too; the scene still shows
// faintly through, so the player sees where the game waits.
constexpr SDL_Rect kPanel = {40, 20, 560, 456};
constexpr Uint8 kPanelAlpha = 240;

// The game's colours: white lettering, the highlight in the score's gold.
constexpr Uint8 kPlain[] = {224, 224, 224};
constexpr Uint8 kHighlight[] = {255, 208, 48};
constexpr Uint8 kQuiet[] = {160, 176, 208};

}  // namespace

std::optional<MenuTap> MenuTapAt(const SDL_Rect& place, const PauseMenu& menu, int x, int y) {
    if (place.w <= 0 || place.h <= 0) return std::nullopt;
    const int canvasX = (x - place.x) * kScreenWidth / place.w;
    const int canvasY = (y - place.y) * kScreenHeight / place.h;
    if (canvasX < kPanel.x || canvasX >= kPanel.x + kPanel.w) return std::nullopt;
    const PageLayout& layout = menu.Page() == MenuPage::kMain ? kMainLayout : kControlsLayout;
    if (canvasY < layout.top) return std::nullopt;
    const int line = (canvasY - layout.top) / layout.step;
    const std::vector<MenuLine> lines = menu.Lines();
    if (line >= static_cast<int>(lines.size())) return std::nullopt;
    MenuTap tap{line, MenuInput::kChoose};
    // A value's line: its left part lowers the value, its right part raises it.
    if (menu.Page() == MenuPage::kMain && !lines[line].value.empty())
        tap.input = canvasX < kScreenWidth / 2 ? MenuInput::kLeft : MenuInput::kRight;
    return tap;
}

// Has to run while the renderer is alive, because destroying an SDL renderer frees its textures
// too.
void MenuView::Forget() {
    for (auto& entry : labels_) SDL_DestroyTexture(entry.second);
    labels_.clear();
}

SDL_Texture* MenuView::Label(const std::string& text, int outputPixels, Colour colour) {
    // The colour is baked into the texture, so it belongs in the key: a line has separate textures
    // for plain and highlighted. 255, 208, 48 packs to 0xFFD030.
    const Uint32 rgb = (Uint32{colour.r} << 16) | (Uint32{colour.g} << 8) | colour.b;
    const auto key = std::make_tuple(text, outputPixels, rgb);
    auto at = labels_.find(key);
    if (at != labels_.end()) return at->second;
    SDL_Texture* label = nullptr;
    TTF_Font* font = fontMissing_
                         ? nullptr
                         : OpenFontForPixelHeight(FindFontFile("sans", true, false), outputPixels);
    if (font == nullptr) {
        fontMissing_ = true;  // no lettering: the marker and the dimmed frame still show
        return nullptr;
    }
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    if (surface != nullptr) {
        label = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    TTF_CloseFont(font);
    // A failed render is stored as null too, so it is not tried again on every frame; Forget
    // clears it.
    labels_[key] = label;
    return label;
}

// A negative x centres the text in place_. In a 1280x960 place, x 136 lands 272 pixels from its
// left edge and 24 canvas pixels become 48.
void MenuView::Text(const std::string& text, int canvasPixels, int x, int y, Colour colour) {
    if (text.empty()) return;
    const int outputPixels = std::max(1, canvasPixels * place_.h / kScreenHeight);
    SDL_Texture* label = Label(text, outputPixels, colour);
    if (label == nullptr) return;
    SDL_Rect at{0, place_.y + y * place_.h / kScreenHeight, 0, 0};
    SDL_QueryTexture(label, nullptr, nullptr, &at.w, &at.h);
    at.x = x < 0 ? place_.x + (place_.w - at.w) / 2 : place_.x + x * place_.w / kScreenWidth;
    SDL_RenderCopy(renderer_, label, nullptr, &at);
}

// A solid triangle pointing right, `size` canvas pixels high, drawn line by line.
void MenuView::Marker(int x, int y, int size) {
    const int left = place_.x + x * place_.w / kScreenWidth;
    const int top = place_.y + y * place_.h / kScreenHeight;
    const int height = std::max(3, size * place_.h / kScreenHeight);
    SDL_SetRenderDrawColor(renderer_, kHighlight[0], kHighlight[1], kHighlight[2], 255);
    for (int row = 0; row < height; ++row) {
        // The reach grows to the middle row and shrinks again: for height 5 it is 0, 1, 2, 1, 0.
        const int reach = std::min(row, height - 1 - row);
        SDL_RenderDrawLine(renderer_, left, top + row, left + reach, top + row);
    }
}

void MenuView::Draw(const SDL_Rect& place, const PauseMenu& menu) {
    place_ = place;
    if (place.h != labelsFor_) {
        Forget();  // rendered for another size
        labelsFor_ = place.h;
    }
    SDL_Rect panel{place.x + kPanel.x * place.w / kScreenWidth,
                   place.y + kPanel.y * place.h / kScreenHeight, kPanel.w * place.w / kScreenWidth,
                   kPanel.h * place.h / kScreenHeight};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, kPanelAlpha);
    SDL_RenderFillRect(renderer_, &panel);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const Colour plain{kPlain[0], kPlain[1], kPlain[2]};
    const Colour highlight{kHighlight[0], kHighlight[1], kHighlight[2]};
    const Colour quiet{kQuiet[0], kQuiet[1], kQuiet[2]};
    Text(menu.Title(), kTitlePixels, -1, kTitleY, plain);
    const PageLayout& layout = menu.Page() == MenuPage::kMain ? kMainLayout : kControlsLayout;
    const std::vector<MenuLine> lines = menu.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MenuLine& line = lines[i];
        const int y = layout.top + static_cast<int>(i) * layout.step;
        const Colour colour = line.highlighted ? highlight : plain;
        if (line.highlighted) Marker(kMarkerX, y + layout.pixels / 6, layout.pixels * 2 / 3 + 2);
        Text(line.label, layout.pixels, kLabelX, y, colour);
        if (menu.Page() == MenuPage::kMain) {
            Text(line.value, layout.pixels, kValueX, y, colour);
            continue;
        }
        // Of the highlighted line, only the column Left and Right chose is lit.
        const bool keys = menu.Column() == 0;
        Text(line.value, layout.pixels, kKeysX, y, line.highlighted && keys ? highlight : plain);
        Text(line.buttons, layout.pixels, kButtonsX, y,
             line.highlighted && !keys ? highlight : plain);
    }
    const std::vector<std::string> headers = menu.ColumnHeaders();
    for (std::size_t i = 0; i < headers.size() && i < 2; ++i)
        Text(headers[i], kHeadersPixels, i == 0 ? kKeysX : kButtonsX, kHeadersY, quiet);
    Text(menu.Hint(), kHintPixels, -1, kHintY, quiet);
    Text(menu.Note(), kNotePixels, -1, kNoteY, highlight);
    Text(menu.Footer(), kFooterPixels, -1, kFooterY, quiet);
}
