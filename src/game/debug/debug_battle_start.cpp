/*
 * Fills party members, enemies and battle items with starting values looked up in the master
 * tables, and answers two questions about the canned battle from the scene's single set-up. Each
 * lookup copes with a table that is not loaded or a row that is not found: the record keeps the id
 * but gets no name. The two static queries first check that a set-up exists and that the tutorial
 * step is done.
 */
#include "game/debug/debug_battle_start.h"

#include "engine/scene/component_type.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/net/schema/chara.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Debug_BattleStart, Component,
          FIELDS(charaList, enemyList, manualList, autoList, itemList, BeforeDebugBattleMakeCharaData,
                 BeforePartyMemberCount, m_bFlagAry, m_eEnemyKind, m_dummyBattleFlag_1, m_dummyBattleFlag_2,
                 m_dummyBattleFlag_3, itemDFList, itemDFMap))

namespace {

constexpr int kDefaultQuality = 30;
constexpr int kDefaultItemCount = 10;
constexpr int kDefaultGear = 1;

Ref<MasterChara> CharaRow(int id) {
    return MasterData::Chara ? MasterData::Chara->Load(id) : nullptr;
}

}  // namespace

// The list holds references to the slots themselves, which is how the constructor can set QTY on
// all seven through it.
List<Ref<InventoryInfo>> Debug_CharaMember::Debug_Chara_EquipData::GetAll() const {
    return {HEAD, BODY, WEAPON, SHIELD, ACC1, ACC2, ACC3};
}

Debug_CharaMember::Debug_CharaMember(int _id) {
    // Comes first because the head and the body below take their id from ID.
    SetId(_id);
    // Without a row the member keeps an empty name and icon rather than failing: the editor may name any id.
    const Ref<MasterChara> row = CharaRow(ID);
    name = row ? std::string(row->NAME) : std::string();
    SetLevel(1);
    SetHead(ID);
    SetWeapon(kDefaultGear);
    SetShield(kDefaultGear);
    SetBody(ID);
    SetAcc1(kDefaultGear);
    SetAcc2(kDefaultGear);
    SetAcc3(kDefaultGear);
    for (const Ref<InventoryInfo>& slot : EQU->GetAll()) slot->QTY = kDefaultQuality;
    if (row) Info->ICON = row->ICON;
    Info->IA = 1;
}

void Debug_CharaMember::SetId(int value) {
    const Ref<MasterChara> row = CharaRow(value);
    name = row ? std::string(row->NAME) : std::string();
    ID = value;
}

Debug_EnemyMember::Debug_EnemyMember(int _id) {
    Info->DF = _id;
    Info->LV = 1;
    if (const Ref<EnemyInfo> row = MasterData::Enemy ? MasterData::Enemy->Find(_id) : nullptr) {
        // A row may come without parameters, and empty skill entries are passed over, so skillList
        // can be shorter than SKILL.
        if (row->sParam)
            for (const auto& skill : row->sParam->SKILL)
                if (skill) skillList.Add(skill->DF);
        name = row->strName;
        anothername = row->strAnotherName;
    }
    Info->DR = 0;
}

void Debug_Item::Init(int _id) {
    // Reaches the subclass's SetId because Init runs in the subclass's constructor body. Called
    // from Debug_Item's own constructor it would stop at the base version and leave Info->DF
    // unset.
    SetId(_id);
    num = kDefaultItemCount;
    qty = kDefaultQuality;
    trt = 0;
}

void Debug_Item::SetId(int value) {
    const Ref<MasterItem> row = MasterData::Item ? MasterData::Item->Load(value) : nullptr;
    // An unknown id or the present one leaves name and text as they are.
    if (!row || value == id()) return;
    name = row->NAME;
    text = std::to_string(value);
}

void Debug_ManualItem::SetId(int value) {
    // The base goes first because it compares the value with id(), which reads Info->DF. Were DF
    // written earlier, each id would look unchanged and the name would never follow.
    Debug_Item::SetId(value);
    Info->DF = value;
}

void Debug_AutoItem::SetId(int value) {
    Debug_Item::SetId(value);
    Info->DF = value;
}

bool Debug_BattleStart::TakeDummyBattle() {
    // IsExist must be tested first, as s_sInstance is dereferenced at the end of the condition.
    if (!IsExist() || !Tutorial::IsDone(eTutorial::Main12_QuestClear) || !s_sInstance->m_dummyBattleFlag_2)
        return false;
    s_sInstance->m_dummyBattleFlag_2 = false;
    return true;
}

bool Debug_BattleStart::IsDummyResult() {
    // Unlike TakeDummyBattle this only looks, so repeated calls agree.
    return IsExist() && Tutorial::IsDone(eTutorial::Main12_QuestClear) && s_sInstance->m_dummyBattleFlag_3;
}
