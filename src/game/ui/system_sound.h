// The sounds that all windows, dialogs and buttons share.
#pragma once

#include "game/audiofx/sound_ids.h"

namespace SystemSound {

inline constexpr eSoundID kPress = eSoundID::system_000;
inline constexpr eSoundID kSwitch = eSoundID::system_001;
inline constexpr eSoundID kDecide = eSoundID::system_002;
inline constexpr eSoundID kClose = eSoundID::system_003;
inline constexpr eSoundID kOpen = eSoundID::system_005;
inline constexpr eSoundID kWarning = eSoundID::system_010;

// Silent until the sound manager exists.
void Play(eSoundID id);

}  // namespace SystemSound
