#pragma once
// The feedback side of the content: the sound list of content/data/sounds.json with its
// synthesised clips, the sprite set of content/data/sprites.json, and the audio player template the
// sound manager copies.
#include <filesystem>
#include <memory>
#include <vector>

#include "game/presentation/SpriteSoBase.h"
#include "game/services/Sounds.h"
#include "platform/core/result.h"
#include "platform/core/template.h"

class FeedbackContent {
public:
    FeedbackContent() = default;
    FeedbackContent(FeedbackContent&&) = default;
    FeedbackContent& operator=(FeedbackContent&&) = default;
    // Leaves SpriteSoBase::Instance empty if it was this content's set.
    ~FeedbackContent();

    std::vector<std::unique_ptr<Sounds>> sounds;
    // Kept behind a pointer so that SpriteSoBase::Instance survives moves of the content.
    std::unique_ptr<SpriteSoBase> sprites = std::make_unique<SpriteSoBase>();
    // One audio player; the sound manager's pool is made of copies of it.
    cv::Template audioSourceTemp;

    [[nodiscard]] std::vector<const Sounds*> SoundList() const;
};

// Reads both files, makes every clip (once per clip name and seed, so sounds that name the same
// clip share it) and sets SpriteSoBase::Instance. A missing or malformed file, an unknown sound
// type or clip, a type listed twice, a volume outside 0..1 or a pitch outside the players' range
// is a failure naming the file and the member.
cv::Result<FeedbackContent> LoadFeedbackContent(const std::filesystem::path& dataDir);
