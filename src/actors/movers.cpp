// Which behaviour each mover class follows. Classes that behave alike stay
// distinct so every controller keeps its own set.
#include "actors/mover.h"
#include "actors/mover_behaviours.h"

// The text given as `call` is pasted into the body of Name::Move, so it can use the parameter
// names actor, targetX and targetY as they stand here. Both target values are cast to void first
// because most behaviours take only the actor, and the unused parameters would otherwise draw
// warnings.
#define TRISHOT_MOVER_FOLLOWS(Name, call)                               \
    void Name::Move(Actor& actor, float targetX, float targetY) const { \
        (void)targetX;                                                  \
        (void)targetY;                                                  \
        call;                                                           \
    }

// Move is const and hands everything to the behaviour through the actor, so nothing about one
// actor's flight is kept in its mover. Only the Chase lines pass the target on. The prefixed
// classes don't always follow the plain one: UeshotMover drops, while BUeshotMover and
// FUeshotMover rise.
TRISHOT_MOVER_FOLLOWS(DrawMover, behaviour::DrawInPlace(actor))
TRISHOT_MOVER_FOLLOWS(BDrawMover, behaviour::DrawInPlace(actor))
TRISHOT_MOVER_FOLLOWS(FDrawMover, behaviour::DrawInPlace(actor))
TRISHOT_MOVER_FOLLOWS(ZDrawMover, behaviour::DrawInPlace(actor))
TRISHOT_MOVER_FOLLOWS(StraightMover, behaviour::Straight(actor))
TRISHOT_MOVER_FOLLOWS(BStraightMover, behaviour::Straight(actor))
TRISHOT_MOVER_FOLLOWS(FStraightMover, behaviour::Straight(actor))
TRISHOT_MOVER_FOLLOWS(UeshotMover, behaviour::Drop(actor))
TRISHOT_MOVER_FOLLOWS(BUeshotMover, behaviour::Rise(actor))
TRISHOT_MOVER_FOLLOWS(FUeshotMover, behaviour::Rise(actor))
TRISHOT_MOVER_FOLLOWS(FallingMover, behaviour::Falling(actor))
TRISHOT_MOVER_FOLLOWS(BFallingMover, behaviour::Falling(actor))
TRISHOT_MOVER_FOLLOWS(FFallingMover, behaviour::Falling(actor))
TRISHOT_MOVER_FOLLOWS(PalaboraMover, behaviour::Parabola(actor))
TRISHOT_MOVER_FOLLOWS(BPalaboraMover, behaviour::Parabola(actor))
TRISHOT_MOVER_FOLLOWS(FPalaboraMover, behaviour::Parabola(actor))
TRISHOT_MOVER_FOLLOWS(ChaseMover, behaviour::Chase(actor, targetX, targetY))
TRISHOT_MOVER_FOLLOWS(BChaseMover, behaviour::Chase(actor, targetX, targetY))
TRISHOT_MOVER_FOLLOWS(FChaseMover, behaviour::Chase(actor, targetX, targetY))
TRISHOT_MOVER_FOLLOWS(azakoMover, behaviour::Chase(actor, targetX, targetY))
TRISHOT_MOVER_FOLLOWS(zakowideMover, behaviour::SweepLeft(actor))
TRISHOT_MOVER_FOLLOWS(LaserMover, behaviour::Laser(actor))
TRISHOT_MOVER_FOLLOWS(RippleMover, behaviour::GrowingClimb(actor))
TRISHOT_MOVER_FOLLOWS(MisileMover, behaviour::GrowingDrop(actor))

#undef TRISHOT_MOVER_FOLLOWS
