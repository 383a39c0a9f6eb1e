/*
 * Drives a sandbox server through simulated devices, from sign-in to purchases, code transfers and
 * account linking, and checks who may act on which account. A Device holds the cookie, user id and
 * request counter that its calls depend on, so a test makes an intruder by copying a device and
 * changing its cookie, and a resend by stepping the counter back. A member has to authenticate
 * before it creates an account or takes one over. Answers are judged by ERR and the returned data,
 * and what was stored is read from the files in the data folder.
 */
#include <gmock/gmock.h>

#include "engine/base/crypto.h"
#include "engine/base/files.h"
#include "engine/base/strings.h"
#include "game/net/api/shop_api.h"
#include "game/net/api/social_api.h"
#include "sandbox/server/sandbox_fixture.h"

namespace {

using sandbox::Refusal;
using testing::HasSubstr;
using testing::Not;
using Accounts = SandboxTest;

// Each booking adds 120 to currency 1 and 120 to the monthly payments, so the totals tell how many
// purchases were booked.
const APIComProductPurchase::Request kSmallPack{"quillmere.call.120"};

TEST_F(Accounts, AMemberGetsOneAccountHoweverOftenItsCreationIsSent) {
    Device device = NewDevice();
    const auto stranger = device.Send<APIAuthOrv>({"7", TestTicket("7")});
    EXPECT_EQ(stranger.ERR, 0);
    EXPECT_FALSE(stranger.USER);

    // A blank name is refused and uses up no account, so the member can still create its first
    // one.
    EXPECT_EQ(device.Send<APITitleUserCreate>({.GUID = "zero", .NA = " "}).ERR, Refusal::kNotAllowed);
    const auto first = device.Send<APITitleUserCreate>({.GUID = "first", .NA = "ミラ"});
    // With the counter back at the last answered request, the next call counts as its resend and
    // gets the same answer, although its GUID differs.
    --device.session.CNT;
    const auto resent = device.Send<APITitleUserCreate>({.GUID = "second", .NA = "ミラ"});
    EXPECT_EQ(MessagePack::Encode(resent), MessagePack::Encode(first));
    EXPECT_EQ(NewDevice().Authenticate("7"), first.API->USER->ID);
    // The very next id goes to the next player, so the resend did not create a hidden second
    // account.
    EXPECT_EQ(NewPlayer("8").userId, first.API->USER->ID + 1);
}

TEST_F(Accounts, TicketCookieAndUserAreChecked) {
    Device mira = NewPlayer("1");
    const Device other = NewPlayer("2");
    EXPECT_EQ(NewDevice().Send<APIAuthOrv>({"1", TestTicket("2")}).ERR, Refusal::kSessionLost);
    // A member's first ticket is its own: one of a ticket's form signs a new member in, and no other after it.
    EXPECT_EQ(NewDevice().Send<APIAuthOrv>({"9", "a made-up ticket"}).ERR, Refusal::kSessionLost);
    // The refused made-up ticket did not bind the member, so its real ticket can still be the
    // first.
    EXPECT_EQ(NewDevice().Send<APIAuthOrv>({"9", TestTicket("9")}).ERR, 0);
    EXPECT_EQ(NewDevice().Send<APIAuthOrv>({"9", TestTicket("1")}).ERR, Refusal::kSessionLost);
    EXPECT_EQ(NewDevice().Send<APIAuthOrv>({"9", TestTicket("9")}).ERR, 0) << "and again";
    std::string stored;
    // SQLite may keep recent writes in the -wal file while the server runs, so both files are
    // searched; one that does not exist counts as empty.
    for (const char* file : {"sandbox/accounts.sqlite", "sandbox/accounts.sqlite-wal"})
        stored += Files::Read(DataFolder() / file).value_or("");
    EXPECT_THAT(stored, HasSubstr(Crypto::Sha256Hex(TestTicket("9"))));
    EXPECT_THAT(stored, Not(HasSubstr(TestTicket("9")))) << "only its hash is stored";
    EXPECT_EQ(NewDevice().Send<APITitleUserCreate>({.NA = "ミラ"}).ERR, Refusal::kSessionLost);

    // The copy keeps the owner's user id and counter, so the cookie alone decides: none, a guessed
    // one, or one that is valid for another player.
    for (const std::string& cookie : {std::string(), std::string("JSESSIONID=guess"), other.cookie}) {
        Device thief = mira;
        thief.cookie = cookie;
        EXPECT_EQ(thief.Send<APIComWealthInfo>().ERR, Refusal::kSessionLost) << cookie;
        EXPECT_EQ(thief.Send<APITitleUserLogin>({.ID = mira.userId}).ERR, Refusal::kSessionLost) << cookie;
        EXPECT_EQ(thief.Send<APITitleUserMappingForceMapping>({"3", mira.userId}).ERR, Refusal::kNotAllowed) << cookie;
    }

    mira.Authenticate("1");
    EXPECT_EQ(mira.Send<APIComWealthInfo>().ERR, 0) << "a purchase authenticates again without a login";
    EXPECT_EQ(mira.Send<APITitleUserLogout>().ERR, 0);
    EXPECT_EQ(mira.Send<APIComWealthInfo>().ERR, Refusal::kSessionLost);
}

TEST_F(Accounts, AResentRequestIsBookedOnceEvenAcrossAKill) {
    Device device = NewPlayer();
    const int before = device.Send<APIComWealthInfo>().WTH->GetCount(1);
    const Bytes first = MessagePack::Encode(device.Send<APIComProductPurchase>(kSmallPack));

    // The answer has to be on disk before it is sent, or the restarted server would book the
    // resend as a new purchase.
    m_sandbox.Kill();
    m_sandbox.Start();
    --device.session.CNT;
    EXPECT_EQ(MessagePack::Encode(device.Send<APIComProductPurchase>(kSmallPack)), first);
    EXPECT_EQ(device.Send<APIComProductPurchase>(kSmallPack).WTH->GetCount(1), before + 240) << "the next count is new";

    // After a refusal the counter stands still, and what follows is a new request all the same.
    EXPECT_EQ(device.Send<APIComProductPurchase>({"nothing"}).ERR, Refusal::kNotAllowed);
    // Three bookings of 120: the first, the one after the resend, and this one.
    EXPECT_EQ(device.Send<APIComProductPurchase>(kSmallPack).API->monthlyPay, 360);
}

TEST_F(Accounts, ATransferCodeMovesTheAccountOnceAndIsNotStoredInTheClear) {
    Device old = NewPlayer("1");
    const Text replaced = old.Send<APIComProfileTakeoverUpdatecode>().API->TAKEOVER_CD;
    const Text code = old.Send<APIComProfileTakeoverUpdatecode>().API->TAKEOVER_CD;
    for (const Files::Path& file : Files::List(DataFolder() / "sandbox")) {
        const std::string bytes = *Files::Read(DataFolder() / "sandbox" / file);
        // The first 11 characters are the cookie's name and equals sign, so only the session value
        // is searched for.
        EXPECT_FALSE(Strings::Contains(bytes, code) || Strings::Contains(bytes, old.cookie.substr(11))) << file;
    }

    Device fresh = NewDevice();
    fresh.Authenticate("2");
    const auto takeOver = [&](Text member, Text with) {
        return fresh.Send<APIComProfileTakeoverTakeover>({member, old.userId, with}).ERR;
    };
    // Asking for a second code made the first one void.
    EXPECT_EQ(takeOver("2", replaced), Refusal::kNotAllowed);
    // The member named must be the one signed in on this device, even with a valid code.
    EXPECT_EQ(takeOver("3", code), Refusal::kNotAllowed);
    EXPECT_EQ(takeOver("2", code), 0);
    EXPECT_EQ(takeOver("2", code), Refusal::kNotAllowed);
    // A spent code must not leave an empty value behind that an empty code would match.
    EXPECT_EQ(takeOver("2", ""), Refusal::kNotAllowed);
    EXPECT_EQ(fresh.Send<APITitleUserLogout>().ERR, 0);

    EXPECT_EQ(fresh.Authenticate("2"), old.userId);
    EXPECT_EQ(old.Send<APIComWealthInfo>().ERR, Refusal::kSessionLost);
    // The account has moved, not been shared: its old member signs in with no account, which gives
    // id 0.
    EXPECT_EQ(old.Authenticate("1"), 0);
}

TEST_F(Accounts, LinkingNeverTakesAnAccountFromItsMember) {
    Device mira = NewPlayer("1");
    const Device other = NewPlayer("2");
    EXPECT_FALSE(NewDevice().Send<APITitleUserMappingInfo>({"3"}).USER);
    EXPECT_EQ(NewDevice().Send<APITitleUserMappingInfo>({"1"}).USER->NA, "ミラ");

    // Saving a link for a member who already has an account answers with that account and changes
    // nothing; for a free member it answers with the caller's.
    EXPECT_EQ(mira.Send<APITitleUserMappingSave>({"2"}).USER->ID, other.userId);
    EXPECT_EQ(mira.Send<APITitleUserMappingForceMapping>({"2", mira.userId}).ERR, Refusal::kNotAllowed);
    EXPECT_EQ(mira.Send<APITitleUserMappingSave>({"3"}).USER->ID, mira.userId);
    EXPECT_EQ(mira.Send<APITitleUserMappingForceMapping>({"4", mira.userId}).ERR, 0);
    EXPECT_EQ(NewDevice().Authenticate("4"), mira.userId);
    EXPECT_EQ(NewDevice().Authenticate("2"), other.userId);
}

}  // namespace
