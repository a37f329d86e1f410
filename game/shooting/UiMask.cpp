#include "game/shooting/UiMask.h"

bool PointerIsOverUserInterface() { return false; }
