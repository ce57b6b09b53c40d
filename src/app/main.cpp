#include "frame/game_frame.h"

int main() {
    return 0;
}
