/*
 * Turns each party operation into a request object: a NetworkManager method fills the request
 * record, joins it to the callback and passes the result to Regist, so an answer comes through the
 * callback and not as a return value. Operations with a field and a home variant give both classes
 * to FieldOrHome, while the sub equipment pair names its home class through MakeAPI. Choosing
 * battle items has a second half, since PostProcess reads the tutorial record back from the
 * request that was sent.
 */
#include "game/net/api/party_api.h"

#include "game/net/api/api_support.h"
#include "game/net/api/network_manager.h"

void NetworkManager::PartyInfo(Response callback) {
    Regist(FieldOrHome<APIExploreFieldPartyInfo, APIHomePartyInfo>(callback));
}

void NetworkManager::PartyMemberInfo(Response callback) {
    Regist(FieldOrHome<APIExploreFieldPartyMemberInfo, APIHomePartyMemberInfo>(callback));
}

void NetworkManager::PartyMemberDetail(int charaID, MsgPackResponse<PartyMemberShowResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldPartyMemberShow, APIHomePartyMemberShow>(callback, {charaID}));
}

void NetworkManager::PartyMemberChoose(const List<Ref<FormationInfo>>& form, Response callback) {
    Regist(FieldOrHome<APIExploreFieldPartyMemberChoose, APIHomePartyMemberChoose>(callback, {form}));
}

// Both values are plain ints filled in by position, DF first and CT second, so swapping them would
// still compile. Character 7 with category 2 becomes DF 7, CT 2.
void NetworkManager::PartyEquipInfo(int charaID, int category, Response callback) {
    Regist(FieldOrHome<APIExploreFieldPartyEquipInfo, APIHomePartyEquipInfo>(callback, {charaID, category}));
}

// Changes the main set by passing a null display list, which reaches the request as a null CD_V.
// Both kinds of equipment change therefore share one request class.
void NetworkManager::PartyEquipChoose(int charaID, Ref<EquipData> equip, Response callback) {
    PartyVisualEquipChoose(charaID, equip, nullptr, callback);
}

void NetworkManager::PartyVisualEquipChoose(int charaID, Ref<EquipData> equip, const List<int>& disp,
                                            Response callback) {
    // The fields are named because TUTO lies between EQU and CD_V and is left at its default here.
    // In a purely positional list the third value would be meant for TUTO.
    Regist(FieldOrHome<APIExploreFieldPartyEquipChoose, APIHomePartyEquipChoose>(
        callback, {.DF = charaID, .EQU = equip, .CD_V = disp}));
}

// Three ints in a row are matched by position alone: character, equipment kind, status priority.
// Keep this order equal to that of the Request record.
void NetworkManager::PartyEquipRecommend(int charaID, int equipKind, int statusPriority,
                                         MsgPackResponse<EquipRecommendResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldPartyEquipRecommend, APIHomePartyEquipRecommend>(
        callback, {charaID, equipKind, statusPriority}));
}

void NetworkManager::PartyEquipSubInfo(int charaID, MsgPackResponse<SubEquipInfoResponse> callback) {
    Regist(MakeAPI<APIHomePartyEquipSubInfo>(callback, {charaID}));
}

void NetworkManager::PartyEquipSubChoose(int charaID, const List<Ref<SubEquip>>& sub, Response callback) {
    Regist(MakeAPI<APIHomePartyEquipSubChoose>(callback, {charaID, sub}));
}

void NetworkManager::PartyItemInfo(MsgPackResponse<PartyItemResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldPartyItemInfo, APIHomePartyItemInfo>(callback));
}

// The leading :: is needed because NetworkManager has a method that is also called PartyItemInfo,
// which would hide the type of that name here. The item itself must not be null, as its members
// are read at once.
void NetworkManager::PartyItemChoose(const Ref<::PartyItemInfo>& item,
                                     MsgPackResponse<PartyItemChooseResponse> callback) {
    // Both travel as arrays, also when the reply that brought them had none.
    APIPartyItemChoose::Request request{.TUTO = APISupport::PendingTutorial(eTutorial::Main13_ManualItem)};
    // The manual items sit one level deeper than the automatic ones, in a MANU record that may be
    // null. With MANU null and two entries in AUTO, ITEM gets nothing from the reply and AI gets
    // both.
    request.ITEM.AddRange(item->MANU ? item->MANU->LIST : nullptr);
    request.AI.AddRange(item->AUTO);
    Regist(FieldOrHome<APIExploreFieldPartyItemChoose, APIHomePartyItemChoose>(callback, request));
}

// Works on the TUTO record that PartyItemChoose stored in the request, so the tutorial completed
// is the one that was pending when the request was built, not when the reply came.
void APIPartyItemChoose::PostProcess() {
    APISupport::CompleteTutorial(m_sRequest.TUTO);
}

void NetworkManager::PartyFavoriteInfo(int charaDF, MsgPackResponse<PartyEquipFavoListResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldPartyEquipFavInfo, APIHomePartyEquipFavInfo>(callback, {charaDF}));
}

void NetworkManager::PartyFavoriteRegister(int charaDF, int no, Text name, Ref<EquipData> equ,
                                           const List<Ref<SubEquip>>& sub, int kind,
                                           MsgPackResponse<PartyEquipFavoRegisterResponse> callback) {
    // The record wants the equipment before the name, while the method takes the name first, so
    // the arguments change places here.
    Regist(FieldOrHome<APIExploreFieldPartyEquipFavRegister, APIHomePartyEquipFavRegister>(
        callback, {charaDF, no, equ, name, sub, kind}));
}

void NetworkManager::PartyFavoriteErase(int charaDF, int no, int kind,
                                        MsgPackResponse<PartyEquipFavoEraseResponse> callback) {
    Regist(FieldOrHome<APIExploreFieldPartyEquipFavErase, APIHomePartyEquipFavErase>(callback, {charaDF, no, kind}));
}
