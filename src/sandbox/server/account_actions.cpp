// The title road and the account: addresses, authentication, creation, login, links to platform members, transfer.
#include "engine/base/crypto.h"
#include "engine/base/encoding.h"
#include "engine/base/random.h"
#include "game/net/api/social_api.h"
#include "game/net/api/title_api.h"
#include "sandbox/server/action.h"
#include "sandbox/server/host.h"
#include "sandbox/server/store.h"

namespace sandbox {
namespace {

constexpr std::size_t kCookieBytes = 16;
constexpr std::size_t kUserCodeLength = 9;
constexpr std::size_t kTakeoverCodeLength = 12;

// Without the characters that are easily mistaken for each other.
std::string MakeCode(std::size_t length, bool fromSeed) {
    constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    std::string code = Crypto::RandomBytes(length);
    for (char& c : code)
        c = kAlphabet[(fromSeed ? Random::Source().Bits() : static_cast<uint8_t>(c)) % kAlphabet.size()];
    return code;
}

Ref<UserInfo> UserBlock(const Ref<Account>& account) {
    return account ? MakeRef(account->user) : nullptr;
}

void TellApiAddress(Call& call, const APITitleServerInfo::Request&, ServerInfoResponse& reply) {
    reply.API = MakeRef(TitleServerInfo{MakeRef(TitleServerInfo::UrlInfo{call.address + kApiPath})});
}

void TellAddresses(Call& call, const APITitleServerStatus::Request&, ServerStatusResponse& reply) {
    using Status = ServerStatusResponse::Status;
    const Status::UrlInfo addresses{call.address + kApiPath, call.address + kWebPath, call.address + kAssetPath};
    reply.API = MakeRef(Status{MakeRef(addresses)});
}

// A member without an account is no error: the reply then has no user, and the client goes on to create one. A
// member's ticket is the one it first signed in with: a member number alone, which others may have seen, signs in
// nobody.
void Authenticate(Call& call, const ORVRequest& request, ResponseDataCommon& reply) {
    if (request.sno.empty() || !call.store.SignIn(request.sno, request.ticket))
        throw Refusal{"認証できませんでした。\r\nタイトルに戻ります。", Refusal::kSessionLost};
    if (call.member != request.sno) call.cookie = Encoding::ToHex(Crypto::RandomBytes(kCookieBytes));
    call.member = request.sno;
    call.account = call.store.AccountOfMember(call.member);
    reply.USER = UserBlock(call.account);
}

// A resent creation carries a new device id, so it is recognised by the member having an account already.
void CreateAccount(Call& call, const APITitleUserCreate::Request& request, TitleUserCreateResponse& reply) {
    if (!call.account) {
        RequireValidName(request.NA);
        const UserInfo user{call.store.NextUserId(), MakeCode(kUserCodeLength, call.isSeeded), request.NA};
        call.account = MakeRef(NewAccount(user, request.GUID));
        call.store.LinkMember(call.member, user.ID);
    }
    const Account& account = *call.account;
    reply.API = MakeRef(CreateUser{MakeRef(CreateUser::UserInfo{account.user.ID, account.user.CD, account.deviceId})});
}

// The cookie proves who this is; the device id does not, since a transfer moves the account to another device.
void LogIn(Call& call, const APITitleUserLogin::Request& request, ResponseDataCommon& reply) {
    if (!call.account || call.account->user.ID != request.ID)
        throw Refusal{"ユーザー情報が一致しません。\r\nタイトルに戻ります。", Refusal::kSessionLost};
    // A game that was closed in the field left its room without a word: a new start stands in no room, and the
    // room counts of the gate map count it no more.
    call.account->field = nullptr;
    reply.SES = MakeRef(Session{.ID = static_cast<int>(request.ID)});
    reply.USER = UserBlock(call.account);
    reply.WTH = call.account->WealthBlock();
}

void LogOut(Call& call, ResponseDataCommon&) {
    call.cookie.clear();
    call.member.clear();
}

// The title asks this before any authentication, to show whose game a link would bring to the device.
void ShowMapping(Call& call, const ORVRequest& request, ResponseDataCommon& reply) {
    if (const Ref<Account> linked = call.store.AccountOfMember(request.sno))
        reply.USER = MakeRef(UserInfo{.ID = linked->user.ID, .NA = linked->user.NA});
}

// A member that has an account keeps it; one without gets the sender's.
void SaveMapping(Call& call, const ORVRequest& request, ResponseDataCommon& reply) {
    if (!call.store.AccountOfMember(request.sno)) {
        if (!call.account || request.sno.empty()) throw Refusal{"連動できるデータがありません。"};
        call.store.LinkMember(request.sno, call.account->user.ID);
    }
    ShowMapping(call, request, reply);
}

// Only a player can give the account away, and never to a member who would lose another one by it.
void ForceMapping(Call& call, const APITitleUserMappingForceMapping::Request& request, ResponseDataCommon& reply) {
    const Ref<Account> linked = call.store.AccountOfMember(request.sno);
    if (!call.account || call.account->user.ID != request.user_id || request.sno.empty() ||
        (linked && linked->user.ID != request.user_id))
        throw Refusal{"連動を変更できませんでした。"};
    call.store.LinkMember(request.sno, request.user_id);
    reply.USER = UserBlock(call.account);
}

void IssueTakeoverCode(Call& call, TakeoverCodeResponse& reply) {
    const std::string code = MakeCode(kTakeoverCodeLength, call.isSeeded);
    call.account->takeoverCodeHash = Crypto::Sha256Hex(code);
    reply.API = MakeRef(TakeoverCode{code});
}

// The code works once, and the devices that had the account lose it.
void TakeOver(Call& call, const APIComProfileTakeoverTakeover::Request& request, ResponseDataCommon& reply) {
    const Ref<Account> wanted = call.store.LoadAccount(request.user_id);
    if (request.sno != call.member || !wanted || wanted->takeoverCodeHash != Crypto::Sha256Hex(request.takeover_cd))
        throw Refusal{"ユーザーIDまたは引き継ぎコードが\r\n正しくありません。"};
    wanted->takeoverCodeHash = nullptr;
    call.store.UnlinkMembersOf(request.user_id);
    call.store.LinkMember(call.member, request.user_id);
    call.account = wanted;
    reply.USER = UserBlock(wanted);
}

const ActionTable kAccountActions{
    Serve<APITitleServerInfo>(TellApiAddress, Access::Anyone),
    Serve<APITitleServerStatus>(TellAddresses, Access::Anyone),
    Serve<APIAuthOrv, APIComAuthOrv>(Authenticate, Access::Anyone),
    Serve<APITitleUserCreate>(CreateAccount, Access::Member),
    Serve<APITitleUserLogin>(LogIn, Access::Member),
    Serve<APITitleUserLogout>(LogOut, Access::Anyone),
    Serve<APITitleUserMappingInfo>(ShowMapping, Access::Anyone),
    Serve<APITitleUserMappingSave>(SaveMapping, Access::Anyone),
    Serve<APITitleUserMappingForceMapping>(ForceMapping, Access::Anyone),
    Serve<APIComProfileTakeoverUpdatecode>(IssueTakeoverCode),
    Serve<APIComProfileTakeoverTakeover>(TakeOver, Access::Member),
};

}  // namespace
}  // namespace sandbox
