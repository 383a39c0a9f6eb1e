// The request classes that enhance an item by feeding it others: forging for equipment, respiring for materials.
#pragma once

#include "game/messages/party/enhancement.h"
#include "game/net/api/api_base.h"
#include "game/net/api/api_support.h"

// Asks for a fixed set of categories, so ForgeSummary passes no request values.
struct APIForgeSummary : APISimple {
    struct Request {
        using Category = CategoryRecord;
        // The default initializer builds the list anew for each request object. A further
        // equipment category must be added here to be asked for.
        List<Ref<Category>> CATEG = CategoryRecord::ListOf(
            {ECategory::eWEAPON, ECategory::eARMOR, ECategory::eACCESSORY, ECategory::eHELM, ECategory::eSHIELD});
        FIELDS(CATEG)
    } m_sRequest;
};
struct APIExploreFieldForgeSummary : APIForgeSummary {};
struct APIHomeForgeSummary : APIForgeSummary {};

struct APIForgeInfo : APISending<IdRecord, ForgeInfoResponse> {};
struct APIExploreFieldForgeInfo : APIForgeInfo {};
struct APIHomeForgeInfo : APIForgeInfo {};

// PostProcess depends on TAR and EXP still holding what was sent, since it takes the target and
// the feeds from them.
struct APIForgeEnforce : MsgPackAPICommon<ForgeResultResponse> {
    struct Request {
        int64_t TAR = 0;
        List<Ref<IdRecord>> EXP;  // the feeds
        Ref<ResponseBase> TUTO;
        FIELDS(TAR, EXP, TUTO)
    } m_sRequest;
    void PostProcess() override;
};
// The field and home types add no members; they give FieldOrHome two distinct types over one
// request and one PostProcess.
struct APIExploreFieldForgeEnforce : APIForgeEnforce {};
struct APIHomeForgeEnforce : APIForgeEnforce {};

struct APIRespireSummary : APISimple {
    struct Request {
        using Category = CategoryRecord;
        // Respiring covers these two categories, none of which appears in the forge list.
        List<Ref<Category>> CATEG = CategoryRecord::ListOf({ECategory::eMATERIAL, ECategory::eBOMB});
        FIELDS(CATEG)
    } m_sRequest;
};
struct APIExploreFieldRespireSummary : APIRespireSummary {};
struct APIHomeRespireSummary : APIRespireSummary {};

struct APIRespireInfo : APISending<IdRecord, RespireInfoResponse> {};
struct APIExploreFieldRespireInfo : APIRespireInfo {};
struct APIHomeRespireInfo : APIRespireInfo {};

// BASE and MAT are filled by position in RespireFusion, so their order here matters.
struct APIRespireFusion : MsgPackAPICommon<RespireResultResponse> {
    struct Request {
        int64_t BASE = 0;
        List<Ref<IdRecord>> MAT;  // the feeds
        FIELDS(BASE, MAT)
    } m_sRequest;
    void PostProcess() override;
};
struct APIExploreFieldRespireFusion : APIRespireFusion {};
struct APIHomeRespireFusion : APIRespireFusion {};
