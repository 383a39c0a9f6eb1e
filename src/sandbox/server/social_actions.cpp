// Friends and profiles. Besides the sandbox's own accounts, a few residents live here: they can be found by id, one
// of them asks every newcomer to be friends, and each accepts a request the next time the player looks at the list.
#include <algorithm>

#include "engine/base/unicode.h"
#include "game/net/api/social_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/social.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

// FRND and IGNR are enforced by the actions below, while the length of the recent list is kept by
// NotePlayedTogether. All three are also sent to the client with the friend list.
constexpr FriendList::FriendLimit kFriendLimits{.FRND = 50, .IGNR = 50, .RCNT = kRecentlyPlayedLimit};
constexpr int kCommentLength = 40;
// What the client lets a player type into one chat line.
constexpr int kChatLength = 60;

// The predicate receives the Relation itself, not the Ref to it.
int Count(const Account& account, auto matches) {
    return static_cast<int>(std::count_if(account.relations.begin(), account.relations.end(),
                                          [&](const Ref<Relation>& relation) { return matches(*relation); }));
}

// Requests still pending in either direction do not count towards the friend limit.
int FriendsOf(const Account& account) {
    return Count(account, [](const Relation& relation) { return relation.FRD == int(EFriendState::eFRIEND); });
}

// Never returns null: an unknown id gets a blank relation, added to the account at once. The
// result is the entry in the list, so writing to it changes the account, and one left blank stays
// there until Prune runs.
Ref<Relation> RelationTo(Account& account, int64_t uid) {
    if (const Ref<Relation> found = account.relations.Find([&](const auto& relation) { return relation->UID == uid; }))
        return found;
    const auto relation = MakeRef(Relation{.UID = uid});
    account.relations.Add(relation);
    return relation;
}

// A relation that says nothing is not kept.
void Prune(Account& account) {
    account.relations.RemoveAll([](const Ref<Relation>& relation) { return relation->FRD == 0 && relation->IGN == 0; });
}

// Changes only the friend state. The block flag is kept, so a relation reset to a stranger's
// survives pruning while its owner blocks the other.
void Set(Account& account, int64_t uid, EFriendState state) {
    RelationTo(account, uid)->FRD = static_cast<int>(state);
    Prune(account);
}

// The other side of a relation: another account, saved with this action, or a resident, who keeps no state.
struct Other {
    Ref<Account> account;  // null for a resident

    void Set(int64_t viewer, EFriendState state) const {
        if (account) sandbox::Set(*account, viewer, state);
    }
    // Asks whether the other side has blocked the viewer; a resident never has.
    bool Blocks(int64_t viewer) const {
        return account && account->relations.Exists([&](const auto& r) { return r->UID == viewer && r->IGN == 1; });
    }
    // Always false for a resident, who has no friend count to fill.
    bool IsFull() const { return account && FriendsOf(*account) >= kFriendLimits.FRND; }
};

// Yields an account or a resident and throws for anything else, so callers may take a null account
// to mean that Resident::Find will succeed. Residents are tried first and never reach the store.
Other Find(Call& call, int64_t uid) {
    if (uid == call.account->user.ID) throw Refusal{"自分自身は指定できません。"};
    if (Resident::Find(uid)) return {};
    if (Ref<Account> account = uid > 0 ? call.store.LoadAccount(uid) : nullptr) return {account};
    throw Refusal{"ユーザーが見つかりませんでした。"};
}

// Saves the other accounts that an action changed; the caller's own is saved by the server.
void SaveAll(Call& call, const std::vector<Other>& others) {
    // Called after the loop over the targets, so a refusal for a later target is thrown before any
    // other account has been saved.
    for (const Other& other : others)
        if (other.account) call.store.SaveAccount(*other.account);
}

// The row as the caller sees it: FRD and IGN come from the caller's own relation, not from the
// other side's. Null when the id belongs to neither a resident nor an account, as may happen with
// an id kept in an old list.
Ref<FriendData> RowOf(Call& call, int64_t uid) {
    Ref<FriendData> row;
    if (const Resident* resident = Resident::Find(uid))
        row = resident->Row();
    else if (const Ref<Account> account = call.store.LoadAccount(uid))
        row = PlayerRow(*account, call.IsConnected(uid));
    else
        return nullptr;
    if (const Ref<Relation> relation =
            call.account->relations.Find([&](const auto& relation) { return relation->UID == uid; })) {
        row->FRD = static_cast<EFriendState>(relation->FRD);
        row->IGN = relation->IGN;
    }
    return row;
}

// Residents answer the player's requests, and one greets a newcomer.
void LetResidentsAnswer(Account& account) {
    for (const Ref<Relation>& relation : account.relations) {
        if (relation->FRD != int(EFriendState::eREQUESTED) || !Resident::Find(relation->UID)) continue;
        // The count is taken anew for each request. With 49 friends and two residents asked, the
        // first becomes the 50th and the second stays requested until a later look finds room.
        if (FriendsOf(account) < kFriendLimits.FRND) relation->FRD = int(EFriendState::eFRIEND);
    }
    if (account.greeted) return;
    // Set whatever the outcome, so the greeting comes once per account and does not return after
    // the player refuses it.
    account.greeted = true;
    // RelationTo may add to the list, so this must stay outside the loop over relations above.
    const Ref<Relation> greeting = RelationTo(account, Resident::Greeter().uid);
    // A relation that already says something, such as a request or a block, is not overwritten by
    // the greeting.
    if (greeting->FRD == 0 && greeting->IGN == 0) greeting->FRD = int(EFriendState::eRECEIVED);
}

void ShowFriends(Call& call, FriendInfoResponse& reply) {
    Account& account = *call.account;
    // Runs before the rows are built, so that friendships and the greeting made now show in this
    // same reply.
    LetResidentsAnswer(account);
    auto rows = List<Ref<FriendData>>::Empty();
    for (const Ref<Relation>& relation : account.relations)
        if (const Ref<FriendData> row = RowOf(call, relation->UID)) rows.Add(row);
    // Those recently played with, whose accounts still exist; a friend among them keeps the row it has.
    auto recent = List<int64_t>::Empty();
    for (const int64_t uid : NeverNull(account.playedWith)) {
        // A player with a relation already has a row, and a second one would show that player
        // twice. Only missing rows are made here.
        if (!rows.Exists([uid](const Ref<FriendData>& row) { return row->UID == uid; }))
            if (const Ref<FriendData> row = RowOf(call, uid)) rows.Add(row);
        // Asked again because RowOf may have given nothing: an id whose account is gone gets no
        // row and must not enter the recent list.
        if (rows.Exists([uid](const Ref<FriendData>& row) { return row->UID == uid; })) recent.Add(uid);
    }
    FriendList list{.MAX = MakeRef(kFriendLimits)};
    list.Init(rows, recent);
    // Runs after Init, so that a part left null by it still goes out as an empty list.
    for (List<Ref<FriendData>>* part : {&list.FRND, &list.APLI, &list.APLD, &list.IGNR, &list.RCNT})
        *part = NeverNull(*part);
    reply.API = MakeRef(std::move(list));
}

void Search(Call& call, const PlayerRequest& request, FriendSearchResponse& reply) {
    // Called only for its refusals; once it returns, RowOf has a resident or an account to show.
    Find(call, request.TID);
    reply.API = RowOf(call, request.TID);
}

// A resident is shown through a temporary account, so both kinds go through FillDetail. That
// leaves FRD and IGN alone, so they are taken from the caller's row.
void ShowFriendProfile(Call& call, const PlayerRequest& request, FriendProfileResponse& reply) {
    const Other other = Find(call, request.TID);
    reply.API = MakeRef<FriendDetail>();
    if (other.account)
        FillDetail(*other.account, *reply.API);
    else
        FillDetail(Resident::Find(request.TID)->AsAccount(), *reply.API);
    const Ref<FriendData> row = RowOf(call, request.TID);
    reply.API->FRD = row->FRD;
    reply.API->IGN = row->IGN;
}

// Drops null entries and repeats, keeping the first order: 5, null, 5, 7 gives 5, 7. Each target
// is therefore handled once per action, and a list with nothing left is refused.
List<int64_t> Targets(const RelationRequest& request) {
    auto ids = List<int64_t>::Empty();
    for (const Ref<IdRecord>& target : request.TRG)
        if (target && !ids.Contains(target->ID)) ids.Add(target->ID);
    if (ids.empty()) throw Refusal{"相手が指定されていません。"};
    return ids;
}

// Sends requests. Both sides must change together: the caller's eREQUESTED is matched by eRECEIVED
// on the other side, or both become eFRIEND.
void Apply(Call& call, const RelationRequest& request, ResponseDataCommon&) {
    Account& me = *call.account;
    std::vector<Other> others;
    for (const int64_t uid : Targets(request)) {
        const Other other = Find(call, uid);
        const Ref<Relation> mine = RelationTo(me, uid);
        if (mine->IGN == 1) throw Refusal{"ブロック中のユーザーには申請できません。"};
        if (mine->FRD == int(EFriendState::eFRIEND)) throw Refusal{"すでにフレンドです。"};
        if (mine->FRD == int(EFriendState::eREQUESTED)) throw Refusal{"すでに申請しています。"};
        if (other.Blocks(me.user.ID)) throw Refusal{"このユーザーには申請できません。"};
        // Counted inside the loop, so friendships made for earlier targets count too. A full list
        // also stops plain requests.
        if (FriendsOf(me) >= kFriendLimits.FRND) throw Refusal{"フレンド数が上限に達しています。"};
        // Two requests that cross make a friendship.
        const bool crossed = mine->FRD == int(EFriendState::eRECEIVED);
        // The other side's limit matters only when a friendship is made now; a plain request to a
        // full player goes through and Accept checks the limit later.
        if (crossed && other.IsFull()) throw Refusal{"相手のフレンド数が上限に達しています。"};
        mine->FRD = int(crossed ? EFriendState::eFRIEND : EFriendState::eREQUESTED);
        other.Set(me.user.ID, crossed ? EFriendState::eFRIEND : EFriendState::eRECEIVED);
        others.push_back(other);
    }
    SaveAll(call, others);
}

// Works only on a request still held as eRECEIVED, and checks both limits before either side
// changes. A greeting from a resident is accepted here as well; only the caller's side then has a
// state to set.
void Accept(Call& call, const RelationRequest& request, ResponseDataCommon&) {
    Account& me = *call.account;
    std::vector<Other> others;
    for (const int64_t uid : Targets(request)) {
        const Other other = Find(call, uid);
        const Ref<Relation> mine = RelationTo(me, uid);
        if (mine->FRD != int(EFriendState::eRECEIVED)) throw Refusal{"申請が取り下げられています。"};
        if (FriendsOf(me) >= kFriendLimits.FRND) throw Refusal{"フレンド数が上限に達しています。"};
        if (other.IsFull()) throw Refusal{"相手のフレンド数が上限に達しています。"};
        mine->FRD = int(EFriendState::eFRIEND);
        other.Set(me.user.ID, EFriendState::eFRIEND);
        others.push_back(other);
    }
    SaveAll(call, others);
}

// Ends a friendship, or withdraws or refuses a request.
void Delete(Call& call, const RelationRequest& request, ResponseDataCommon&) {
    std::vector<Other> others;
    for (const int64_t uid : Targets(request)) {
        const Other other = Find(call, uid);
        // No earlier state is demanded, so a friend, a sent request and a received one all end the
        // same way. Block flags on both sides stay.
        Set(*call.account, uid, EFriendState::eSTRANGER);
        other.Set(call.account->user.ID, EFriendState::eSTRANGER);
        others.push_back(other);
    }
    SaveAll(call, others);
}

// Blocking also ends any friendship or request on both sides, but leaves the other's own block
// flag alone.
void Block(Call& call, const RelationRequest& request, ResponseDataCommon&) {
    Account& me = *call.account;
    std::vector<Other> others;
    for (const int64_t uid : Targets(request)) {
        const Other other = Find(call, uid);
        const Ref<Relation> mine = RelationTo(me, uid);
        // Only a new block counts against the limit: with 50 blocked, a 51st player is refused,
        // while blocking one of the 50 again passes.
        if (mine->IGN == 0 && Count(me, [](const Relation& r) { return r.IGN == 1; }) >= kFriendLimits.IGNR)
            throw Refusal{"ブロック数が上限に達しています。"};
        mine->IGN = 1;
        mine->FRD = int(EFriendState::eSTRANGER);
        other.Set(me.user.ID, EFriendState::eSTRANGER);
        others.push_back(other);
    }
    SaveAll(call, others);
}

// Changes the caller's side only, so no other account is saved. The friendship that Block ended
// does not come back.
void Unblock(Call& call, const RelationRequest& request, ResponseDataCommon&) {
    for (const int64_t uid : Targets(request)) {
        Find(call, uid);
        RelationTo(*call.account, uid)->IGN = 0;
    }
    // Drops the relations that now say nothing, including blank ones that RelationTo added for
    // players who were not blocked.
    Prune(*call.account);
}

void ShowProfile(Call& call, ProfileInfoResponse& reply) {
    reply.API = MakeRef<PlayerInfo>();
    FillDetail(*call.account, *reply.API);
    // FillDetail sets only the title worn; the full list of held titles goes to the owner alone,
    // not into the profile that ShowFriendProfile sends.
    reply.API->TTLS = HeldTitles(*call.account);
}

// Only a title that the player has earned can be worn.
void WearTitle(Call& call, const Ref<DegreeInfo>& request, ResponseDataCommon&) {
    if (!request || !HeldTitles(*call.account).Exists([&](const Ref<DegreeInfo>& held) {
            return held->DF == request->DF && held->STP == request->STP;
        }))
        throw Refusal{"その称号はまだ持っていません。"};
    // A new record made from the two checked fields, so nothing else in the request reaches the
    // account.
    call.account->title = MakeRef(DegreeInfo{.DF = request->DF, .STP = request->STP});
}

void WriteComment(Call& call, const APIComProfileComment::Request& request, ResponseDataCommon&) {
    // A comment of exactly 40 passes, and an empty one is accepted, which clears the comment.
    if (Unicode::Length(request.CMT) > kCommentLength) throw Refusal{"コメントが長すぎます。"};
    call.account->comment = request.CMT;
}

// The room's chat is not kept here: the server only takes or refuses a line before the client sends it to the room.
void PostChat(Call&, const APIComChatMessage::Request& request, ResponseDataCommon&) {
    // Lengths from 1 to 60 pass. Returning without a throw is the whole approval; neither the
    // account nor the reply is touched.
    const int length = Unicode::Length(request.MSG);
    if (length == 0) throw Refusal{"メッセージがありません。"};
    if (length > kChatLength) throw Refusal{"メッセージが長すぎます。"};
}

// Ties each request type to its handler; a handler added above is not reached until it has an
// entry here.
const ActionTable kSocialActions{
    Serve<APIComChatMessage>(PostChat),        Serve<APIComFriendInfo>(ShowFriends),
    Serve<APIComFriendSearch>(Search),         Serve<APIComFriendProfile>(ShowFriendProfile),
    Serve<APIComFriendApply>(Apply),           Serve<APIComFriendAccept>(Accept),
    Serve<APIComFriendDelete>(Delete),         Serve<APIComFriendIgnoreAdd>(Block),
    Serve<APIComFriendIgnoreDelete>(Unblock),  Serve<APIComProfileInfo>(ShowProfile),
    Serve<APIComProfileComment>(WriteComment), Serve<APIComProfileTitle>(WearTitle),
};

}  // namespace
}  // namespace sandbox
