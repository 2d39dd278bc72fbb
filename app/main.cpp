// The planning demo: a ball on a floor with an L-shaped wall, a distance map laid over the
// floor, and a frame loop in which Enter steps the ball from rest to seeking the goal
// directly (it gets stuck on the wall) to descending the map around the wall.

#include <iostream>

#include "app/DemoProgram.h"
#include "app/RunGuarded.h"

int main() {
    return runGuarded(runDemo<>, std::cerr);
}
