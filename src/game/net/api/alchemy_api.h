// The request classes of synthesis and of overwriting a trait.
#pragma once

#include "game/messages/id_record.h"
#include "game/messages/party/alchemy.h"
#include "game/net/api/api_base.h"
#include "game/net/api/enhancement_api.h"

struct APIAlchemyInfo : MsgPackAPICommon<AlchemyInfoResponse> {};
struct APIExploreFieldAlchemyInfo : APIAlchemyInfo {};
struct APIHomeAlchemyInfo : APIAlchemyInfo {};

struct APIAlchemyRecipe : APISending<ResponseBase> {};
struct APIExploreFieldAlchemyRecipe : APIAlchemyRecipe {};
struct APIHomeAlchemyRecipe : APIAlchemyRecipe {};

struct APIAlchemyConfirm : MsgPackAPICommon<AlchemyConfirmResponse> {
    struct Request {
        int DF = 0;
        List<Ref<IdRecord>> MAT;
        int64_t FREE = 0;  // the extra item chosen for its trait, 0 for none
        FIELDS(DF, MAT, FREE)
    } m_sRequest;
};
struct APIExploreFieldAlchemyConfirm : APIAlchemyConfirm {};
struct APIHomeAlchemyConfirm : APIAlchemyConfirm {};

struct APIAlchemyAlter : MsgPackAPICommon<AlchemyAlterResponse> {
    struct Request : APIAlchemyConfirm::Request {
        Ref<ResponseBase> TUTO;
        DERIVED_FIELDS(APIAlchemyConfirm::Request, TUTO)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreFieldAlchemyAlter : APIAlchemyAlter {};
struct APIHomeAlchemyAlter : APIAlchemyAlter {};

struct APIAlchemyPicktrait : APISimple {};
struct APIExploreFieldAlchemyPicktrait : APIAlchemyPicktrait {
    static constexpr const char* kPath = "explore/field/alchemy/PickTrait";
};
struct APIHomeAlchemyPicktrait : APIAlchemyPicktrait {
    static constexpr const char* kPath = "home/alchemy/PickTrait";
};

struct APIExploreFieldAlchemyOverwriteSummary : APIForgeSummary {};
struct APIHomeAlchemyOverwriteSummary : APIForgeSummary {};

struct APIOverwritePicktrait : APISending<IdRecord, PickTraitResponse> {};
struct APIExploreFieldAlchemyOverwritePicktrait : APIOverwritePicktrait {
    static constexpr const char* kPath = "explore/field/alchemy/overwrite/PickTrait";
};
struct APIHomeAlchemyOverwritePicktrait : APIOverwritePicktrait {
    static constexpr const char* kPath = "home/alchemy/overwrite/PickTrait";
};

struct APIOverwriteExecute : MsgPackAPICommon<OverwriteExecuteResponse> {
    struct Request {
        int64_t BASE = 0;
        int64_t MAT = 0;  // the item that gives its trait
        FIELDS(BASE, MAT)
    } m_sRequest;
    // The feed is used up and the target takes the server's record; a merge would keep the one and not the other.
    void PostProcess() override;
};
struct APIExploreFieldAlchemyOverwriteExecute : APIOverwriteExecute {};
struct APIHomeAlchemyOverwriteExecute : APIOverwriteExecute {};

// A co-op synthesis of the field's room. A member puts an item into a slot of a host's synthesis; the item stays in
// the member's inventory until the host makes the synthesis.
struct APIExploreFieldAlchemyFreePut : APISimple {
    struct Request {
        int64_t HOST = 0;  // the user who hosts the synthesis
        int SLOT = 0;
        int64_t ID = 0;
        FIELDS(HOST, SLOT, ID)
    } m_sRequest;
};

// One slot of a co-op synthesis as its host sees it: the member who claimed it and the item put in, 0 while that
// member is still choosing.
struct FreeAlterSlot {
    int SLOT = 0;
    int64_t USR = 0;
    int64_t ID = 0;
    FIELDS(SLOT, USR, ID)
};

// The host makes its co-op synthesis: every item put in is used up, each from its own member, and the host alone gets
// the result, for one spoon. The result's item is the host's draw and its quality what the slots give.
struct APIExploreFieldAlchemyFreeExecute : APISimple {
    struct Request {
        int K1 = 0;
        int K2 = 0;
        int K3 = 0;
        int DF = 0;
        int QTY = 0;
        List<Ref<FreeAlterSlot>> MAT;
        FIELDS(K1, K2, K3, DF, QTY, MAT)
    } m_sRequest;
    // The host's own items put in are gone; a merge would keep them.
    void PostProcess() override;
};
