// The complement exercises' slide on a machine of its own: a slide of no tiles does nothing at
// all (the exercises' pictures of the row and its slides are in the end-to-end tests).
#include "complement/five_tile_row.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "complement/complement_state.h"
#include "drawing_frames.h"
#include "platform/machine.h"

namespace {

TEST(SlideAwayTiles, ASlideOfNoTilesDrawsNothingAndTakesNoTime) {
  pc98::Machine machine;
  pc98::MachineScope scope(machine);
  tile9::ComplementRowX = 400;
  tile9::ComplementRowTop = 120;
  tile9::ComplementTileSize = 50;
  tile9::DrawFiveTileRow();
  const std::vector<uint8_t> row = tile9test::PlaneCopy(machine.Graphics());
  const int64_t before = machine.Now();
  tile9::SlideCount = 0;
  tile9::SlideAwayTiles();
  EXPECT_EQ(machine.Now(), before);
  EXPECT_EQ(tile9test::PlaneCopy(machine.Graphics()), row);
}

}  // namespace
