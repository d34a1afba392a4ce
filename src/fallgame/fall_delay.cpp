#include "fallgame/fall_delay.h"

namespace tile9 {

int32_t FallDelay = 0;

}  // namespace tile9
