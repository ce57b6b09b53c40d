/*
 * Keeps pictures as SDL textures and gives out integer handles, which index handles_, whose
 * entries index textures_. A load takes a texture made ahead if there is one; otherwise it reads
 * the file and makes the texture at once or, when lazy, keeps the picture until a draw asks Ready
 * for it. Both ways end in Realise, which also finds out whether the picture needs blending.
 * Indexes stay good because both lists only grow until Clear; the one removal, in LoadStrip, comes
 * before any handle points at the texture.
 */
#include "kit/sdl/pictures/images.h"

#include <algorithm>
#include <numbers>
#include <utility>

bool AllOpaque(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        // Rows are stepped by pitch, in bytes, since a row may be longer than its w pixels.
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
    return LoadedPicture::FromFile(file, false).TakeArgb();
}

// Takes over `argb` and frees it whether or not the texture is made, so callers must not touch it
// afterwards.
bool ImageStore::Realise(Texture& texture, SDL_Surface* argb) {
    texture.opaque = AllOpaque(argb);
    if (texture.opaque && opaqueFormat_ != argb->format->format) {
        // Converted once here rather than by every draw.
        SDL_Surface* native = SDL_ConvertSurfaceFormat(argb, opaqueFormat_, 0);
        // A failed conversion is not an error: the texture is then made from the ARGB surface.
        if (native != nullptr) {
            SDL_FreeSurface(argb);
            argb = native;
        }
    }
    texture.texture = SDL_CreateTextureFromSurface(renderer_, argb);
    SDL_FreeSurface(argb);
    return texture.texture != nullptr;
}

void ImageStore::MakeAhead(const std::string& file, LoadedPicture picture) {
    const int w = picture.Width(), h = picture.Height();
    SDL_Surface* argb = picture.TakeArgb();
    // A second picture for the same file is dropped, so the texture already waiting is kept and
    // none is leaked. Freeing a null surface does nothing.
    if (argb == nullptr || ahead_.count(file) != 0) {
        SDL_FreeSurface(argb);
        return;
    }
    Ahead made{{}, w, h};
    // A texture the renderer refuses is left to the game's own load, which fails there.
    if (Realise(made.texture, argb)) ahead_.emplace(file, std::move(made));
}

int ImageStore::LoadTexture(const std::string& file, int& w, int& h) {
    if (const auto made = ahead_.find(file); made != ahead_.end()) {
        // Ownership of the SDL texture passes to textures_. Texture has no destructor, so erasing
        // the entry below does not destroy it, and a second load of the file reads it anew.
        textures_.push_back(std::move(made->second.texture));
        w = made->second.w;
        h = made->second.h;
        ahead_.erase(made);
        return static_cast<int>(textures_.size()) - 1;
    }
    LoadedPicture picture = decoder_ ? decoder_(file, lazy_) : LoadedPicture::FromFile(file, lazy_);
    if (!picture) return -1;
    w = picture.Width();
    h = picture.Height();
    Texture texture;
    if (lazy_) {
        texture.pending = std::move(picture);
    } else {
        SDL_Surface* argb = picture.TakeArgb();
        if (argb == nullptr || !Realise(texture, argb)) return -1;
    }
    textures_.push_back(std::move(texture));
    return static_cast<int>(textures_.size()) - 1;
}

// TakeArgb empties `pending` even when it fails, so a picture that could not be made is not tried
// again: later draws find neither picture nor texture and get nullptr.
ImageStore::Texture* ImageStore::Ready(const Handle& handle) {
    Texture& texture = textures_[handle.texture];
    if (texture.pending) {
        SDL_Surface* argb = texture.pending.TakeArgb();
        if (argb == nullptr || !Realise(texture, argb)) return nullptr;
    }
    return texture.texture != nullptr ? &texture : nullptr;
}

int ImageStore::Load(const std::string& file) {
    int w = 0, h = 0;
    const int texture = LoadTexture(file, w, h);
    if (texture < 0) return -1;
    handles_.push_back({texture, {0, 0, w, h}});
    return static_cast<int>(handles_.size()) - 1;
}

bool ImageStore::LoadStrip(const std::string& file, int count, int columns, int rows, int cellW,
                           int cellH, int* handles) {
    if (count <= 0 || columns <= 0 || rows <= 0 || cellW <= 0 || cellH <= 0 ||
        count > columns * rows || handles == nullptr) {
        return false;
    }
    int w = 0, h = 0;
    const int texture = LoadTexture(file, w, h);
    if (texture < 0) return false;
    // Only the cells in use must fit the file. With 10 cells in 4 columns, 4 columns and (10 + 3)
    // / 4 = 3 rows are needed; with 3 cells in 5 columns, 3 columns and 1 row.
    const int usedColumns = std::min(count, columns);
    const int usedRows = (count + columns - 1) / columns;
    if (usedColumns * cellW > w || usedRows * cellH > h) {
        // The file is unusable as this strip.
        if (textures_.back().texture != nullptr) SDL_DestroyTexture(textures_.back().texture);
        textures_.pop_back();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // Cell 6 of a 4-column strip with 32x48 cells starts at x = 2 * 32 = 64, y = 1 * 48 = 48.
        handles_.push_back({texture, {(i % columns) * cellW, (i / columns) * cellH, cellW, cellH}});
        handles[i] = static_cast<int>(handles_.size()) - 1;
    }
    return true;
}

int ImageStore::Cut(int x, int y, int w, int h, int image) {
    if (!Valid(image)) return -1;
    const Handle parent = handles_[image];
    // x and y count from the handle's own corner, not the file's, so cuts can be nested. In a
    // 32x48 piece at (64, 48), a cut at (8, 8) of 40x10 starts at (72, 56) and is clipped to
    // 24x10.
    const SDL_Rect wanted{parent.source.x + x, parent.source.y + y, w, h};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&wanted, &parent.source, &clipped)) return -1;
    handles_.push_back({parent.texture, clipped});
    return static_cast<int>(handles_.size()) - 1;
}

SDL_Texture* ImageStore::Prepare(Texture& texture, bool blend, DrawTint tint) const {
    // Blend mode and tint belong to the texture, which several handles may share, so both are set
    // for each draw; otherwise the last draw's tint would carry over.
    SDL_SetTextureBlendMode(texture.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture.texture, tint.r, tint.g, tint.b);
    return texture.texture;
}

bool ImageStore::Draw(int x, int y, int image, bool transparent, DrawTint tint) {
    if (!Valid(image)) return false;
    const Handle& handle = handles_[image];
    // Must come before `opaque` is read, because a lazy picture's flag is set only when its
    // texture is made. A picture that fails here is also not reported to clear_.
    Texture* texture = Ready(handle);
    if (texture == nullptr) return false;
    const SDL_Rect dest{x, y, handle.source.w, handle.source.h};
    // Blending a picture with no transparent pixel gives its own pixels.
    const bool blend = transparent && !texture->opaque;
    if (clear_ != nullptr) clear_->BeforeDraw(dest, !blend);
    return SDL_RenderCopy(renderer_, Prepare(*texture, blend, tint), &handle.source, &dest) == 0;
}

bool ImageStore::DrawRotated(double cx, double cy, double scale, double radians, int image,
                             bool transparent, bool mirror, DrawTint tint) {
    if (!Valid(image)) return false;
    const Handle& handle = handles_[image];
    Texture* texture = Ready(handle);
    if (texture == nullptr) return false;
    const double w = handle.source.w * scale;
    const double h = handle.source.h * scale;
    // With no pivot given below, SDL turns the picture about the middle of `dest`, so (cx, cy)
    // stays put. A 32-wide source at scale 2 and cx 100 runs from 68 to 132.
    const SDL_FRect dest{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2),
                         static_cast<float>(w), static_cast<float>(h)};
    const double degrees = radians * 180.0 / std::numbers::pi;  // both clockwise on screen
    if (clear_ != nullptr) clear_->Flush();
    // Blend as asked: a turned picture leaves corners that must stay unpainted.
    return SDL_RenderCopyExF(renderer_, Prepare(*texture, transparent, tint), &handle.source, &dest,
                             degrees, nullptr, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
}

void ImageStore::Clear() {
    for (const Texture& texture : textures_) {
        if (texture.texture != nullptr) SDL_DestroyTexture(texture.texture);
    }
    // No null check is needed: MakeAhead stores an entry only once its texture exists.
    for (const auto& [file, made] : ahead_) SDL_DestroyTexture(made.texture.texture);
    textures_.clear();
    handles_.clear();
    ahead_.clear();
}
