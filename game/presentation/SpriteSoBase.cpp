/*
 * Looks sprite names up by linear scan, which Add uses to skip duplicates.
 */
#include "game/presentation/SpriteSoBase.h"

#include <algorithm>
#include <utility>

const std::string* SpriteSoBase::GetSprite(std::string_view spriteName) const {
    const auto it = std::find(SpriteList.begin(), SpriteList.end(), spriteName);
    // Points into SpriteList: valid only until the list changes.
    return it == SpriteList.end() ? nullptr : &*it;
}

void SpriteSoBase::Add(std::string sprite) {
    if (!GetSprite(sprite)) SpriteList.push_back(std::move(sprite));
}
