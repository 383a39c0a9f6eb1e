// Game_Chara_BA_Base: a party member's model on the battle stage: the field's assembled model, played by a clip player
// that holds the battle motions of the common animation set and of the member's weapon kind. It also keeps the
// member's active skills and the battle items the member carries.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "game/battle/presentation/anime_key_and_value.h"
#include "game/field/player/game_chara_base.h"

struct Clip;
class MultiPlay_InventoryInfo;
struct ActiveSkill;

class BA_AnimeSet : public Component {
public:
    static Handle<BA_AnimeSet> GetInst() { return m_inst; }
    List<Base_Anime_Dictionary> m_animArray_Weapon = List<Base_Anime_Dictionary>::Empty();

    void SetAnimeSet(Handle<ClipPlayer> targetAnim, EWeaponKind weaponKind) const;
    void SetCharaAnimeSet(Handle<ClipPlayer> targetAnim, const MakeCharaData& chara) const;

protected:
    void OnWake() override { m_inst = Handle<BA_AnimeSet>(this); }
    void OnDestroy() override;

private:
    void AddClips(Handle<ClipPlayer> targetAnim, int weaponKind) const;
    static inline Handle<BA_AnimeSet> m_inst;
};

class Game_Chara_BA_Base : public Game_Chara_Base {
public:
    enum class eModelKind { eWEAPON = 4, eSHIELD = 5 };
    static constexpr const char* kTemplate = "Game/Chara/Chara_BA_Player";

    // "Game/Chara/BattleAnim/ba_ch" and the character in four digits; 0 is the common set.
    static std::string GetBattleAnimPath(int charaID);
    // Finds the common set and the character's own.
    void AnimLoad(int charaID);
    using Game_Chara_Base::MakeCharaObject;
    void MakeCharaObject(Ref<MakeCharaData> mk, bool springFlag, bool ignoreOptionParts,
                         List<Ref<ActiveSkill>> skillList,
                         const OrderedMap<int64_t, Ref<MultiPlay_InventoryInfo>>& itemList);
    // "equipment" and the weapon kind in two digits; kind 0 is read as 10.
    void SetAnime(int id);
    void InitAnim() override;
    void SetFace_Down(bool downFlag);
    // The body plays clips in place of the field's state machine: the common set's and the character's own.
    void SetBattleAnim(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj);
    bool IsCulling() override { return false; }
    eCharaShaderGroupKind GetShaderGroupKind() const override { return eCharaShaderGroupKind::Normal; }

    // Empty when the model has no such part.
    Handle<SceneObject> GetPartsObject(eModelKind kind) const;
    void SetFace(int eye, int mouth, int frame, bool loop);
    void SetFace(const std::string& name, int frame);

    const List<int>& ItemList() const { return m_itemList; }
    const List<Ref<ActiveSkill>>& ActiveSkills() const { return m_activeSkillList; }

protected:
    // A battle model's body always takes the battle clips.
    void SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) override;

private:
    List<Ref<ActiveSkill>> m_activeSkillList = List<Ref<ActiveSkill>>::Empty();
    List<int> m_itemList = List<int>::Empty();
    Handle<SceneObject> m_animeSetObj;
    Handle<SceneObject> m_animeSetCharaObj;
};
