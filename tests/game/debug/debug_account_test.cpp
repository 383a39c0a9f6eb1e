/*
 * Drives the debug account tools against a sandbox server behind a proxy, and checks what stays in
 * the stored preferences, what the labels show and which requests went out. The fixture stores an
 * identity and one unrelated setting before each test, so a deletion that goes too far shows up.
 * Tests of a logout first set the proxy's answer, then press the tool's button, then step the game
 * until the exchange is over. The login test lets the sandbox answer and compares the order of the
 * requests.
 */
#include <gtest/gtest.h>

#include "engine/base/message_pack.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/core/util/game_define.h"
#include "game/debug/debug_account.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "support/game_fixture.h"
#include "support/proxied_sandbox.h"

namespace {

class DebugAccount : public GameTest, protected ProxiedSandbox {
protected:
    // The sound setting is no part of the identity. It tells a tool that deletes three keys from
    // one that clears the whole store.
    DebugAccount() {
        Preferences::SetString(GameDefine::sKEY_USERID, "1234");
        Preferences::SetString(GameDefine::sKEY_UUID, "guid");
        Preferences::SetString(GameDefine::sKEY_USERNAME, "name");
        Preferences::SetInt("SOUND_BGM", 3);
    }

    // Has the proxy answer the logout itself with the given error code. The tools take 0 as
    // agreement, and the tests use 4 as a refusal. It has to be called before the button is
    // pressed.
    void AnswerLogout(int err) {
        m_proxy.Spoil("title/user/Logout", FaultProxy::Answer(MessagePack::Encode(ResponseDataCommon{.ERR = err})));
    }
};

}  // namespace

TEST_F(DebugAccount, TheUserDeleteForgetsOnlyTheIdentityAndOnlyAfterALogout) {
    const Handle<SceneObject> object = Spawn("{children: [{name: Id, Label: {}}]}");
    const Handle<DebugUserDelete> tool = object->Add<DebugUserDelete>();
    // The tool's label is assigned by hand here, before the button is pressed.
    tool->m_sUserID = object->FindChild("Id")->Get<Label>();

    AnswerLogout(4);
    tool->OnStartButton();
    // Waits for the request to be recorded and for the network to fall idle. Checking sooner would
    // pass simply because the refusal had not arrived yet.
    ASSERT_TRUE(
        StepUntil([&] { return m_proxy.Exchanges("title/user/Logout").size() == 1 && !NetworkManager::IsExec(); }));
    // Gives the tool a few more frames to act on the answer, since the check below is that nothing
    // happens.
    Step(2);
    EXPECT_EQ(Preferences::GetString(GameDefine::sKEY_USERID), "1234") << "a refused logout deletes nothing";

    AnswerLogout(0);
    tool->OnStartButton();
    ASSERT_TRUE(StepUntil([&] { return !Preferences::HasKey(GameDefine::sKEY_USERID); }));
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_UUID));
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_USERNAME));
    EXPECT_EQ(Preferences::GetInt("SOUND_BGM"), 3);
}

// The logout tool says that it has logged out only when the server agreed.
TEST_F(DebugAccount, TheLogoutToolSaysSoOnlyAfterALogout) {
    // Searches all labels, because the message is not reached through the tool. A label that holds
    // the text under an inactive object does not count as shown.
    const auto told = [] {
        return SceneObject::FindAll<Label>().Exists([](const Handle<Label>& label) {
            return label->text == "ログアウトしました" && label->Object()->IsActiveInHierarchy();
        });
    };
    const Handle<DebugLogout> tool = Spawn("{}")->Add<DebugLogout>();
    AnswerLogout(4);
    tool->OnStartButton();
    ASSERT_TRUE(
        StepUntil([&] { return m_proxy.Exchanges("title/user/Logout").size() == 1 && !NetworkManager::IsExec(); }));
    Step(5);
    EXPECT_FALSE(told()) << "a refused logout";

    AnswerLogout(0);
    tool->OnStartButton();
    EXPECT_TRUE(StepUntil(told));
}

TEST_F(DebugAccount, TheLogoutToolsUserDeleteClearsTheWholeStoreWithoutARequest) {
    const Handle<DebugLogout> tool = Spawn("{}")->Add<DebugLogout>();
    tool->OnUserDelete();
    // There is no step between the call and this check, so the store has to be cleared within the
    // call itself.
    EXPECT_FALSE(Preferences::HasKey(GameDefine::sKEY_USERID));
    EXPECT_FALSE(Preferences::HasKey("SOUND_BGM"));
    // A request might start some frames later, so the game runs on before the exchanges of every
    // path are found empty.
    Step(5);
    EXPECT_TRUE(m_proxy.Exchanges().empty());
}

TEST_F(DebugAccount, AnAccountButtonShowsNameAndId) {
    const Handle<SceneObject> object = Spawn("{Label: {}}");
    const Handle<DebugStartButton> button = object->Add<DebugStartButton>();
    button->m_sButton = object->Get<Label>();
    button->Init("アリサ", "42", "g-1", "c");
    EXPECT_EQ(object->Get<Label>()->text, "アリサ ( ID : 42 )");
    EXPECT_EQ(button->m_sGUID, "g-1");
    EXPECT_EQ(button->m_sID, "42");
    EXPECT_EQ(button->m_sCOM, "c");
}

TEST_F(DebugAccount, TheAutomaticLoginCreatesAUserOnlyWithoutAStoredId) {
    // The first login creates the user whose id the second one finds stored.
    Preferences::DeleteKey(GameDefine::sKEY_USERID);
    // The order matters: the first pass leaves the stored id that the second relies on. The other
    // identity keys stay set in both passes, so the user id alone decides whether a user is
    // created.
    for (const bool stored : {false, true}) {
        const size_t before = m_proxy.Exchanges().size();
        Spawn("{}")->Add<DebugLogin>();
        // The proxy keeps the exchanges of both passes, so the second one waits for a total of two
        // home entries.
        ASSERT_TRUE(StepUntil([&] { return m_proxy.Exchanges("home/Enter").size() == (stored ? 2u : 1u); }, 3000));
        std::vector<std::string> paths;
        const auto all = m_proxy.Exchanges();
        // Starts at the count taken before this login, skips requests outside the API, and cuts
        // each path after its last api/, so that .../api/auth/Orv becomes auth/Orv.
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].path.find("/api/") != std::string::npos)
                paths.push_back(all[i].path.substr(all[i].path.rfind("api/") + 4));
        std::vector<std::string> expected{"title/server/Info", "title/server/Status", "auth/Orv"};
        // Creation belongs between the authorisation and the login, so it is added before the two
        // closing requests.
        if (!stored) expected.push_back("title/user/Create");
        expected.insert(expected.end(), {"title/user/Login", "home/Enter"});
        EXPECT_EQ(paths, expected) << "stored: " << stored;
    }
}
