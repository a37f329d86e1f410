#pragma once
// Whether the pointer's current position lies over an element of the user interface: a raycast of
// the current event system against every canvas, true when a hit object is on the UI layer (5).
bool PointerIsOverUserInterface();
