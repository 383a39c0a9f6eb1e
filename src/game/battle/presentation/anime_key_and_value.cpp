/*
 * Fills a clip player from a list of clips, passing over the list's empty entries.
 */
#include "game/battle/presentation/anime_key_and_value.h"

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"

void AddAnimeClips(Handle<ClipPlayer> targetAnim, const List<Ref<Clip>>& clips) {
    for (const Ref<Clip>& clip : clips)
        if (clip) targetAnim->AddClip(clip, clip->name);
}
