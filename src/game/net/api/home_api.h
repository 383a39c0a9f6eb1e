// The request classes of the home hub, and a few small reads that any screen may make.
#pragma once

#include "game/messages/explore/gate_open_info.h"
#include "game/messages/home/home_enter.h"
#include "game/messages/home/present_receive.h"
#include "game/messages/home/salon.h"
#include "game/messages/id_record.h"
#include "game/net/api/api_base.h"
#include "game/net/schema/banner.h"
#include "game/net/schema/title.h"

// Sends no request fields of its own; the work lies in PostProcess, which runs before the
// callback, so the home screen already finds the new state.
struct APIHomeEnter : MsgPackAPICommon<HomeEnterResponse> {
    void PostProcess() override;
};

struct APIHomePresentSummary : APISimple {};

// Carries one record for each present, so a single exchange can receive several.
struct APIHomePresentReceive : MsgPackAPICommon<PresentReceiveResponse> {
    struct Request {
        using IDData = IdRecord;
        List<Ref<IDData>> LIST;
        FIELDS(LIST)
    } m_sRequest;
};

struct APIHomeGateInfo : MsgPackAPICommon<GateInfoResponse> {
    struct Request {
        int GT = 0;  // always 0
        FIELDS(GT)
    } m_sRequest;
};

struct APIHomeSalonInfo : MsgPackAPICommon<SalonInfoResponse> {};

// SalonChoose fills the fields by position: the character's id first, then the look chosen for it.
struct APIHomeSalonChoose : MsgPackAPICommon<SalonChooseResponse> {
    struct Request {
        int DF = 0;
        Ref<AppearanceInfo> MAKE;
        FIELDS(DF, MAKE)
    } m_sRequest;
};

struct APIComBannerInfo : MsgPackAPICommon<BannerInfoResponse> {
    struct Request {
        BannerCategory category = BannerCategory::NONE;
        FIELDS(category)
    } m_sRequest;
};

struct APIComWealthInfo : APISimple {};

// DF is a list here, unlike the single number in the salon request, so one exchange can ask about
// several entries.
struct APIComFlagInfo : MsgPackAPICommon<FlagInfoResponse> {
    struct Request {
        List<int> DF;
        FIELDS(DF)
    } m_sRequest;
};
