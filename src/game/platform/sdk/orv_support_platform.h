// ORVSupportPlatform: what some stores require a game to call in their own SDK. Each line is one operation with its
// function key, and is called like a function: ORVSupportPlatform::Flyme::ActivateFloatView(true).
#pragma once

#include <array>
#include <tuple>

#include "game/platform/sdk/orv_core.h"

namespace ORVSupportPlatform {

// Nothing answers it.
template <class... Fields>
struct Command {
    int key;
    void operator()(const Fields&... fields) const { OrvNativeBridge::SupportPlatformCall(key, nullptr, fields...); }
};

// Reports the player's character: the texts that the comment above it names, then saveState where it has an int.
template <int TextCount, class... SaveState>
struct RoleInfo {
    int key;
    void operator()(const std::array<Text, TextCount>& texts, SaveState... saveState) const {
        std::apply(
            [&](const auto&... text) { OrvNativeBridge::SupportPlatformCall(key, nullptr, text..., saveState...); },
            texts);
    }
};

// A dialog is answered once; an event calls back each time it happens.
template <class Kind>
struct Request {
    int key;
    void operator()(Kind callback) const { OrvNativeBridge::SupportPlatformCall(key, callback); }
};
using VoidRequest = Request<ORVCore::VoidDelegate>;
using ResultRequest = Request<ORVCore::ResultDelegate>;

// Answers whether the result was a success.
struct FlagRequest {
    int key;
    void operator()(Callback<bool> callback) const {
        ResultRequest{key}(Unowned([callback](const ORVResult& result) { callback(result.IsSuccess()); }));
    }
};

namespace Baidu {
inline constexpr ResultRequest SetChangeAccountEvent{0};
inline constexpr Command<> CloseFloatView{1};
inline constexpr Command<> ReleaseMemory{2};
inline constexpr VoidRequest ShowQuitPopup{27};
}  // namespace Baidu

namespace C360 {
inline constexpr Command<> CloseFloatView{3};
inline constexpr VoidRequest ShowQuitPopup{4};
// roleId, roleName, serverId, serverName, roleLevel, roleVip, roleBalance, professionid, profession, roleGender,
// professionroleid, professionrolename, power, partyId, partyName, partyRoleId, partyRoleName, friendlist, ranking
inline constexpr RoleInfo<19, int> SendRoleInfo{32};
inline constexpr Command<> SwitchAccount{34};
inline constexpr ResultRequest SetChangeAccountEvent{35};
}  // namespace C360

namespace UC {
inline constexpr VoidRequest ShowQuitPopup{5};
// roleId, roleName, serverId, serverName, roleLevel, roleCtime
inline constexpr RoleInfo<6> SendRoleInfo{33};
inline constexpr Command<> SwitchAccount{36};
inline constexpr ResultRequest SetChangeAccountEvent{37};
}  // namespace UC

namespace Bilibili {
// roleId, roleName
inline constexpr RoleInfo<2> NotifyZone{6};
inline constexpr VoidRequest SetInvalidAccountEvent{11};
// roleId, roleName
inline constexpr RoleInfo<2> SendRoleInfo{29};
}  // namespace Bilibili

namespace Flyme {
inline constexpr Command<> ReleaseMemory{7};
inline constexpr Command<bool> ActivateFloatView{8};
inline constexpr VoidRequest ShowQuitPopup{48};
inline constexpr ResultRequest SetChangeAccountEvent{49};
inline constexpr Command<> SwitchAccount{50};
}  // namespace Flyme

namespace C37 {
inline constexpr VoidRequest ShowQuitPopup{9};
inline constexpr ResultRequest SetChangeAccountEvent{10};
// roleId, roleName, serverId, serverName, roleLevel, roleVip, roleCtime, roleLevelMTime, roleBalance, partyName
inline constexpr RoleInfo<10, int> SendRoleInfo{46};
inline constexpr Command<> SwitchAccount{47};
}  // namespace C37

namespace OtakuChannel {
// roleId, roleName, serverId, serverName, roleLevel, roleVip, roleBalance
inline constexpr RoleInfo<7, int> SendRoleInfo{12};
inline constexpr FlagRequest ShowQuitPopup{13};
inline constexpr VoidRequest SetFloatViewLogoutEvent{14};
}  // namespace OtakuChannel

namespace Anzhi {
inline constexpr VoidRequest ShowQuitPopup{17};
inline constexpr Command<bool> ActivateFloatView{18};
inline constexpr ResultRequest SetChangeAccountEvent{19};
// roleId, roleName, serverId, serverName, roleLevel
inline constexpr RoleInfo<5> SendRoleInfo{20};
}  // namespace Anzhi

namespace Oppo {
inline constexpr Command<bool> ActivateFloatView{21};
// serverId, roleName, grade
inline constexpr RoleInfo<3> SendRoleInfo{22};
inline constexpr VoidRequest ShowQuitPopup{28};
}  // namespace Oppo

namespace Huawei {
inline constexpr Command<bool> ActivateFloatView{23};
inline constexpr Command<> ReleaseMemory{24};
inline constexpr ResultRequest SetChangeAccountEvent{25};
// roleName, roleLevel, serverName, gameParty
inline constexpr RoleInfo<4> SendRoleInfo{26};
}  // namespace Huawei

namespace Xindong {
// roleId, roleName, roleLevel, serverName
inline constexpr RoleInfo<4, int> SendRoleInfo{38};
inline constexpr FlagRequest ShowQuitPopup{39};
inline constexpr ResultRequest SetChangeAccountEvent{40};
inline constexpr Command<> SwitchAccount{41};
inline constexpr ResultRequest RealNameAuth{57};
}  // namespace Xindong

namespace Wandou {
inline constexpr VoidRequest ShowQuitPopup{42};
// roleId, roleName, serverId, serverName, roleLevel, roleCtime
inline constexpr RoleInfo<6> SendRoleInfo{43};
inline constexpr Command<> SwitchAccount{44};
inline constexpr ResultRequest SetChangeAccountEvent{45};
}  // namespace Wandou

namespace Vivo {
inline constexpr ResultRequest SetChangeAccountEvent{51};
// roleId, roleName, serverId, serverName
inline constexpr RoleInfo<4> SendRoleInfo{52};
inline constexpr VoidRequest ShowQuitPopup{53};
}  // namespace Vivo

namespace AcFun {
inline constexpr ResultRequest SetChangeAccountEvent{54};
inline constexpr VoidRequest ShowQuitPopup{55};
inline constexpr Command<> SwitchAccount{56};
}  // namespace AcFun

struct Weixin {
    static bool IsInstalled() { return OrvNativeBridge::SupportPlatformGet<bool>(0); }
};

}  // namespace ORVSupportPlatform
