// The sounds that a player hears after doing something, as the names of the clips that start.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/resources.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "play/ui_driver.h"

// The clips that start while `act` runs and in the `frames` frames after it (half a second at first).
inline std::set<std::string> HeardAfter(const std::function<void()>& act, int frames = 15) {
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst()
                                            ? Sound_Manager::GetInst()
                                            : Resources::Instantiate<Sound_Manager>("System/Sound_Manager");
    List<Handle<Sound_OneShot>> known = sound->GetAllInChildren<Sound_OneShot>();
    std::set<std::string> heard;
    const auto listen = [&] {
        for (const Handle<Sound_OneShot>& playing : sound->GetAllInChildren<Sound_OneShot>())
            if (!known.Contains(playing)) {
                known.Add(playing);
                heard.insert(playing->Get<AudioSource>()->clip->name);
            }
    };
    act();
    listen();
    for (int frame = 0; frame < frames; ++frame) {
        UiDriver::StepFrame();
        listen();
    }
    return heard;
}
