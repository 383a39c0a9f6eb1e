/*
 * Sends the requests that start, join and end a battle, and checks or books their outcome. Most
 * senders hand DungeonOrField a dungeon class and a field class that share one base, so the checks
 * and the bookkeeping are written once on that base. A start or join reply is validated in
 * Analysis, while an ending takes the used items out of the inventory in PostProcess, reading them
 * from the request it sent.
 */
#include "game/net/api/battle_api.h"

#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"

namespace {

// The members are built from each entry's equipment and level state.
bool IsWhole(const List<Ref<BattlePlayerInfo>>& party) {
    // An empty party passes, since only a blank entry or one lacking EQU or STT counts against it.
    return !party.Exists([](const Ref<BattlePlayerInfo>& entry) { return !entry || !entry->EQU || !entry->STT; });
}

}  // namespace

// The enemies take their stats from the master table at their level, so an entry without SPEC can be fought; a blank
// entry cannot.
void APIBattleStart::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    // An error reply need not carry a battle, so it keeps its own error instead of being reported
    // as undecodable.
    if (GetCommonData()->ERR != 0) return;
    const Ref<BattleStart>& start = m_sResponse->API;
    if (!start || !IsWhole(start->PT) || start->ENM.Exists([](const Ref<BattleEnemyInfo>& entry) { return !entry; }))
        RegistUndecodable();
}

void APIBattleJoin::Analysis(std::string_view msgpack) {
    APIBase::Analysis(msgpack);
    if (GetCommonData()->ERR != 0) return;
    if (!m_sResponse->API || !IsWhole(m_sResponse->API->PT)) RegistUndecodable();
}

void NetworkManager::BattleStart(int battleID, MsgPackResponse<BattleStartResponse> callback) {
    Regist(DungeonOrField<APIExploreDungeonBattleStart, APIExploreFieldBattleStart>(callback, {battleID}));
}

void NetworkManager::BattleJoin(int64_t user, MsgPackResponse<BattleJoinResponse> callback) {
    Regist(DungeonOrField<APIExploreDungeonBattleJoin, APIExploreFieldBattleJoin>(callback, {user}));
}

void NetworkManager::BattleFinish(int battleID, const List<int64_t>& useItem, const List<int>& killEnemy,
                                  int skillCount, int skillChainCount, const List<Ref<BattleUseSkill>>& useSkillList,
                                  const List<int>& score, MsgPackResponse<BattleFinishResponse> callback) {
    using Request = APIBattleFinish::Request;
    // A null score list leaves SCR null. Otherwise it must hold at least two values: {3, 1200}
    // becomes FACTOR 3 and SCORE 1200.
    const Request request{
        .BT = battleID,
        .KD = killEnemy.Map([](int no) { return MakeRef(Request::KillEnemy{no}); }),
        .US = IdRecord::ListOf(useItem),
        .SKL_ACT_CNT = skillCount,
        .SKL_L_CNT = skillChainCount,
        .USSKL = useSkillList,
        .SCR = score.IsNull() ? nullptr : MakeRef(Request::Score{score[0], score[1]}),
    };
    Regist(DungeonOrField<APIExploreDungeonBattleFinish, APIExploreFieldBattleFinish>(callback, request), false, false);
}

void APIBattleFinish::PostProcess() {
    APISupport::RemoveItems(m_sRequest.US);
}

void NetworkManager::BattleEscape(int battleID, const List<int64_t>& useItem, Response callback) {
    Regist(DungeonOrField<APIExploreDungeonBattleEscape, APIExploreFieldBattleEscape>(
        callback, {battleID, IdRecord::ListOf(useItem)}));
}

void NetworkManager::BattleAnnihilated(int battleID, const List<int64_t>& useItem, Response callback) {
    Regist(DungeonOrField<APIExploreDungeonBattleAnnihilated, APIExploreFieldBattleAnnihilated>(
        callback, {battleID, IdRecord::ListOf(useItem)}));
}

// Escape and annihilation both inherit this, so items used in a battle that was not won are still
// spent.
void APIBattleAbandon::PostProcess() {
    APISupport::RemoveItems(m_sRequest.US);
}

void NetworkManager::BattleRevive(int wealthKind, Response callback) {
    Regist(DungeonOrField<APIExploreDungeonBattleRevive, APIExploreFieldBattleRevive>(callback, {wealthKind}));
}
