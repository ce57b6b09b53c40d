// The record of every on-screen object, its image sets, the list that holds
// actors by value, and the two animated draws.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

class BaseMover;
struct ImageSetArray;

struct Actor {
    float x = 0;  // left edge of the box
    float y = 0;  // top edge of the box
    const ImageSetArray* images = nullptr;
    int life = 0;  // 0 or less: finished (for an explosion: frames still to show)
    int width = 0;
    int height = 0;
    int hitWidth = 0;  // hit box, centred in the box
    int hitHeight = 0;
    int blink = 0;  // frames still to draw tinted red
    int kind = 0;   // damage rule: 0 untested, 1 one hit, 2 loses life, 3 no damage
    int timer = 0;  // mover's private counter; an explosion's type
    int vx = 0;     // tenths of a pixel per frame; growing shots keep their image set here
    int vy = 0;
    int angle = 0;  // thousandths of a radian
    const BaseMover* mover = nullptr;
};

struct ImageSet {
    std::vector<int> handles;
    std::uint32_t period = 1;
};

struct ImageSetArray {
    // A new array holds one empty set.
    std::vector<ImageSet> sets{ImageSet{}};

    // Adds `handle` to set `setIndex`; an index past the end appends exactly
    // one new set and uses that. Returns the index used.
    unsigned AddImage(unsigned setIndex, int handle);
    // Same growth rule; sets the set's period. Returns the index used.
    unsigned SetPeriod(unsigned setIndex, std::uint32_t period);
};

// Actors by value in append order; an actor can be unlinked during a visit.
class ActorList {
  public:
    using iterator = std::list<Actor>::iterator;
    using const_iterator = std::list<Actor>::const_iterator;

    Actor& Append(const Actor& actor) { return items.emplace_back(actor); }
    // Unlinks and frees the actor; returns the next position.
    iterator Unlink(iterator at) { return items.erase(at); }
    void Clear() { items.clear(); }

    Actor& First() { return items.front(); }
    const Actor& First() const { return items.front(); }
    bool Empty() const { return items.empty(); }
    std::size_t Size() const { return items.size(); }

    iterator begin() { return items.begin(); }
    iterator end() { return items.end(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }

  private:
    std::list<Actor> items;
};

// The image of set `setIndex` that FrameCount selects.
int CurrentImage(const ImageSetArray& images, unsigned setIndex);
// Current image of set `setIndex`, top-left at (x, y), with transparency.
void DrawAnimated(unsigned setIndex, const ImageSetArray& images, int x, int y);
// Current image of set 0, centred on (x, y), turned `angle` radians.
void DrawAnimatedRotated(const ImageSetArray& images, int x, int y, float angle);

// The standard pass: move (and draw) every actor through its mover, then
// unlink those whose life is 0 or less.
void UpdateActors(ActorList& list, float targetX, float targetY);
