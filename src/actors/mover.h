// Movement strategies: one stateless instance per class; an actor points at
// the instance whose behaviour it follows.
#pragma once

struct Actor;

class BaseMover {
  public:
    // Moves the actor, draws it once, and sets life 0 once it has left the screen.
    virtual void Move(Actor& actor, float targetX, float targetY) const = 0;

  protected:
    constexpr BaseMover() = default;
    ~BaseMover() = default;
};

#define TRISHOT_DECLARE_MOVER(Name)                                           \
    class Name final : public BaseMover {                                     \
      public:                                                                 \
        constexpr Name() = default;                                           \
        void Move(Actor& actor, float targetX, float targetY) const override; \
    }

TRISHOT_DECLARE_MOVER(DrawMover);
TRISHOT_DECLARE_MOVER(BDrawMover);
TRISHOT_DECLARE_MOVER(FDrawMover);
TRISHOT_DECLARE_MOVER(ZDrawMover);
TRISHOT_DECLARE_MOVER(StraightMover);
TRISHOT_DECLARE_MOVER(BStraightMover);
TRISHOT_DECLARE_MOVER(FStraightMover);
TRISHOT_DECLARE_MOVER(UeshotMover);
TRISHOT_DECLARE_MOVER(BUeshotMover);
TRISHOT_DECLARE_MOVER(FUeshotMover);
TRISHOT_DECLARE_MOVER(FallingMover);
TRISHOT_DECLARE_MOVER(BFallingMover);
TRISHOT_DECLARE_MOVER(FFallingMover);
TRISHOT_DECLARE_MOVER(PalaboraMover);
TRISHOT_DECLARE_MOVER(BPalaboraMover);
TRISHOT_DECLARE_MOVER(FPalaboraMover);
TRISHOT_DECLARE_MOVER(ChaseMover);
TRISHOT_DECLARE_MOVER(BChaseMover);
TRISHOT_DECLARE_MOVER(FChaseMover);
TRISHOT_DECLARE_MOVER(azakoMover);
TRISHOT_DECLARE_MOVER(zakowideMover);
TRISHOT_DECLARE_MOVER(LaserMover);
TRISHOT_DECLARE_MOVER(RippleMover);
TRISHOT_DECLARE_MOVER(MisileMover);

#undef TRISHOT_DECLARE_MOVER

// The single instance of each mover class: &TheMover<StraightMover>.
template <class M>
inline constexpr M TheMover{};
