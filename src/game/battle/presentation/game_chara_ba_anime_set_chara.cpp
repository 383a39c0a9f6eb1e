/*
 * Adds one character's battle clips to a clip player, first the list for every weapon and then the
 * one for the weapon kind in hand, and returns the same player even when nothing was found.
 */
#include "game/battle/presentation/game_chara_ba_anime_set_chara.h"

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"

COMPONENT(Game_Chara_BA_AnimeSet_Chara, Component, FIELDS(m_charaArray))

namespace {

constexpr int kEveryWeapon = 0;

}  // namespace

void Game_Chara_BA_AnimeSet_Chara::OnDestroy() {
    // A later instance may already have taken the registry, and an older one going away must not
    // empty it.
    if (m_inst.Get() == this) m_inst = nullptr;
}

Handle<ClipPlayer> Game_Chara_BA_AnimeSet_Chara::GetAnimeSet(Handle<ClipPlayer> targetAnim, eRaceKind,
                                                             EWeaponKind weaponKind, int charaID) const {
    if (!targetAnim) return targetAnim;
    const Chara_Dictionary* chara = FirstAnimeEntry(m_charaArray, charaID);
    if (!chara) return targetAnim;
    const List<Chara_Anime_Dictionary>& lists = chara->GetValue(charaID);
    if (const Chara_Anime_Dictionary* common = FirstAnimeEntry(lists, kEveryWeapon))
        AddAnimeClips(targetAnim, common->GetValue(kEveryWeapon));
    const int kind = static_cast<int>(weaponKind);
    // Kind 0 equals kEveryWeapon, so it finds the same list again.
    if (const Chara_Anime_Dictionary* own = FirstAnimeEntry(lists, kind))
        AddAnimeClips(targetAnim, own->GetValue(kind));
    return targetAnim;
}
