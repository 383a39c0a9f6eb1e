/*
 * Fills the skill list window through its four ways in and reads the shown text back as joined
 * strings. The way in decides the tabs: a party member gets status, skills and equipment, a bare
 * character id gets no equipment, and the two forms that take a detail with an inventory leave out
 * the status. The fixture starts a test with an empty window, so an Init call has to come before
 * tabs are tapped or Page is read.
 */
#include "game/party/skill_list_window.h"

#include "engine/widgets/picture.h"
#include "game/audiofx/bundle_fixture.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/panel_fixture.h"
#include "game/party/skill_list_item.h"

namespace {

using testing::ElementsAre;
using testing::StartsWith;

class SkillListWindowTest : public PanelTest {
protected:
    // The initializer of m_window runs before this body, so the window is built first; the
    // pictures only have to be in place before a test calls one of the Init methods.
    SkillListWindowTest() {
        for (const int look : {2, 3}) CachedBundleTest::InstallSample(UIDefine::GetCharaRawImagePath(look), ".svg");
    }

    static std::string Tabs() { return TextOf(SceneObject::Find("Tabs")); }

    Handle<SkillListWindow> m_window = Make<SkillListWindow>("UI/Party/SkillListWindow");
};

TEST_F(SkillListWindowTest, AMemberShowsItsFoodBonusItsSkillsAndItsEquipment) {
    const auto member = MakeRef(PartyMember{.DF = 3, .LV = 1, .EQU = MakeRef<EquipData>(), .FDM = 2});
    member->EQU->BD = Own(kUniform);
    member->EQU->WR = Own(kStaff);
    // The sword is owned but not worn, so the equipment tab must list just the uniform and the
    // staff.
    Own(kSword);
    m_window->InitCharaStatus(member);
    EXPECT_EQ(Tabs(), "ステータス キャラスキル 装備スキル");
    EXPECT_EQ(TextOf(SceneObject::Find("NamePlate")), "リゼット 1 Lv");
    EXPECT_THAT(TextOf(SceneObject::Find("Page")), StartsWith("現在のステータス HP 133 "));  // 108, and 25 from food

    UiDriver::Tap("装備スキル");
    EXPECT_EQ(TextOf(SceneObject::Find("Page")), "学院の制服 スキルなし 星見の杖 1 スターライト");
    EXPECT_GT(SceneObject::Find("2005")->Position().y, SceneObject::Find("3002")->Position().y);

    UiDriver::Tap("キャラスキル");
    EXPECT_EQ(TextOf(SceneObject::Find("Page")), "まどろみの星 詳細 星の導き Lv 10 詳細");
    UiDriver::Tap("001/Detail");
    UiDriver::Wait("眠り付与確率25%");
    UiDriver::Back();
    // Waits until the first dialog has left, or the check that no skill dialog is shown below
    // could meet this one.
    UiDriver::Gone("スキル詳細");
    // The member is level 1 and this skill is marked Lv 10, so its detail button brings up the
    // common dialog in place of the skill's description.
    UiDriver::Tap("010/Detail");
    UiDriver::Wait("Dialog_Common00");
    EXPECT_FALSE(UiDriver::IsShown("スキル詳細"));
}

TEST_F(SkillListWindowTest, AStrangerHasNoLevelAndNoEquipment) {
    m_window->InitCharaParam(3, 1);
    EXPECT_EQ(Tabs(), "ステータス キャラスキル");
    EXPECT_EQ(TextOf(SceneObject::Find("NamePlate")), "リゼット");
    // The same character reads 108 here and 133 as a member, because no food bonus is added.
    EXPECT_THAT(TextOf(SceneObject::Find("Page")), StartsWith("基本ステータス HP 108 "));
    UiDriver::Tap("Close");
    // Nothing on it takes a tap while it goes out.
    EXPECT_FALSE(UiDriver::CanTap("キャラスキル") || UiDriver::CanTap("Close"));
    EXPECT_TRUE(StepUntil([&] { return !m_window; }));
}

// A window shown again for another character, as a second member's detail is, holds only that one's skills.
TEST_F(SkillListWindowTest, AWindowShownAgainForAnotherCharacterHoldsOnlyItsSkills) {
    const auto skills = [](const Handle<SkillListWindow>& window, int chara) {
        window->InitCharaParam(chara, 1);
        UiDriver::Tap("キャラスキル");
        return TextOf(SceneObject::Find("Page"));
    };
    skills(m_window, 3);
    const std::string again = skills(m_window, 2);
    // Removed at once, because the helper finds Page by name and must now read the fresh window,
    // whose text serves as the expected value.
    DestroyImmediate(m_window->Object());
    EXPECT_EQ(again, skills(Make<SkillListWindow>("UI/Party/SkillListWindow"), 2));
}

TEST_F(SkillListWindowTest, TheOtherFormsOpenOnTheirSkillTab) {
    const Ref<CharaDetail> chara = Avatar(20);
    chara->EQU->BD = Own(kUniform);
    chara->MK = MakeRef<AppearanceInfo>();
    chara->MK->GEN = 2;
    m_window->InitCharaSkillOnly(chara, State().Inventory()->All());
    // The portrait's texture may arrive some frames after the Init call, so it is awaited and not
    // read directly.
    EXPECT_TRUE(StepUntil([] { return static_cast<bool>(Named<Picture>("Portrait")->texture); }));
    EXPECT_EQ(Tabs(), "キャラスキル");
    EXPECT_EQ(TextOf(SceneObject::Find("Page")), "フラスコショット 詳細 首席の貫禄 詳細");

    Destroy(m_window->Object());
    // This form adds the equipment tab and opens on it, while InitCharaSkillOnly offers the
    // character's own skills alone.
    Make<SkillListWindow>("UI/Party/SkillListWindow")->Init(chara, State().Inventory()->All());
    EXPECT_EQ(Tabs(), "キャラスキル 装備スキル");
    EXPECT_EQ(TextOf(SceneObject::Find("Page")), "学院の制服 スキルなし");
}

}  // namespace
