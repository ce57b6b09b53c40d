/*
 * Turns picture files into SDL textures and draws rectangles of them. A loaded file becomes one
 * entry in textures_, and callers get indices into handles_, where an entry pairs a texture index
 * with a source rectangle; strip cells and cuts therefore share their file's texture. Fully black
 * pixels are made transparent on the way in, and a picture left with none is marked opaque so that
 * Draw can skip blending. Loading reports failure as -1 or false. Clear ends the life of every
 * handle at once.
 */
#include "kit/sdl/images.h"

#include <SDL_image.h>

#include <algorithm>
#include <numbers>

// Returns a new surface that the caller must free; the one passed in stays the caller's. Null when
// the conversion fails.
SDL_Surface* ToKeyedArgb(SDL_Surface* loaded) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb == nullptr) return nullptr;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found through pitch, since a row may be padded beyond its w pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // The mask leaves alpha out of the test, so black of any alpha becomes 0: 0xFF000000
            // turns transparent, while 0xFF000001 stays as it is.
            if ((row[x] & 0x00FFFFFFu) == 0) row[x] = 0;
        }
    }
    SDL_UnlockSurface(argb);
    return argb;
}

// Needs 32-bit pixels with alpha in the top byte, as ToKeyedArgb makes them. One pixel below 0xFF
// settles the answer and stops both loops.
bool AllOpaque(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    return opaque;
}

SDL_Surface* LoadKeyedArgb(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* argb = ToKeyedArgb(loaded);
    SDL_FreeSurface(loaded);
    return argb;
}

// Returns an index into textures_, not a handle; Load and LoadStrip add the handles. The opacity
// test comes before the conversion because it reads ARGB pixels.
int ImageStore::LoadTexture(const std::string& file, int& w, int& h) {
    SDL_Surface* argb = decoder_ ? decoder_(file) : LoadKeyedArgb(file);
    if (argb == nullptr) return -1;
    const bool opaque = AllOpaque(argb);
    if (opaque && opaqueFormat_ != argb->format->format) {
        // Converted once here rather than by every draw.
        SDL_Surface* native = SDL_ConvertSurfaceFormat(argb, opaqueFormat_, 0);
        // If the conversion fails, the ARGB surface is still usable and is uploaded instead.
        if (native != nullptr) {
            SDL_FreeSurface(argb);
            argb = native;
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, argb);
    w = argb->w;
    h = argb->h;
    SDL_FreeSurface(argb);
    if (texture == nullptr) return -1;
    textures_.push_back({texture, opaque});
    return static_cast<int>(textures_.size()) - 1;
}

int ImageStore::Load(const std::string& file) {
    int w = 0, h = 0;
    const int texture = LoadTexture(file, w, h);
    if (texture < 0) return -1;
    handles_.push_back({texture, {0, 0, w, h}});
    return static_cast<int>(handles_.size()) - 1;
}

// Cuts a grid into count handles, row by row, all on one texture. The handles array needs room for
// count entries and is written only on success.
bool ImageStore::LoadStrip(const std::string& file, int count, int columns, int rows, int cellW,
                           int cellH, int* handles) {
    if (count <= 0 || columns <= 0 || rows <= 0 || cellW <= 0 || cellH <= 0 ||
        count > columns * rows || handles == nullptr) {
        return false;
    }
    int w = 0, h = 0;
    const int texture = LoadTexture(file, w, h);
    if (texture < 0) return false;
    const int usedColumns = std::min(count, columns);
    // Rounded up, so that a part-filled last row counts: 10 cells in 4 columns need (10 + 3) / 4 =
    // 3 rows. Only the cells in use must fit the picture.
    const int usedRows = (count + columns - 1) / columns;
    if (usedColumns * cellW > w || usedRows * cellH > h) {
        // The texture just loaded is the last entry and no handle refers to it yet, so removing it
        // shifts no other index.
        SDL_DestroyTexture(textures_.back().texture);  // the file is unusable as this strip
        textures_.pop_back();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // With 4 columns of 32x32 cells, cell 6 lies at column 2, row 1, so its source starts at
        // (64, 32).
        handles_.push_back({texture, {(i % columns) * cellW, (i / columns) * cellH, cellW, cellH}});
        handles[i] = static_cast<int>(handles_.size()) - 1;
    }
    return true;
}

// The position is relative to the parent's own rectangle, so cuts can be cut again. Parts outside
// the parent are clipped away: x = -4 with w = 10 leaves 6 pixels, and no overlap gives -1.
int ImageStore::Cut(int x, int y, int w, int h, int image) {
    if (!Valid(image)) return -1;
    const Handle parent = handles_[image];
    const SDL_Rect wanted{parent.source.x + x, parent.source.y + y, w, h};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&wanted, &parent.source, &clipped)) return -1;
    handles_.push_back({parent.texture, clipped});
    return static_cast<int>(handles_.size()) - 1;
}

// Blend mode and tint belong to the texture, which several handles may share, so both are set
// again for each draw; otherwise the previous draw's settings would carry over.
SDL_Texture* ImageStore::Prepare(const Handle& handle, bool blend, DrawTint tint) const {
    SDL_Texture* texture = textures_[handle.texture].texture;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    return texture;
}

bool ImageStore::Draw(int x, int y, int image, bool transparent, DrawTint tint) {
    if (!Valid(image)) return false;
    const Handle& handle = handles_[image];
    const SDL_Rect dest{x, y, handle.source.w, handle.source.h};
    // Blending a picture with no transparent pixel gives its own pixels.
    const bool blend = transparent && !textures_[handle.texture].opaque;
    // Must come before the copy, so that the clear is dealt with first; the flag says whether the
    // copy replaces all of dest.
    if (clear_ != nullptr) clear_->BeforeDraw(dest, !blend);
    return SDL_RenderCopy(renderer_, Prepare(handle, blend, tint), &handle.source, &dest) == 0;
}

// (cx, cy) is the centre, not the corner: a 32x16 picture at scale 2 around (100, 50) gets a 64x32
// dest at (68, 34). The null centre passed to SDL makes it turn about the middle of dest.
bool ImageStore::DrawRotated(double cx, double cy, double scale, double radians, int image,
                             bool transparent, bool mirror, DrawTint tint) {
    if (!Valid(image)) return false;
    const Handle& handle = handles_[image];
    const double w = handle.source.w * scale;
    const double h = handle.source.h * scale;
    const SDL_FRect dest{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2),
                         static_cast<float>(w), static_cast<float>(h)};
    const double degrees = radians * 180.0 / std::numbers::pi;  // both clockwise on screen
    if (clear_ != nullptr) clear_->Flush();
    // Blend as asked: a turned picture leaves corners that must stay unpainted.
    return SDL_RenderCopyExF(renderer_, Prepare(handle, transparent, tint), &handle.source, &dest,
                             degrees, nullptr, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
}

// Indices start from 0 again afterwards, so handles given out earlier must not be used any more.
void ImageStore::Clear() {
    for (const Texture& texture : textures_) SDL_DestroyTexture(texture.texture);
    textures_.clear();
    handles_.clear();
}
