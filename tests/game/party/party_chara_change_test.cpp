// The member change page over the sample tables: which characters it offers, page by page, and in which role.
#include <utility>
#include <vector>

#include "engine/render/screenshot.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_equip_base.h"
#include "game/hud/game_ui_common.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/party/party_edit_manager.h"
#include "support/content_ui_fixture.h"
#include "support/records.h"

namespace {

using Cards = std::vector<std::pair<int, std::string>>;

// 1 leads, 3 and 4 stand in slots 2 and 4; 5, 6 and 7 are outside the formation.
constexpr const char* kParty = R"({
    FRM: [{NO: 1, DF: 1, IA: 1}, {NO: 2, DF: 3, IA: 1}, {NO: 4, DF: 4, IA: 0}],
    MMB: [{DF: 1, LV: 3, EQU: {WR: 0}}, {DF: 3, LV: 2, EQU: {WR: 0}}, {DF: 4, LV: 2, EQU: {WR: 0}},
          {DF: 5, LV: 1, EQU: {WR: 0}}, {DF: 6, LV: 1, EQU: {WR: 0}}, {DF: 7, LV: 1, EQU: {WR: 0}}]})";

class PartyCharaChangeTest : public ContentUiTest {
protected:
    PartyCharaChangeTest() {
        m_page = Resources::Instantiate<PartyEditCharaChange>("UI/UI_Party/PartyEditCharaChange",
                                                              Game_UI_Common::Instance()->m_trCancelEnableRoot);
    }

    void Open(int target, const char* party = kParty) {
        GameStateManager::Instance()->sParty = Record<PartyInfo>(party);
        m_page->Bringin();
        m_page->Init(target, GameStateManager::Instance()->sParty);
        Step(1);
    }

    // Each card that shows, with the text of its role.
    Cards Shown() const {
        Cards shown;
        for (const Handle<PartyEditMemberInfo>& card : m_page->Cards())
            if (card->Object()->IsActiveInHierarchy())
                shown.emplace_back(card->Info() ? card->Info()->DF : 0,
                                   card->Object()->FindChild("Info/Role/Caption")->Get<Label>()->text);
        return shown;
    }
    std::string PageLabel() const { return Named<Label>("Page")->text; }
    // Both page arrows, or neither.
    bool ArrowsShown() const {
        const bool next = m_page->Object()->FindDescendant("Next")->IsActiveInHierarchy();
        EXPECT_EQ(m_page->Object()->FindDescendant("Prev")->IsActiveInHierarchy(), next) << "one arrow alone";
        return next;
    }

    Handle<PartyEditCharaChange> m_page;
};

TEST_F(PartyCharaChangeTest, OffersThePartyWithoutTheTargetThreeAPageWithTheirRoles) {
    const struct {
        const char* what;
        int target;
        bool field;
        Cards first;
        std::string label;
        bool arrows;
    } cases[] = {
        {"without the leader at home", 0, false, {{3, "MEMBER"}, {4, "MEMBER"}, {5, ""}}, "1/2", true},
        {"without a member; the leader is offered", 4, false, {{1, "LEADER"}, {3, "MEMBER"}, {5, ""}}, "1/2", true},
        {"on the field only the formation", 0, true, {{3, "MEMBER"}, {4, "MEMBER"}}, "1/1", false},
        {"on the field without a member", 3, true, {{1, "LEADER"}, {4, "MEMBER"}}, "1/1", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        AssumeScene(test.field ? eSystemMenuKind::Field : eSystemMenuKind::Academy);
        Open(test.target);
        EXPECT_EQ(Shown(), test.first);
        EXPECT_EQ(PageLabel(), test.label);
        EXPECT_EQ(ArrowsShown(), test.arrows);
    }
}

TEST_F(PartyCharaChangeTest, ThePagesTurnRoundBothWays) {
    Open(0);
    ASSERT_EQ(m_page->PageMax(), 2);
    m_page->OnNextPage();
    EXPECT_EQ(Shown(), (Cards{{6, ""}, {7, ""}})) << "the last page's third card is hidden";
    EXPECT_EQ(PageLabel(), "2/2");
    m_page->OnNextPage();
    EXPECT_EQ(PageLabel(), "1/2") << "past the last comes the first";
    EXPECT_EQ(Shown().front().first, 3);
    m_page->OnPrevPage();
    EXPECT_EQ(PageLabel(), "2/2") << "before the first comes the last";
    m_page->OnPrevPage();
    EXPECT_EQ(PageLabel(), "1/2");
    StepSeconds(1);
    Screenshot::Save("party_chara_change.png");

    // Seven to offer make three pages, which go back one at a time.
    Open(0, R"({FRM: [{NO: 1, DF: 1, IA: 1}], MMB: [{DF: 1, LV: 3, EQU: {WR: 0}}, {DF: 2, LV: 1, EQU: {WR: 0}},
                {DF: 3, LV: 1, EQU: {WR: 0}}, {DF: 4, LV: 1, EQU: {WR: 0}}, {DF: 5, LV: 1, EQU: {WR: 0}},
                {DF: 6, LV: 1, EQU: {WR: 0}}, {DF: 7, LV: 1, EQU: {WR: 0}}, {DF: 8, LV: 1, EQU: {WR: 0}}]})");
    ASSERT_EQ(m_page->PageMax(), 3);
    for (const char* label : {"3/3", "2/3", "1/3"}) {
        m_page->OnPrevPage();
        EXPECT_EQ(PageLabel(), label);
    }
}

// Each card shows its character's model, built from the character's look; a hidden card keeps none.
TEST_F(PartyCharaChangeTest, EachShownCardStandsItsCharactersModel) {
    Open(0);
    m_page->OnNextPage();
    const List<Handle<PartyEditMemberInfo>>& cards = m_page->Cards();
    ASSERT_EQ(Shown(), (Cards{{6, ""}, {7, ""}}));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Handle<Game_Chara_Equip_Base> model = cards[i]->Model();
        ASSERT_TRUE(model);
        ASSERT_TRUE(StepUntil([&] { return model->IsLoaded(); }));
        const Ref<MakeCharaData> look =
            GameUtil::ConvertFromCharaDetail(cards[i]->Info(), GameStateManager::Instance()->Inventory()->All());
        EXPECT_TRUE(look->Compare(*model->GetMakeCharaData()));
    }
    EXPECT_FALSE(cards[2]->Model());
    StepSeconds(1);
    Screenshot::Save("party_chara_change_models.png");
}

// A party of the leader alone has nobody to offer: no page, no card and no arrow; the label reads 0/0. Turning
// pages then stays there.
TEST_F(PartyCharaChangeTest, WithNobodyToOfferThePageIsEmpty) {
    Open(0, "{FRM: [{NO: 1, DF: 1, IA: 1}], MMB: [{DF: 1, LV: 3, EQU: {WR: 0}}]}");
    EXPECT_EQ(m_page->PageMax(), 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(PageLabel(), "0/0");
    EXPECT_FALSE(ArrowsShown());
    m_page->OnNextPage();
    m_page->OnPrevPage();
    EXPECT_EQ(m_page->PageIndex(), 0);
    EXPECT_EQ(PageLabel(), "0/0");
    // No party at all, as before the first login.
    m_page->Init(0, nullptr);
    EXPECT_EQ(PageLabel(), "0/0");
    EXPECT_TRUE(Shown().empty());
}

// The page comes in, and goes out by its back button and switches itself off.
TEST_F(PartyCharaChangeTest, ComesInAndGoesOutByItsBackButton) {
    Open(0);
    EXPECT_TRUE(m_page->Object()->IsActive());
    EXPECT_TRUE(m_page->Object()->FindChild("Moving/Body/List")->IsActive());
    UiDriver::Tap("Bar/Back");
    EXPECT_TRUE(StepUntil([this] { return !m_page->Object()->IsActive(); }));
}

}  // namespace
