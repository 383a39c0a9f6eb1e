// The common block that opens every reply of the game server, and the typed reply built on it.
#pragma once

#include "game/net/schema/inventory.h"
#include "game/net/schema/party.h"
#include "game/net/schema/progress.h"
#include "game/net/schema/quest.h"
#include "game/net/schema/reward.h"
#include "game/net/schema/session.h"

// A null field means that the reply leaves that part of the player's state as it is.
struct ResponseDataCommon {
    int ERR = -1;  // 0 success, above 0 for the feature to handle, below 0 fatal
    List<Ref<PopupInfo>> POP;
    Ref<ServerInfo> SVR;
    Ref<Session> SES;
    Ref<UserInfo> USER;
    Ref<PartyInfo> PTY;
    Ref<QuestSummary> QST;
    Ref<WealthList> WTH;
    Ref<UnlockGateList> GT;
    Ref<PresentList> PNT;
    Ref<AlchemyUserInfo> ALC;
    Ref<TutorialStatusList> TUTO;
    Ref<UnlockAreaList> REG;
    Ref<InventoryList> INV;
    Ref<InventoryList> INV_ADD;  // what this action obtained
    Ref<DailyMissionInfo> DMS;
    FIELDS(ERR, POP, SVR, SES, USER, PTY, QST, WTH, GT, PNT, ALC, TUTO, REG, INV, INV_ADD, DMS)

    // Null unless there is at least one.
    List<Ref<PopupInfo>> GetPopup() const;
    void RegistError(int error) { ERR = error; }
    // Appends a dialog with an OK button.
    void RegistPopup(Text msg);
    void RegistErrorPopup(Text msg);
    // Shares the records.
    Ref<ResponseDataCommon> Clone() const { return MakeRef(*this); }
};

// A payload is a shared record, unless it is a list.
template <class T>
struct ReplyPayload {
    using Type = Ref<T>;
};
template <class T>
struct ReplyPayload<List<T>> {
    using Type = List<T>;
};

template <class T>
struct ResponseData : ResponseDataCommon {
    typename ReplyPayload<T>::Type API;  // the action's own record
    DERIVED_FIELDS(ResponseDataCommon, API)

    Ref<ResponseData> Clone() const { return MakeRef(*this); }
};

// Most replies have these, so their tables are compiled once and not in every file that decodes one.
extern template const TypeInfo& TypeOf<ResponseDataCommon>();
extern template const TypeInfo& TypeOf<PopupInfo>();
extern template const TypeInfo& TypeOf<ServerInfo>();
extern template const TypeInfo& TypeOf<Session>();
extern template const TypeInfo& TypeOf<UserInfo>();
extern template const TypeInfo& TypeOf<PartyInfo>();
extern template const TypeInfo& TypeOf<QuestSummary>();
extern template const TypeInfo& TypeOf<WealthList>();
extern template const TypeInfo& TypeOf<UnlockGateList>();
extern template const TypeInfo& TypeOf<PresentList>();
extern template const TypeInfo& TypeOf<AlchemyUserInfo>();
extern template const TypeInfo& TypeOf<TutorialStatusList>();
extern template const TypeInfo& TypeOf<UnlockAreaList>();
extern template const TypeInfo& TypeOf<InventoryList>();
extern template const TypeInfo& TypeOf<InventoryInfo>();
extern template const TypeInfo& TypeOf<DailyMissionInfo>();
extern template const TypeInfo& TypeOf<EquipData>();
extern template const TypeInfo& TypeOf<AppearanceInfo>();
