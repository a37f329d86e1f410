#pragma once
// The game mode's camera settings asset. The cameras move between authored sections instead, so
// it carries nothing yet.
class CameraSettings {};
