// The burst both firework shows are made of: spokes from a centre and sparks along them, swept
// over two sets of directions at five distances, and the black wipe that ends a show.
#pragma once

namespace tile9 {

// The centre of one show's burst, in pixels.
struct BurstCentre {
  float x, y;
};

// A whole burst: six passes, each raising both colours by 1 and sweeping the first set of
// directions (every 45 degrees from 0 to 360, both ends included) in the first colour and the
// second set (every 45 from 20 to 335) in the second; then the wipe, both sets swept in
// colour 0, which lays black over every figure a pass drew. A sweep draws, for each distance
// 10, 40, 70, 100, 130 and each direction in increasing order, the 30-pixel spoke, then the
// spark: circles of radius r/10, r/20 and (with three circles) r/30 around its centre, then a
// fill from that centre bordered by the sweep's colour. The first set's sparks and the wipe's
// have three circles, the second set's `secondCircles` (2 or 3). Every drawing is followed by
// the shows' fixed pace of counting steps.
void PlayBurst(BurstCentre centre, float firstColour, float secondColour, int secondCircles);

}  // namespace tile9
