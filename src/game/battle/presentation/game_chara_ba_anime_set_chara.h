// Game_Chara_BA_AnimeSet_Chara: the character viewer's battle clips of single characters, by character id and, for
// each, by weapon kind, with 0 the list of every weapon kind. The last one woken is the registry; none while it is
// destroyed.
#pragma once

#include "engine/scene/component.h"
#include "game/battle/presentation/anime_key_and_value.h"
#include "game/net/schema/make_chara_data.h"

class Game_Chara_BA_AnimeSet_Chara : public Component {
public:
    template <class K, class V>
    using CharaKeyAndValue = AnimeKeyAndValue<K, V>;

    static Handle<Game_Chara_BA_AnimeSet_Chara> GetInst() { return m_inst; }

    // Adds the clips of the character's first entry, those of every weapon kind and those of its own, to the player,
    // and returns it. A character without an entry adds none.
    Handle<ClipPlayer> GetAnimeSet(Handle<ClipPlayer> targetAnim, eRaceKind raceKind, EWeaponKind weaponKind,
                                   int charaID) const;

    List<Chara_Dictionary> m_charaArray = List<Chara_Dictionary>::Empty();

protected:
    void OnWake() override { m_inst = Handle<Game_Chara_BA_AnimeSet_Chara>(this); }
    void OnDestroy() override;

private:
    static inline Handle<Game_Chara_BA_AnimeSet_Chara> m_inst;
};
