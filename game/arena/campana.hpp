#pragma once
// The campaign's level content in one include: the goal props and the level mechanics.
#include "game/arena/mecanicas.hpp"
#include "game/arena/metas.hpp"
