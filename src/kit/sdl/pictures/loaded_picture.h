// A picture file as the kit holds it between its load and its texture: keyed
// ARGB pixels, or, when decoding is put off (headless, where most pictures are
// never drawn), the file's bytes, already checked whole, to be decoded at the
// first draw. Either way the load answers the size and fails for a bad file.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

class LoadedPicture {
  public:
    LoadedPicture() = default;
    explicit LoadedPicture(SDL_Surface* argb);  // takes it
    LoadedPicture(LoadedPicture&& other) noexcept;
    LoadedPicture& operator=(LoadedPicture&& other) noexcept;
    LoadedPicture(const LoadedPicture&) = delete;
    LoadedPicture& operator=(const LoadedPicture&) = delete;
    ~LoadedPicture();

    // `file` (PNG or BMP) decoded to keyed ARGB or, with `putOff`, a PNG only
    // checked; an empty picture when it cannot be read, with SDL's error set.
    static LoadedPicture FromFile(const std::string& file, bool putOff);

    explicit operator bool() const { return argb_ != nullptr || !png_.empty(); }
    int Width() const { return w_; }
    int Height() const { return h_; }
    bool Decoded() const { return argb_ != nullptr; }
    // The keyed ARGB surface (decoded now if it was put off), which the caller
    // frees; nullptr when there is none or it cannot be decoded. Leaves this empty.
    SDL_Surface* TakeArgb();

  private:
    SDL_Surface* argb_ = nullptr;
    std::vector<unsigned char> png_;
    std::string type_;  // the file's extension, SDL_image's hint
    int w_ = 0, h_ = 0;
};

// Makes pure black (0,0,0) pixels of an ARGB8888 surface fully transparent;
// SDL cannot combine a colour key with per-pixel alpha itself.
void KeyBlack(SDL_Surface* argb);
