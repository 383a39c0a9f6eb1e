// A field's warp gate, opened by the avatar against the server's replies: asked about, stamped, lit and told.
#include "engine/base/message_pack.h"
#include "game/field/player/actions/sub_portal.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/player/game_input_manager.h"
#include "game/field/population/game_gimmick_placed.h"
#include "game/messages/explore/gate_open_info.h"
#include "game/net/api/replies.h"
#include "game/tutorial/tutorial_manager.h"
#include "play/ui_driver.h"
#include "support/game_ui_fixture.h"
#include "support/proxied_sandbox.h"

namespace {

using Step_ = Game_Chara_MA_Player::eMainStep;

class GateActions : public GameUiTest, protected ProxiedSandbox {
protected:
    GateActions() {
        Spawn("{name: Input, Game_InputManager: {}}");
        m_player = Spawn("{name: Avatar, Game_Chara_MA_Player: {}}")->Get<Game_Chara_MA_Player>();
        m_gate =
            Spawn("{name: Gate, at: [0, 0, 1], Game_Gimmick_Portal: {m_iPortalId: 12}}")->Get<Game_Gimmick_Portal>();
    }

    void Frame() {
        Step();
        m_player->MoverUpdate_Viewer();
    }
    void Answer(const char* path, const std::string& body) { m_proxy.Spoil(path, FaultProxy::Answer(body)); }

    Handle<Game_Chara_MA_Player> m_player;
    Handle<Game_Gimmick_Portal> m_gate;
};

// The gate opens only once the server has taken its stamp; a refused question asks for no stamp, and a refused stamp
// leaves the gate shut and the avatar free to walk on.
TEST_F(GateActions, AGateOpensOnlyOnceTheServerTakesItsStamp) {
    const struct {
        const char* name;
        int info, stamp;
        bool stamped, opened;
    } cases[] = {
        {"stamp refused", 0, 3, true, false},
        {"question refused", 3, 0, false, false},
        {"taken", 0, 0, true, true},  // last: the opened gate goes on to its lesson
    };
    for (const auto& c : cases) {
        Answer("explore/field/gate/Info",
               MessagePack::Encode(GateInfoResponse{{.ERR = c.info}, MakeRef(GateOpenInfo{})}));
        Answer("explore/field/gate/Stamp", MessagePack::Encode(ResponseDataCommon{.ERR = c.stamp}));
        const size_t stamps = m_proxy.Exchanges("explore/field/gate/Stamp").size();
        ASSERT_TRUE(m_player->SetActionButtonFlag(m_gate)) << c.name;
        for (int i = 0; i < 600 && !m_gate->m_bUnlock; ++i) {
            Frame();
            if (i > 5 && m_player->GetMainStep() == Step_::Move) break;
        }
        EXPECT_EQ(m_proxy.Exchanges("explore/field/gate/Stamp").size() - stamps, c.stamped ? 1u : 0u) << c.name;
        EXPECT_EQ(m_gate->m_bUnlock, c.opened) << c.name;
        if (!c.opened) EXPECT_EQ(m_player->GetMainStep(), Step_::Move) << c.name;
    }
}

}  // namespace
