#pragma once
// Shared configuration the game reads through GameManager::Instance->GetGameMode().
// Later systems add their assets here (camera settings, materials, league data).
class ConstantDataHolders;

class GameMode {
public:
    // The ball templates of the two players.
    ConstantDataHolders* constantDataHolders = nullptr;

    [[nodiscard]] ConstantDataHolders* GetConstantDataHolders() const { return constantDataHolders; }
};
