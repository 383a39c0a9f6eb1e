/*
 * Writes the local party into the room's records with fixed strengths, starts a battle from them
 * and waits for the stage to open. The field scene must be up first, through EnterField or a
 * script of the caller's own, because Encounter needs the room object found there. Encounter calls
 * LocalRecord itself and later writes to the same member records again, so the strengths passed in
 * outlast the start reply. BackInTheField closes the round once the battle has ended.
 */
#include "play/battle_road.h"

#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/schema/make_chara_data.h"
#include "game/party/party_chara_data.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/player.h"

namespace BattleRoad {

Ref<MultiPlay_CharaData> LocalRecord(Strength strength) {
    // The ID has to be settled before a new record is made, since the record takes it and is then
    // filed in the shared list under it.
    if (SyncData_MultiPlay::m_playerID <= 0) SyncData_MultiPlay::m_playerID = RoomClient::LocalActorNumber();
    Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    if (!own) {
        // Made only when the player has no record yet; an existing one is kept and its members are
        // replaced below.
        own = MakeRef<MultiPlay_CharaData>();
        own->SetID(SyncData_MultiPlay::m_playerID);
        SyncData_MultiPlay::m_charaList[own->ID()] = own;
    }
    own->SetName("プレイヤー");
    const List<Ref<PartyCharaData>>& party = GameStateManager::GetPartyCharaDataList();
    for (int i = 0; i < party.Count(); ++i) {
        const Ref<MakeCharaData> look = party[i]->makeCharaData;
        const auto member = MakeRef<MultiPlay_CharaMemberData>();
        member->SetIndex(i);
        member->SetDF(party[i]->DF());
        member->SetName(party[i]->Name());
        member->SetLevel(5);
        // A party character without appearance data still becomes a member; its looks and weapon
        // are simply not set.
        if (look) {
            member->SetCharaID(look->charaId);
            member->SetRaceKind(static_cast<int>(look->raceKind));
            member->SetBodyID(look->bodyId);
            member->SetHairID(look->hairId);
            member->SetHeadID(look->headId);
            member->SetEyeID(look->eyeId);
            member->SetWeaponID(look->weaponId);
            member->SetWeaponKind(static_cast<int>(look->weaponKind));
        }
        member->SetHPMax(strength.hp);
        member->SetHP(strength.hp);
        member->SetAtk(strength.atk);
        member->SetAtkOrigin(strength.atk);
        member->SetDef(strength.def);
        member->SetMagicDef(strength.def);
        member->SetDex(120);
        member->SetSkillAddition(10);
        // Each member is one faster than the one before, 60, 61, 62 and so on, so no two party
        // members share a speed.
        member->SetActionSpeed(60 + i);
        member->SetActiveSkillID(0, 1001);
        member->SetActiveSkillID(1, 1003);
        own->MemberList[i] = member;
        // The first member stands as leader, by its character ID when it has appearance data and
        // otherwise by its DF.
        if (i == 0) own->SetLeaderDF(look ? look->charaId : party[i]->DF());
    }
    return own;
}

Ref<MultiPlay_BattleData> Encounter(Player& player, Strength strength, int enemies) {
    const Ref<MultiPlay_CharaData> own = LocalRecord(strength);
    const Handle<PhotonView_MultiPlay> room = SceneObject::FindFirst<PhotonView_MultiPlay>();
    if (!room) throw PlayError("the field has no room");
    PhotonView_MultiPlay::Send_BattleEncountLocal(own, 4001, 1, false, true);
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleDataFromChara(own);
    room->StartRoutine(PhotonView_MultiPlay::Event_BattleEncount(battle));
    // The start reply gives the members their stats from the master tables; the plain strengths come back before
    // the first turn, so that the battle plays as this test means it to.
    player.WaitUntil([&] { return battle->MemberList.Count() > 0; }, "the start reply");
    // Beyond the values LocalRecord set, this zeroes magic attack, evasion, critical and the six
    // elements, and turns automatic item use off. The speeds follow the same 60 plus index.
    for (const auto& [index, member] : own->MemberList) {
        member->SetHPMax(strength.hp);
        member->SetHP(strength.hp);
        member->SetAtk(strength.atk);
        member->SetAtkOrigin(strength.atk);
        member->SetMagicAtk(0);
        member->SetMagicAtkOrigin(0);
        member->SetDef(strength.def);
        member->SetMagicDef(strength.def);
        member->SetDex(120);
        member->SetEva(0);
        member->SetCritical(0);
        member->SetSkillAddition(10);
        member->SetActionSpeed(60 + index);
        member->SetItemAuto(false);
        for (int element = 1; element <= 6; ++element) member->SetElement(element, 0);
    }
    // More of the drawn enemies, up to the count asked for, before the stage is built.
    const auto drawn = battle->EnemyMemberList.Values();
    // `enemies` is a total, not a number to add, so the default of 0 adds none. New indices start
    // after the drawn ones, and the remainder picks the enemy to copy: with 2 drawn and 3 wanted,
    // index 3 copies drawn[1] and the loop ends. The check for an empty list also keeps the
    // remainder from dividing by zero.
    for (int index = drawn.Count() + 1; !drawn.empty() && battle->EnemyMemberList.Count() < enemies; ++index) {
        const auto& source = drawn[index % drawn.Count()];
        battle->EnemyMemberList[index] = MakeRef<MultiPlay_EnemyMemberData>(source->DF(), index, source->Level());
        // The battle member carries the same index as the enemy record just stored, which ties the
        // two together.
        battle->AddMember(MakeRef<MultiPlay_BattleMemberData>(1, own->ID(), index));
    }
    player.WaitUntil(
        [&] {
            // The stage may not exist yet while this is polled, so the instance is tested before
            // its step is read. A step past Battle_Init also passes, in case the wait looks late.
            return static_cast<bool>(Game_BattleArea_MultiPlay::GetInst()) &&
                   Game_BattleArea_MultiPlay::GetInst()->m_mainStep >= Game_BattleArea_Base::eMainStep::Battle_Init;
        },
        "the battle's opening");
    return battle;
}

void EnterField(Player& player) {
    player.Do(R"(preference MapMulti 0
                 include steps/first_login.steps
                 tap "フィールドへ"
                 scene Field
                 seconds 4)");
    // Set only after the script has reached the field, so the login steps above still run with the
    // flags as a new player has them.
    TutorialManager::Instance()->SetAllFlag(true);
}

void BackInTheField(Player& player) {
    // A battle that is about to start counts as well as one under way, so this does not return
    // between the two. The wait is given a limit of 60.
    player.WaitUntil([] { return Game_Manager::GetInst() && !Game_Manager::GetInst()->IsBattleNowOrWill(); },
                     "the way back to the field", 60);
}

}  // namespace BattleRoad
