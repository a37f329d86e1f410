#pragma once
// Shared configuration the game reads through GameManager::Instance->GetGameMode().
// Later systems add their assets here (camera settings, ball templates, materials, league data).
class GameMode {};
