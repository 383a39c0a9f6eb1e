#include "game/ui/system_sound.h"

#include "game/audiofx/sound_manager.h"

void SystemSound::Play(eSoundID id) {
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(id);
}
