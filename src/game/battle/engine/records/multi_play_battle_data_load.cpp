// Whether a battle may go on: every participant's models and voices, and the direction bundles its turns may play.
#include <fmt/ranges.h>

#include <string>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/scene_object.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_loader.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/version_data.h"
#include "game/audiofx/sound_manager.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/field/game_field_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/tutorial/tutorial_manager.h"

bool MultiPlay_BattleData::IsLoaded() {
    if (CharaList.empty()) return false;
    for (const auto& [id, chara] : CharaList) {
        if (!chara) continue;
        const Ref<MultiPlay_CharaData> player = chara->CharaData();
        if (!player || player->IsLeaving()) {
            SetLoaded(chara->CharaID(), true);
        } else if (chara->IsBurst()) {
            SetIsEscapeOrJoin(true);
        } else if (!GetLoaded(chara->CharaID())) {
            return false;
        }
    }
    return true;
}

// A flag dropped here that the others would not take from this client would stay dropped here alone: its player said
// long ago that it has loaded and says nothing more, and this client's battle would wait for it until it gives up.
void MultiPlay_BattleData::ClearLoaded() {
    const bool everyone = RoomClient::IsMasterClient() || IsOwner();
    const int self = PhotonView_MultiPlay::PlayerID();
    for (const auto& [id, chara] : CharaList)
        if (everyone || chara->CharaID() == self) SetLoaded(chara->CharaID(), false);
}

void MultiPlay_BattleData::UpdateLoad() {
    const int self = PhotonView_MultiPlay::PlayerID();
    if (RoomClient::IsMasterClient() && MasterClientID() != self) {
        Log::Info("マスクラID変更");
        SetMasterClientID(self);
        for (const auto& [id, chara] : CharaList) SetLoaded(chara->CharaID(), false);
    }
    if (IsLoaded() || MemberList.empty()) {
        m_loadWaitTime = 0;
        return;
    }
    // A model or voice that never loads must not hold every player's battle: past the limit it is done without.
    m_loadWaitTime += Time::Delta();
    const bool givenUp = m_loadWaitTime > kLongestLoadWait;
    const bool modelsMatter = Tutorial::IsDone(eTutorial::Main12_QuestClear) && !givenUp;
    // What is still missing when the wait is given up, for the log: a model, a participant's side, the voices.
    std::vector<std::string> missing;
    if (givenUp)
        for (const auto& [id, chara] : CharaList)
            if (const Ref<MultiPlay_CharaData> player = chara ? chara->CharaData() : nullptr;
                player && !player->IsLeaving() && !chara->IsBurst() && !GetLoaded(chara->CharaID()))
                missing.push_back(fmt::format("the side of player {}", chara->CharaID()));
    auto charas = List<int>::Empty();
    auto enemies = List<int>::Empty();
    for (const auto& [key, member] : MemberList) {
        if (member->IsChara()) {
            const Ref<MultiPlay_BattleCharaData> chara = GetBattleCharaDataFromID(member->ID());
            if (!chara || chara->IsBurst()) continue;
        }
        if (!member->BattleObject) {
            const bool ready = !modelsMatter || (member->IsEnemy() && member->HP() <= 0);
            if (!ready) return;
            if (givenUp && !(member->IsEnemy() && member->HP() <= 0))
                missing.push_back(fmt::format("the model of member {}", member->ID()));
        } else if (!member->IsInit && !givenUp) {
            return;
        } else if (!member->IsInit) {
            missing.push_back(fmt::format("the motions of member {}", member->ID()));
        }
        if (const auto chara = member->CharaMemberData()) charas.Add(chara->CharaID());
        if (const auto enemy = member->EnemyMemberData()) enemies.Add(enemy->EnemyKind());
    }
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) {
        sound->LoadBattleVoice(charas, enemies);
        if (sound->IsLoadingVoice() && !givenUp) return;
        if (sound->IsLoadingVoice()) missing.push_back("the voices");
    }
    if (givenUp)
        Log::Problem(fmt::format(
            "The battle goes on without models or voices that did not load: {}",
            missing.empty() ? std::string("nothing is missing here") : fmt::format("{}", fmt::join(missing, ", "))));
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    for (const auto& [id, chara] : CharaList)
        if (own && chara->CharaData() == own) {
            SetLoaded(chara->CharaID(), true);
            return;
        }
}

void MultiPlay_BattleData::RecordPlaces(const MultiPlay_BattleData* battle, std::vector<intptr_t>& places) {
    places.clear();
    const auto add = [&](const auto& list) {
        places.push_back(static_cast<intptr_t>(list.Count()));
        for (const auto& [key, record] : list) {
            places.push_back(static_cast<intptr_t>(key));
            places.push_back(reinterpret_cast<intptr_t>(record.Get()));
        }
    };
    if (battle) add(battle->MemberList);
    add(SyncData_MultiPlay::m_charaList);
    for (const auto& [id, player] : SyncData_MultiPlay::m_charaList)
        if (player) add(player->MemberList);
    add(SyncData_MultiPlay::m_battleList);
    for (const auto& [id, other] : SyncData_MultiPlay::m_battleList)
        if (other) add(other->EnemyMemberList);
}

// The skill gauges change the records nearly every frame, but as floats; the answer depends only on the records'
// other values, so a frame in which none of those, no list and no bundle changed gives the answer of the last one.
List<std::string> MultiPlay_BattleData::MissingCinemaPaths(bool forStage) const {
    CinemaPathsSource& last = m_cinemaPaths[forStage];
    const int64_t records = PhotonView_SyncData::Changes();
    const int64_t bundles = AssetBundleManager::Changes();
    RecordPlaces(this, m_cinemaPathPlaces);
    if (records == last.records && bundles == last.bundles && MasterData::Skill.Get() == last.skills.get() &&
        MasterData::Enemy.Get() == last.enemies.get() && m_cinemaPathPlaces == last.places)
        return last.missing;
    last.records = records;
    last.bundles = bundles;
    // Held, so that no other table takes the same address.
    last.skills = MasterData::Skill.Shared();
    last.enemies = MasterData::Enemy.Shared();
    last.places.swap(m_cinemaPathPlaces);
    last.missing = WorkOutMissingCinemaPaths(forStage);
    return last.missing;
}

List<std::string> MultiPlay_BattleData::WorkOutMissingCinemaPaths(bool forStage) const {
    auto paths = List<std::string>::Empty();
    // A bundle that the version lists do not name can never load; waiting for it would hold the battle for ever.
    auto need = [&](std::string path) {
        if (!paths.Contains(path) && !AssetBundleManager::IsLoad(path) && AssetBundleManager::GetVersionInfo(path))
            paths.Add(std::move(path));
    };
    for (const Ref<VersionData>& data : AssetBundleManager::GetList(EAssetDownloadTiming::eBATTLE)) need(data->path);
    auto skillPath = [](int id) { return "Direction/Skill/SkillCinema_" + Format::Number(id, "D4"); };
    auto itemPath = [](int df) { return "Direction/Item/ItemCinema_" + Format::Number(df, "D8"); };
    for (const auto& [key, member] : MemberList) {
        for (const Ref<ActiveSkill>& skill : member->ActiveSkillList()) {
            need(skillPath(skill->id));
            if (skill->effect == EBattleEffectKind::eSKILL_RESERVE) need(skillPath(Math::ToInt(skill->effectValue)));
        }
        if (forStage)
            for (const Ref<ActiveSkill>& skill : member->PassiveSkillList())
                if (skill->effect == EBattleEffectKind::eSTART_SKILL) need(skillPath(Math::ToInt(skill->effectValue)));
        if (member->IsChara() && member->IsLeader()) {
            for (int df : GetItemDF(member->ID())) need(itemPath(df));
            if (forStage)
                for (int df : GetManualItemDF(member->ID())) need(itemPath(df));
        }
        if (const auto chara = member->IsChara() ? member->CharaMemberData() : nullptr) {
            const std::string own = "Direction/Others/Victory_" + Format::Number(chara->CharaID(), "D4");
            need(AssetBundleManager::GetVersionInfo(own) ? own : std::string("Direction/Others/Victory_0001"));
        }
        if (forStage && member->IsEnemy())
            if (const auto enemy = member->EnemyMemberData(); enemy && MasterData::Enemy)
                if (const Ref<EnemyInfo> info = MasterData::Enemy->Find(enemy->DF())) {
                    if (!info->sBossStartFile.empty()) need("Direction/Others/" + info->sBossStartFile);
                    if (!info->sBossEndFile.empty()) need("Direction/Others/" + info->sBossEndFile);
                }
    }
    return paths;
}

// A bundle that fails is left to the next round: the loader ignores it, and the next call finds it missing again.
bool MultiPlay_BattleData::IsCinemaLoaded() {
    if (m_abLoader) {
        if (m_abLoader->IsEnd()) {
            m_abLoader->Kill();
            m_abLoader = nullptr;
        }
        return false;
    }
    const List<std::string> missing = MissingCinemaPaths(false);
    if (missing.empty()) return true;
    const Handle<Game_Field_Manager> field = Game_Field_Manager::GetInst();
    if (!field) return false;
    m_abLoader = field->Object()->Add<AssetLoader>();
    m_abLoader->Add(missing);
    m_abLoader->Load(nullptr, AssetLoader::eFailedProc::Ignore);
    return false;
}
