// The entry procedures of every exercise the menus start, gathered from their modules.
#pragma once

#include "complement/complement.h"
#include "drills/drills.h"
#include "explain/explain.h"
#include "fallgame/fallgame.h"
#include "race/race.h"
