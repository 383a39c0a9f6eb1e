/*
 * Turns the field's character model into one that plays battle clips. MakeCharaObject stores the
 * skills and usable items, loads the clip templates and then has the base class build the body;
 * SetBattleAnim adds the clips from those templates to the body's clip player, so they must be
 * loaded by then. InitAnim and SetAnime start the holding clip that fits the weapon.
 */
#include "game/battle/presentation/game_chara_ba_base.h"

#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/battle/presentation/game_ba_anime_event.h"
#include "game/core/util/chara_define.h"
#include "game/field/player/face_motion_data.h"
#include "game/field/player/spring_bone.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"

COMPONENT(BA_AnimeSet, Component, FIELDS(m_animArray_Weapon))
COMPONENT(Game_Chara_BA_Base, Game_Chara_Base)

namespace {

constexpr int kRecoveryCategory = 12;
constexpr int kBombCategory = 13;
constexpr int kSupportCategory = 14;
constexpr int kUnarmed = 10;

}  // namespace

// --- Animation sets

void BA_AnimeSet::OnDestroy() {
    // Cleared only by the instance that is registered, so a newer set stays reachable when an
    // older one is destroyed.
    if (m_inst.Get() == this) m_inst = nullptr;
}

// A weapon kind without an entry adds nothing.
void BA_AnimeSet::AddClips(Handle<ClipPlayer> targetAnim, int weaponKind) const {
    if (const Base_Anime_Dictionary* entry = FirstAnimeEntry(m_animArray_Weapon, weaponKind))
        AddAnimeClips(targetAnim, entry->GetValue(weaponKind));
}

void BA_AnimeSet::SetAnimeSet(Handle<ClipPlayer> targetAnim, EWeaponKind weaponKind) const {
    if (!targetAnim) return;
    AddClips(targetAnim, 0);
    AddClips(targetAnim, static_cast<int>(weaponKind));
}

// Only the weapon kind is read from the data; whose clips are added depends on the template that
// this component belongs to.
void BA_AnimeSet::SetCharaAnimeSet(Handle<ClipPlayer> targetAnim, const MakeCharaData& chara) const {
    SetAnimeSet(targetAnim, chara.weaponKind);
}

// --- The model

std::string Game_Chara_BA_Base::GetBattleAnimPath(int charaID) {
    return CharaDefine::GetBattleAnimPath(charaID);
}

// Each template is kept once found, so a later call with another character keeps the first
// character's set. Id 0 is skipped for the second one because its path is that of the common set.
void Game_Chara_BA_Base::AnimLoad(int charaID) {
    if (!m_animeSetObj) m_animeSetObj = Resources::LoadTemplate(GetBattleAnimPath(0));
    if (!m_animeSetCharaObj && charaID != 0) m_animeSetCharaObj = Resources::LoadTemplate(GetBattleAnimPath(charaID));
}

void Game_Chara_BA_Base::MakeCharaObject(Ref<MakeCharaData> mk, bool springFlag, bool ignoreOptionParts,
                                         List<Ref<ActiveSkill>> skillList,
                                         const OrderedMap<int64_t, Ref<MultiPlay_InventoryInfo>>& itemList) {
    m_activeSkillList = std::move(skillList);
    m_itemList.Clear();
    for (const auto& [id, item] : itemList) {
        // The list holds each DF() once, however many inventory entries share it: two entries with
        // the same one give a single item.
        if (!item || m_itemList.Contains(item->DF())) continue;
        const Ref<MasterItem> row = MasterData::Item ? MasterData::Item->Find(item->DF()) : nullptr;
        // An item without a master row counts as category 0 and is left out.
        const int category = row ? static_cast<int>(row->CATEG) : 0;
        if (category == kRecoveryCategory || category == kBombCategory || category == kSupportCategory)
            m_itemList.Add(item->DF());
    }
    // Reads the id before mk is moved into the base call below.
    if (mk) AnimLoad(mk->charaId);
    Game_Chara_Base::MakeCharaObject(std::move(mk), springFlag, ignoreOptionParts, eAnimator::EnumMax);
}

void Game_Chara_BA_Base::SetAnimSystem(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) {
    SetBattleAnim(data, bodyObj);
}

void Game_Chara_BA_Base::SetBattleAnim(const Ref<MakeCharaData>& data, Handle<SceneObject> bodyObj) {
    SetAnimSystem_Legacy(data, bodyObj);
    // Reuses a component that is already there, so setting up the same body again adds no second
    // one. bodyObj must hold an object, as it is used without a test.
    bodyObj->GetOrAdd<Game_BA_AnimeEvent>();
    if (!m_targetLegacyAnim || !data) return;
    if (m_animeSetObj)
        if (const Handle<BA_AnimeSet> set = m_animeSetObj->Get<BA_AnimeSet>())
            set->SetAnimeSet(m_targetLegacyAnim, data->weaponKind);
    if (m_animeSetCharaObj)
        if (const Handle<BA_AnimeSet> set = m_animeSetCharaObj->Get<BA_AnimeSet>())
            set->SetCharaAnimeSet(m_targetLegacyAnim, *data);
}

// Without character data the kind is 0, which SetAnime turns into 10, so "equipment10" is played.
void Game_Chara_BA_Base::InitAnim() {
    SetAnime(static_cast<int>(m_makeCharaData ? m_makeCharaData->weaponKind : EWeaponKind{}));
}

void Game_Chara_BA_Base::SetAnime(int id) {
    if (id == 0) id = kUnarmed;
    const std::string name = "equipment" + Format::Number(id, "D2");
    if (!m_targetLegacyAnim) return;
    m_targetLegacyAnim->Stop();
    // The holding clip is also the one the model takes up again when it is shown after being hidden.
    const Ref<ClipState> holding = m_targetLegacyAnim->State(name);
    // Set even when the state is missing, so that the clip of an earlier weapon is not taken up
    // again.
    m_targetLegacyAnim->clip = holding ? holding->clip : nullptr;
    if (!holding) return;
    m_targetLegacyAnim->Play(name);
    if (m_macho) m_targetLegacyAnim->Blend(kMachoClip, 1, 0);
}

// Closes the eyes and stops the spring bones while the member is down, and undoes both afterwards.
// A model without a face returns first, and its springs are left alone.
void Game_Chara_BA_Base::SetFace_Down(bool downFlag) {
    if (!ExistFace()) return;
    if (downFlag)
        Game_Chara_Base::SetFace("close1", 100);
    else
        Game_Chara_Base::SetFace("", 0);
    if (m_springManager) m_springManager->SetEnabled(!downFlag);
}

// The cast carries the number over, so eWEAPON and eSHIELD must keep the values that the base
// class's enum gives those parts.
Handle<SceneObject> Game_Chara_BA_Base::GetPartsObject(eModelKind kind) const {
    return Game_Chara_Base::GetPartsObject(static_cast<Game_Chara_Base::eModelKind>(kind));
}

void Game_Chara_BA_Base::SetFace(int eye, int mouth, int frame, bool loop) {
    Game_Chara_Base::SetFace(static_cast<CharaMotion::eExpKind_Eye>(eye),
                             static_cast<CharaMotion::eExpKind_Mouth>(mouth), frame, loop);
}

// Declaring SetFace in this class hides the base class's overloads of that name, so the named form
// is passed on explicitly.
void Game_Chara_BA_Base::SetFace(const std::string& name, int frame) {
    Game_Chara_Base::SetFace(name, frame);
}
