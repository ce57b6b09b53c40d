/*
 * Arranges pictures in left-to-right rows on a page of fixed width. A first pass scales each
 * picture and fixes its position, which settles the page height. Only then can the page be made
 * and the captions and pictures drawn.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "draw.h"

namespace mkmedia {

namespace {

constexpr int kPageWidth = 1400;
constexpr int kGap = 10;
constexpr int kLabel = 16;
const Rgb kPaper{64, 66, 80};

// Sprites are doubled so their pixels can be judged; screens are halved.
Canvas Scaled(const Canvas& c) {
    int big = std::max(c.Width(), c.Height());
    // Tested first, so a 32x32 sprite triples to 96x96 instead of doubling under the next rule.
    if (c.Height() <= 64 && c.Width() <= 256) return Enlarged(c, 3);
    if (big <= 128) return Enlarged(c, 2);
    if (big >= 400) {
        Canvas out(c.Width() / 2, c.Height() / 2);
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) out.Set(x, y, c.Get(x * 2, y * 2));
        return out;
    }
    return c;
}

}  // namespace

Canvas ContactSheet(Fonts& fonts, const std::vector<NamedPicture>& pictures) {
    struct Placed {
        const NamedPicture* source;
        Canvas shown;
        int x, y;
    };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (const NamedPicture& p : pictures) {
        Canvas shown = Scaled(p.picture);
        // A narrow picture still takes a 120-pixel slot, leaving room for its caption.
        int w = std::max(shown.Width(), 120);
        // The x > kGap test keeps a picture too wide for the page from leaving an empty row above
        // it.
        if (x + w + kGap > kPageWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.push_back({&p, shown, x, y});
        x += w + kGap;
        rowHeight = std::max(rowHeight, shown.Height() + kLabel);
    }
    Canvas page(kPageWidth, y + rowHeight + kGap, kPaper);
    TextStyle label{pal::kSteel, 1.0f, 1.0f, 0, pal::kInk, 0, pal::kInk};
    for (const Placed& p : placed) {
        std::string caption = p.source->name + "  " + std::to_string(p.source->picture.Width()) +
                              "x" + std::to_string(p.source->picture.Height());
        DrawLine(page, fonts, caption, Face::Sans, 11, p.x, p.y, label);
        // Unkeyed, so clear pixels show as black, not paper.
        page.Blit(p.shown, p.x, p.y + kLabel, false);
    }
    return page;
}

}  // namespace mkmedia
