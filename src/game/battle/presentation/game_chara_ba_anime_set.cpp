#include "game/battle/presentation/game_chara_ba_anime_set.h"

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"
#include "game/battle/presentation/game_chara_ba_anime_set_chara.h"

COMPONENT(Game_Chara_BA_AnimeSet, Component, FIELDS(m_animArray_Weapon))

void Game_Chara_BA_AnimeSet::OnDestroy() {
    if (m_inst.Get() == this) m_inst = nullptr;
}

void Game_Chara_BA_AnimeSet::AddAt(Handle<ClipPlayer> targetAnim, int position) const {
    // A weapon kind past the end of the list has no clips of its own.
    if (m_animArray_Weapon.HasIndex(position)) AddAnimeClips(targetAnim, m_animArray_Weapon[position].Value);
}

Handle<ClipPlayer> Game_Chara_BA_AnimeSet::GetAnimeSet(Handle<ClipPlayer> targetAnim, eRaceKind, EWeaponKind weaponKind,
                                                       int charaID) const {
    // The engine's clip player animates off screen too, so there is no culling to switch off.
    if (!targetAnim) return targetAnim;
    AddAt(targetAnim, kCommonPosition);
    AddAt(targetAnim, static_cast<int>(weaponKind));
    if (const Handle<Game_Chara_BA_AnimeSet_Chara> chara = Game_Chara_BA_AnimeSet_Chara::GetInst())
        chara->GetAnimeSet(targetAnim, eRaceKind::None, weaponKind, charaID);
    return targetAnim;
}
