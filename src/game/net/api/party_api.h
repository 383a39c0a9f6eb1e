// The request classes of the formation, equipment, favourite sets and the party's battle items.
#pragma once

#include "game/messages/home/sub_equip_info.h"
#include "game/messages/party/party_equipment.h"
#include "game/net/api/api_base.h"

// The shared base fixes what is sent and received. The two empty structs below add only distinct
// types, which FieldOrHome takes as its pair, so a change made in the base reaches both variants.
// The other pairs in this header follow the same pattern.
struct APIPartyInfo : APISimple {};
struct APIExploreFieldPartyInfo : APIPartyInfo {};
struct APIHomePartyInfo : APIPartyInfo {};

struct APIPartyMemberInfo : APISimple {};
struct APIExploreFieldPartyMemberInfo : APIPartyMemberInfo {};
struct APIHomePartyMemberInfo : APIPartyMemberInfo {};

// Needs no Request struct of its own: the single value to send is the character id, and
// ResponseBase serves as the sent record.
struct APIPartyMemberShow : APISending<ResponseBase, PartyMemberShowResponse> {};
struct APIExploreFieldPartyMemberShow : APIPartyMemberShow {};
struct APIHomePartyMemberShow : APIPartyMemberShow {};

struct APIPartyMemberChoose : APISimple {
    // PartyMemberChoose fills this by position with the whole formation list. A field added to
    // such a record has to be listed in FIELDS as well, which repeats the members in order.
    struct Request {
        List<Ref<FormationInfo>> PT;
        FIELDS(PT)
    } m_sRequest;
};
struct APIExploreFieldPartyMemberChoose : APIPartyMemberChoose {};
struct APIHomePartyMemberChoose : APIPartyMemberChoose {};

// Built on APISimple, as the caller takes a plain Response callback and names no reply type of its
// own.
struct APIPartyEquipInfo : APISimple {
    struct Request {
        int DF = 0;
        int CT = 0;  // the slot's ECategory
        FIELDS(DF, CT)
    } m_sRequest;
};
struct APIExploreFieldPartyEquipInfo : APIPartyEquipInfo {};
struct APIHomePartyEquipInfo : APIPartyEquipInfo {};

struct APIPartyEquipChoose : APISimple {
    // PartyVisualEquipChoose sets DF, EQU and CD_V by name, and C++ demands that such names follow
    // the order of declaration. Moving CD_V above EQU would break that call.
    struct Request {
        int DF = 0;
        Ref<EquipData> EQU;
        // Stays null in requests made through PartyVisualEquipChoose, which does not name it.
        Ref<ResponseBase> TUTO;
        List<int> CD_V;  // null chooses the main set, display switches the visual set
        FIELDS(DF, EQU, TUTO, CD_V)
    } m_sRequest;
};
struct APIExploreFieldPartyEquipChoose : APIPartyEquipChoose {};
struct APIHomePartyEquipChoose : APIPartyEquipChoose {};

struct APIPartyEquipRecommend : MsgPackAPICommon<EquipRecommendResponse> {
    // Filled by position from three ints, so reordering the members would silently send the values
    // under the wrong names.
    struct Request {
        int DF = 0;
        int EQUIP_FRAME = 0;      // an EEquipKind
        int STATUS_PRIORITY = 0;  // an EquipStatusEnum
        FIELDS(DF, EQUIP_FRAME, STATUS_PRIORITY)
    } m_sRequest;
};
struct APIExploreFieldPartyEquipRecommend : APIPartyEquipRecommend {};
struct APIHomePartyEquipRecommend : APIPartyEquipRecommend {};

// Has no shared base and no field counterpart, so it is created with MakeAPI directly.
struct APIHomePartyEquipSubInfo : APISending<ResponseBase, SubEquipInfoResponse> {};

struct APIHomePartyEquipSubChoose : APISimple {
    struct Request {
        int DF = 0;
        // Taken whole from the caller, next to the character it belongs to.
        List<Ref<SubEquip>> SUB;
        FIELDS(DF, SUB)
    } m_sRequest;
};

struct APIPartyItemInfo : MsgPackAPICommon<PartyItemResponse> {};
struct APIExploreFieldPartyItemInfo : APIPartyItemInfo {};
struct APIHomePartyItemInfo : APIPartyItemInfo {};

struct APIPartyItemChoose : MsgPackAPICommon<PartyItemChooseResponse> {
    struct Request {
        List<Ref<PartyItemData>> ITEM;  // used by hand
        List<Ref<PartyItemData>> AI;    // used by the members themselves
        // Holds what PendingTutorial returned for Main13_ManualItem. It is sent with the items and
        // kept in the request until PostProcess passes it to CompleteTutorial.
        Ref<ResponseBase> TUTO;
        FIELDS(ITEM, AI, TUTO)
    } m_sRequest;
    // Overridden in the base, so the field and the home variant both finish the tutorial step.
    void PostProcess() override;
};
struct APIExploreFieldPartyItemChoose : APIPartyItemChoose {};
struct APIHomePartyItemChoose : APIPartyItemChoose {};

struct APIPartyEquipFavInfo : APISending<ResponseBase, PartyEquipFavoListResponse> {};
struct APIExploreFieldPartyEquipFavInfo : APIPartyEquipFavInfo {};
struct APIHomePartyEquipFavInfo : APIPartyEquipFavInfo {};

struct APIEquipFavRegister : MsgPackAPICommon<PartyEquipFavoRegisterResponse> {
    // Positional like the others, with EQU ahead of NAME; PartyFavoriteRegister lists its
    // arguments in this order and not in that of its own parameters.
    struct Request {
        int DF = 0;
        // Picked by the caller, and passed again when a set is erased.
        int NO = 0;
        Ref<EquipData> EQU;
        Text NAME;
        List<Ref<SubEquip>> SUB;
        int KIND = 0;  // an EEquipKind
        FIELDS(DF, NO, EQU, NAME, SUB, KIND)
    } m_sRequest;
};
struct APIExploreFieldPartyEquipFavRegister : APIEquipFavRegister {};
struct APIHomePartyEquipFavRegister : APIEquipFavRegister {};

// Sends the same DF, NO and KIND that registering does, without the contents of the set.
struct APIPartyEquipFavErase : MsgPackAPICommon<PartyEquipFavoEraseResponse> {
    struct Request {
        int DF = 0;
        int NO = 0;
        int KIND = 0;
        FIELDS(DF, NO, KIND)
    } m_sRequest;
};
struct APIExploreFieldPartyEquipFavErase : APIPartyEquipFavErase {};
struct APIHomePartyEquipFavErase : APIPartyEquipFavErase {};
