// Voices where a new player first hears them: the login bonus's giver speaks each of her lines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "game/audiofx/sound_one_shot.h"
#include "play/player.h"

namespace {

std::set<std::string> Heard() {
    std::set<std::string> heard;
    for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
        if (const Handle<AudioSource> source = sound->Get<AudioSource>(); source && source->clip)
            heard.insert(source->clip->name);
    return heard;
}

TEST(Voices, TheBonusGiverSpeaksHerLines) {
    Player player;
    std::set<std::string> heard;
    const auto listen = [&] {
        for (const std::string& name : Heard()) heard.insert(name);
    };
    player.Do(R"(include steps/to_title.steps
                 tap "TAP TO START"
                 tap "はじめる"
                 tap "はい"
                 scene Academy
                 wait "おはよう、*")");
    player.WaitUntil(
        [&] {
            listen();
            return heard.contains("today");
        },
        "the giver's first line", 10);
    player.Do(R"(seconds 2
                 tap Content
                 wait "毎日の積み重ねが、*")");
    player.WaitUntil(
        [&] {
            listen();
            return heard.contains("daily");
        },
        "the giver's second line", 10);
}

}  // namespace
