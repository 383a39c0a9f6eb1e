/*
 * Sends the forge and respire requests and books their results in the held inventory. Both kinds
 * of enhancement end in ApplyEnhancement, which takes the fed items and the target from the
 * request and the new values from the reply.
 */
#include "game/net/api/enhancement_api.h"

#include "game/net/api/network_manager.h"

namespace {

// The feeds leave the inventory even when the target is not held or the reply has no GET, in which
// case nothing else changes. Otherwise only QTY and TRT are copied into the record found; its
// other fields keep their values.
void ApplyEnhancement(int64_t targetID, const List<Ref<IdRecord>>& feeds, const Ref<RespireResult>& result) {
    APISupport::RemoveItems(feeds);
    const Ref<InventoryInfo> target = APISupport::Inventory()->Find(targetID, true);
    if (!target || !result || !result->GET) return;
    target->QTY = result->GET->QTY;
    target->TRT = result->GET->TRT;
}

}  // namespace

void NetworkManager::ForgeSummary(Response callback) {
    Regist(FieldOrHome<APIExploreFieldForgeSummary, APIHomeForgeSummary>(callback));
}

void NetworkManager::ForgeInfo(int64_t target, MsgPackResponse<ForgeInfoResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldForgeInfo, APIHomeForgeInfo>(callback, {target}));
}

void NetworkManager::ForgeEnforce(int64_t target, const List<int64_t>& feeds,
                                  MsgPackResponse<ForgeResultResponse> callback) {
    // TAR and EXP are kept in the request, where PostProcess reads them once more.
    Regist(FieldOrHome<APIExploreFieldForgeEnforce, APIHomeForgeEnforce>(
        callback, {.TAR = target, .EXP = IdRecord::ListOf(feeds)}));
}

void APIForgeEnforce::PostProcess() {
    ApplyEnhancement(m_sRequest.TAR, m_sRequest.EXP, m_sResponse->API);
}

void NetworkManager::RespireSummary(Response callback) {
    Regist(FieldOrHome<APIExploreFieldRespireSummary, APIHomeRespireSummary>(callback));
}

void NetworkManager::RespireInfo(int64_t target, MsgPackResponse<RespireInfoResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldRespireInfo, APIHomeRespireInfo>(callback, {target}));
}

void NetworkManager::RespireFusion(int64_t target, const List<int64_t>& feeds,
                                   MsgPackResponse<RespireResultResponse> callback) {
    Regist(
        FieldOrHome<APIExploreFieldRespireFusion, APIHomeRespireFusion>(callback, {target, IdRecord::ListOf(feeds)}));
}

// The same steps as for forging, with BASE as the target and MAT as the feeds.
void APIRespireFusion::PostProcess() {
    ApplyEnhancement(m_sRequest.BASE, m_sRequest.MAT, m_sResponse->API);
}
