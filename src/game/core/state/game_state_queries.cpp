/*
 * Answers questions about the stored session: who is in the party, what they look like, which
 * areas are open and how quests stand. Quest queries join the server's status records with the
 * rows of the master table, and a quest without a row fails those tests that need one. The static
 * party queries go through sInstance. The flags at the end are sets of small numbers, loaded from
 * the device on first use and written back after each change.
 */
#include <algorithm>
#include <array>

#include "engine/base/format.h"
#include "engine/base/strings.h"
#include "engine/device/preferences.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_quest.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/response.h"
#include "game/party/party_chara_data.h"

namespace {

// By EFlag.
constexpr std::array sFlagKey{"ViArea"};
// The player's own character has this id in a party that has none with the usual one.
constexpr int kSecondPlayerDF = 2;

EQuestSTT StatusOf(const Ref<QuestDetail>& quest) {
    return static_cast<EQuestSTT>(quest->STT);
}

// Null when the table isn't loaded or lacks the quest, so callers check it before reading a field.
Ref<MasterQuestInfo> RowOf(const Ref<QuestDetail>& quest) {
    return FindRow(MasterData::Quest, quest->DF);
}

bool IsAdventEnemy(const Ref<MasterQuestInfo::Target>& target) {
    const Ref<EnemyInfo> enemy = FindRow(MasterData::Enemy, target->DF);
    return enemy && enemy->IsAdventBattle();
}

}  // namespace

List<Ref<PartyCharaData>>& GameStateManager::GetPartyCharaDataList() {
    // Unlike the model queries below, this one needs the instance to exist already.
    return sInstance->partyCharaDataList_Player;
}

Ref<MakeCharaData> GameStateManager::GetPartyCharaMakeData(int df) {
    // The model queries may be called before the system root is built and then give null.
    if (!sInstance) return nullptr;
    const Ref<PartyCharaData> holder =
        GetPartyCharaDataList().Find([df](const Ref<PartyCharaData>& each) { return each->DF() == df; });
    // Hands out the model that the battle list itself holds, so a change to it is seen by everyone
    // who uses that member.
    return holder ? holder->makeCharaData : nullptr;
}

Ref<MakeCharaData> GameStateManager::GetMemberCharaMakeData(int df) {
    const Ref<PartyMember> member = sInstance && sInstance->sParty ? sInstance->sParty->GetMember(df) : nullptr;
    // Converts anew on every call, from the stored member and the current inventory, so the result
    // can be altered freely.
    return member ? GameUtil::ConvertFromCharaDetail(member, sInstance->Inventory()->All()) : nullptr;
}

Ref<MakeCharaData> GameStateManager::GetPlayerCharaMakeData() {
    const Ref<MakeCharaData> model = GetMemberCharaMakeData(GameUtil::kPlayerDF);
    return model ? model : GetMemberCharaMakeData(kSecondPlayerDF);
}

Ref<PartyCharaData> GameStateManager::GetLeader() const {
    // iLeaderID is used as a position in the battle list, not as a character id.
    const Ref<PartyCharaData> usual = partyCharaDataList_Player.At(iLeaderID);
    const Ref<MultiPlay_CharaData> synced =
        PhotonView_MultiPlay::IsEnabled() ? PhotonView_MultiPlay::CurrentCharaData() : nullptr;
    // Without synced data, as in solo play, the local leader stands.
    if (!synced) return usual;
    // The synced leader is named by character id, but the result is our own holder at the same
    // position. If the leader is found at index 2, the third holder is returned, or the usual
    // leader when our list has no such place.
    for (const auto& [index, member] : synced->MemberList)
        if (member->CharaID() == synced->LeaderDF()) return partyCharaDataList_Player.At(index, usual);
    return usual;
}

void GameStateManager::ApplyEquipID(const Ref<MakeCharaData>& chara, const Ref<InventoryList>& inventoryList) {
    const auto idIn = [&](EEquipPart part) { return chara->equipList.At(static_cast<int>(part)); };
    const auto rowIn = [&](EEquipPart part) {
        // Ids of 0 or less mean an empty slot and aren't looked up. An item missing from the
        // inventory or the table also gives null, and the model part then stays as it was.
        const Ref<InventoryInfo> item = idIn(part) > 0 ? inventoryList->Find(idIn(part), false) : nullptr;
        return item ? FindRow(MasterData::Item, item->DF) : nullptr;
    };

    if (const Ref<MasterItem> weapon = rowIn(EEquipPart::eWEAPON)) {
        chara->weaponId = weapon->MDL;
        chara->weaponKind = weapon->WPN_KIND;
    }
    if (const Ref<MasterItem> body = rowIn(EEquipPart::eARMOR)) chara->bodyId = body->MDL;
    if (const Ref<MasterItem> shield = rowIn(EEquipPart::eSHILED)) chara->shieldId = shield->MDL;
    if (const Ref<MasterItem> helm = rowIn(EEquipPart::eHELM)) chara->helmId = helm->MDL;
    // An empty shield or helm slot must clear the model, as those can be taken off. Id 0 sets
    // shieldId to 0, while an id that can't be resolved leaves the old shield. Weapon and body are
    // never cleared here.
    if (idIn(EEquipPart::eSHILED) <= 0) chara->shieldId = 0;
    if (idIn(EEquipPart::eHELM) <= 0) chara->helmId = 0;
}

bool GameStateManager::IsUnlockArea(int areaId) const {
    return sUnlockAreaList.Exists([areaId](const Ref<UnlockAreaInfo>& area) { return area->IsUnlock(areaId); });
}

bool GameStateManager::IsUnlockArea(const List<int>& areaIdList) const {
    // True for an empty list, so content without area conditions counts as open.
    return std::ranges::all_of(areaIdList, [this](int areaId) { return IsUnlockArea(areaId); });
}

Ref<QuestDetail> GameStateManager::FindQuest(int df) const {
    return sQuestStatusList.Find([df](const Ref<QuestDetail>& quest) { return quest->DF == df; });
}

bool GameStateManager::IsQuestStatus(int questDf, EQuestSTT stt) const {
    // With a null list nothing is known, so even the question for Impossible gets false. Once
    // there is a list, a quest missing from it counts as Impossible.
    if (sQuestStatusList.IsNull()) return false;
    const Ref<QuestDetail> quest = FindQuest(questDf);
    return stt == (quest ? StatusOf(quest) : EQuestSTT::Impossible);
}

bool GameStateManager::IsQuestStatus(const List<int>& questDfList, EQuestSTT stt) const {
    // An empty list of quests gives true for every status.
    return std::ranges::all_of(questDfList, [&](int df) { return IsQuestStatus(df, stt); });
}

bool GameStateManager::IsQuestChapterStatus(int chapter, EQuestSTT stt) const {
    if (sQuestStatusList.IsNull()) return false;
    // Keeps the chapter's main quests that the server has reported; those it hasn't are not seen
    // by the tests below.
    const List<Ref<QuestDetail>> story = sQuestStatusList.FindAll([chapter](const Ref<QuestDetail>& quest) {
        const Ref<MasterQuestInfo> row = RowOf(quest);
        return row && row->CATEG == EQuestCategory::Main && row->CHAPTER == chapter;
    });
    // Reads the row without a check, which holds because the filter above kept only quests that
    // have one.
    const auto number = [](const Ref<QuestDetail>& quest) { return RowOf(quest)->QUEST_NO; };

    switch (stt) {
        case EQuestSTT::Orderable:
        case EQuestSTT::Ordering:
            // One quest on offer or under way is enough for the whole chapter.
            return story.Exists([stt](const Ref<QuestDetail>& quest) { return StatusOf(quest) == stt; });
        case EQuestSTT::Impossible:
            // The quest with the lowest number decides: while the chapter's first quest is not yet
            // on offer, the chapter is closed. A chapter with no reported quest counts as closed
            // too.
            return story.empty() || StatusOf(*std::ranges::min_element(story, {}, number)) < EQuestSTT::Orderable;
        case EQuestSTT::Acheive:
            // The quest with the highest number decides. If quests 1 and 2 are achieved and 3 is
            // under way, the answer is false. A chapter with no reported quest gives true here as
            // well as for Impossible, so the two answers don't exclude each other.
            return story.empty() || StatusOf(*std::ranges::max_element(story, {}, number)) == EQuestSTT::Acheive;
        default: return false;
    }
}

bool GameStateManager::IsOrderAdventQuest() const {
    return sQuestStatusList.Exists([](const Ref<QuestDetail>& quest) {
        const Ref<MasterQuestInfo> row = RowOf(quest);
        // The row is tested before its fields are read. One matching enemy among the targets is
        // enough.
        return StatusOf(quest) == EQuestSTT::Ordering && row && row->TYPE == EQuestType::Subjugation &&
               row->ENM.Exists(IsAdventEnemy);
    });
}

bool GameStateManager::IsExistEventQuest() const {
    return sQuestStatusList.Exists([](const Ref<QuestDetail>& quest) {
        const Ref<MasterQuestInfo> row = RowOf(quest);
        // The status plays no part: an event quest counts even when it is finished or not yet on
        // offer.
        return row && row->GROUP == EQuestGroup::Event;
    });
}

bool GameStateManager::GetFlag(EFlag kind, uint8_t value) {
    return AddElement(kind).Contains(value);
}

void GameStateManager::SetFlag(EFlag kind, uint8_t value) {
    // A value that is already set is neither added twice nor saved again.
    if (GetFlag(kind, value)) return;
    AddElement(kind).Add(value);
    SaveFlag(kind);
}

void GameStateManager::RemoveFlag(EFlag kind, uint8_t value) {
    // Saves only when Remove found the value.
    if (AddElement(kind).Remove(value)) SaveFlag(kind);
}

List<uint8_t>& GameStateManager::AddElement(EFlag kind) {
    // The presence of an entry marks the kind as loaded, even if its set is empty, so the device
    // is read once per kind.
    if (List<uint8_t>* loaded = sFlagDic.Find(kind)) return *loaded;
    List<uint8_t>& values = sFlagDic[kind];
    for (const std::string& piece : Strings::Split(Preferences::GetString(sFlagKey.at(static_cast<int>(kind))), ',')) {
        const std::optional<int> value = Parse::Int(piece);
        // Drops whatever isn't a number from 0 to 255, and repeats. A stored "3,7,300,x,3" loads
        // as 3 and 7.
        if (value && std::in_range<uint8_t>(*value) && !values.Contains(*value)) values.Add(*value);
    }
    return values;
}

void GameStateManager::SaveFlag(EFlag kind) {
    // Writes the whole set again, comma-separated as AddElement reads it: 3 and 7 become "3,7".
    const List<std::string> values = AddElement(kind).Map([](int value) { return Format::Number(value); });
    Preferences::SetString(sFlagKey.at(static_cast<int>(kind)), Strings::Join(values, ","));
}
