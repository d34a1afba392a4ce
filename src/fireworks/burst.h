// The burst both firework shows are made of: spokes from a centre and sparks along them, swept
// over two sets of directions at five distances, and the black wipe that ends a show.
#pragma once

namespace tile9 {

// The centre of one show's burst, in pixels.
struct BurstCentre {
  float x, y;
};

// The two sets of directions: every 45 degrees from 0 to 360 (9, 0 and 360 both) and every 45
// from 20 to 335 (8).
enum class DirectionSet { First, Second };

// One sweep of `set` in `colour`: for each distance 10, 40, 70, 100, 130 and each direction in
// increasing order, the 30-pixel spoke, then the spark: circles of radius r/10, r/20 and (with
// three circles) r/30 around the spark's centre, then a fill from that centre bordered by
// `colour`. Every drawing is followed by the show's fixed pace of counting steps.
void SweepDirections(BurstCentre centre, DirectionSet set, int colour, int circles);

// Both sets swept in colour 0 with three circles: lays black over every figure a pass drew.
void WipeBurst(BurstCentre centre);

}  // namespace tile9
