// Game_Chara_BA_AnimeSet: the battle clips of the character viewer, one list for each weapon kind by its place in the
// list, and at place 9 the list of every weapon kind. It hands the character's own clips on to
// Game_Chara_BA_AnimeSet_Chara. The last one woken is the registry; none while it is destroyed.
#pragma once

#include "engine/scene/component.h"
#include "game/battle/presentation/anime_key_and_value.h"
#include "game/net/schema/make_chara_data.h"

class Game_Chara_BA_AnimeSet : public Component {
public:
    // The place of the clips that every weapon kind takes.
    static constexpr int kCommonPosition = 9;

    static Handle<Game_Chara_BA_AnimeSet> GetInst() { return m_inst; }

    // Adds the common clips, those of the weapon kind and the character's own to the player, and returns it.
    Handle<ClipPlayer> GetAnimeSet(Handle<ClipPlayer> targetAnim, eRaceKind raceKind, EWeaponKind weaponKind,
                                   int charaID) const;

    List<Base_Anime_Dictionary> m_animArray_Weapon = List<Base_Anime_Dictionary>::Empty();

protected:
    void OnWake() override { m_inst = Handle<Game_Chara_BA_AnimeSet>(this); }
    void OnDestroy() override;

private:
    void AddAt(Handle<ClipPlayer> targetAnim, int position) const;
    static inline Handle<Game_Chara_BA_AnimeSet> m_inst;
};
