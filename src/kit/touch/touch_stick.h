// The floating stick: its centre is where the thumb landed and stays there
// while the thumb is held (it never re-centres); the thumb's offset from it
// gives one of eight directions, none inside the dead zone.
#pragma once

#include <array>

// The pad bits of each direction, by sector of 45 degrees counted clockwise on screen
// from the right (y grows downwards).
const std::array<int, 8>& StickDirectionTable();

// The direction bits for a thumb (dx, dy) pixels from the centre.
int StickDirection(int dx, int dy, int deadZone);

class TouchStick {
  public:
    void Press(int x, int y);
    void Move(int x, int y);
    void Release() { held_ = false; }

    bool Held() const { return held_; }
    int Bits(int deadZone) const {
        return held_ ? StickDirection(x_ - cx_, y_ - cy_, deadZone) : 0;
    }
    int CentreX() const { return cx_; }
    int CentreY() const { return cy_; }
    int ThumbX() const { return x_; }
    int ThumbY() const { return y_; }

  private:
    bool held_ = false;
    int cx_ = 0, cy_ = 0;
    int x_ = 0, y_ = 0;
};
