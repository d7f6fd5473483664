#include "gamedata/game_files.h"

GameFiles gameFiles;
