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
