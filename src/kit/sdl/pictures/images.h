// Loaded pictures and the handles into them. A handle is a texture plus a
// source rectangle, so cut pieces and strip cells share their file's texture.
// Nothing is freed before Clear (FinalizeKit).
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kit/sdl/pictures/loaded_picture.h"
#include "kit/sdl/video/deferred_clear.h"

struct DrawTint {
    Uint8 r = 255, g = 255, b = 255;
};

class ImageStore {
  public:
    // Reads a file as a picture (decoded, or checked only when `putOff`); empty when it fails.
    using Decoder = std::function<LoadedPicture(const std::string& file, bool putOff)>;

    // Fully opaque pictures are kept in `opaqueFormat` and always drawn
    // unblended (the same pixels, no per-pixel blend or conversion); draws are
    // reported to `clear` when given.
    explicit ImageStore(SDL_Renderer* renderer, Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888,
                        DeferredClear* clear = nullptr)
        : renderer_(renderer), opaqueFormat_(opaqueFormat), clear_(clear) {}
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;
    ~ImageStore() { Clear(); }

    // A whole file (PNG or BMP); handle or -1.
    int Load(const std::string& file);
    // The first `count` cells, left to right then top to bottom; false when the
    // file fails or a cell lies outside it (no handle is then made).
    bool LoadStrip(const std::string& file, int count, int columns, int rows, int cellW, int cellH,
                   int* handles);
    // A rectangle of an existing handle, clipped to it; -1 for a bad handle or
    // an empty rectangle.
    int Cut(int x, int y, int w, int h, int image);

    // transparent: black skipped and alpha blended; otherwise every pixel covers.
    bool Draw(int x, int y, int image, bool transparent, DrawTint tint);
    // Centre at (cx, cy), scaled, turned clockwise by `radians`.
    bool DrawRotated(double cx, double cy, double scale, double radians, int image,
                     bool transparent, bool mirror, DrawTint tint);

    bool Valid(int image) const { return image >= 0 && image < static_cast<int>(handles_.size()); }
    SDL_Rect Region(int image) const { return handles_[image].source; }

    void Clear();
    // Lazy: each picture is decoded and becomes a texture at its first draw,
    // so a run that draws little (headless) never decodes the rest. Sizes,
    // handles and load failures are answered at load either way.
    void SetLazy(bool lazy) { lazy_ = lazy; }
    // Makes the texture of a decoded file before the game asks for it (in the
    // start-up's idle time); its load then takes it as it is.
    void MakeAhead(const std::string& file, LoadedPicture picture);
    // Where files are read (LoadedPicture::FromFile when none is set), e.g. ahead of time.
    void SetDecoder(Decoder decoder) { decoder_ = std::move(decoder); }

  private:
    struct Handle {
        int texture;
        SDL_Rect source;
    };

    struct Texture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;    // no pixel of it is transparent
        LoadedPicture pending;  // lazy: the picture, not yet a texture
    };

    // The file as a texture; its index or -1.
    int LoadTexture(const std::string& file, int& w, int& h);
    // The decoded ARGB picture made a texture; false when the renderer refuses it.
    bool Realise(Texture& texture, SDL_Surface* argb);
    // The handle's texture made real if still lazy; nullptr when that fails.
    Texture* Ready(const Handle& handle);
    SDL_Texture* Prepare(Texture& texture, bool blend, DrawTint tint) const;

    SDL_Renderer* renderer_;
    Decoder decoder_;
    Uint32 opaqueFormat_;
    DeferredClear* clear_;
    bool lazy_ = false;
    std::vector<Texture> textures_;
    std::vector<Handle> handles_;
    struct Ahead {
        Texture texture;
        int w, h;
    };
    std::map<std::string, Ahead> ahead_;  // made before asked, by file
};

// A PNG or BMP file as a keyed ARGB8888 surface (pure black made fully
// transparent) the caller frees; nullptr when it cannot be read. Safe on any thread.
SDL_Surface* LoadKeyedArgb(const std::string& file);

// Whether every pixel of an ARGB8888 surface has full alpha.
bool AllOpaque(SDL_Surface* argb);
