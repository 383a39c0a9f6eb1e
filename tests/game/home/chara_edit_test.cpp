// The avatar editor over a real sandbox: what each tab offers, how gender keeps the hair, and what deciding stores.
#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "engine/base/message_pack.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_input.h"
#include "game/core/state/game_state_manager.h"
#include "game/home/chara_edit_manager.h"
#include "game/messages/home/salon.h"
#include "game/net/schema/equipment.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "support/sandbox_home_fixture.h"

namespace {

using namespace UiDriver;
using testing::ElementsAre;

class CharaEditor : public SandboxHomeTest {
protected:
    // A woman with the first of everything, as the title makes her.
    CharaEditor() {
        const auto look = MakeRef<AppearanceInfo>(2, 1, 1, 1, 1, 1);
        look->NAME = "ミラ";
        NetworkManager::SalonChoose(1, look, nullptr);
        EXPECT_TRUE(StepUntil([] { return !NetworkManager::IsExec(); }));
    }

    // Opens it as the other menu does, over the sandbox's salon info changed by `edit`.
    void Open(const std::function<void(SalonInfo&)>& edit = nullptr) {
        NetworkManager::SalonInfo(Unowned([this, edit](Ref<SalonInfoResponse> res) {
            if (edit) edit(*res->API);
            m_editor = CharaEditManager::Create(m_systemUi);
            m_editor->Init(res->API, Unowned([this](bool changed) { m_exits.push_back(changed); }), true);
        }));
        ASSERT_TRUE(StepUntil([this] { return m_editor && IsShown("決定"); }));
        StepSeconds(0.5f);
    }
    void OpenTab(const char* caption) {
        Tap(caption);
        StepSeconds(0.6f);
    }
    // Opens the editor and decides on a man, which asks first.
    void DecideAsAMan() {
        Open();
        OpenTab("性別");
        Tap("男性");
        Tap("決定");
        Wait("性別が変更されています。*");
        Tap("はい");
    }
    template <class Item>
    std::vector<Handle<Item>> Shown() const {
        std::vector<Handle<Item>> items;
        for (const Handle<Item>& item : m_editor->Object()->GetAllInChildren<Item>())
            if (item->Object()->IsActiveInHierarchy()) items.push_back(item);
        return items;
    }
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (const auto& swatch : Shown<CharaEditColorItem>()) marks.push_back(swatch->Select());
        return marks;
    }
    Handle<TextInput> Input() const { return m_editor->Object()->FindDescendant("Input")->Get<TextInput>(); }
    // As typed and submitted with the return key.
    void Name(const char* name) {
        Input()->SetValue(name);
        Input()->Submit();
        Step();
    }
    std::string Title() const { return m_editor->Object()->FindDescendant("Ribbon")->GetInChildren<Label>()->text; }

    Handle<CharaEditManager> m_editor;
    std::vector<bool> m_exits;
};

TEST_F(CharaEditor, EachTabOffersTheIdsThatTheColoursAllow) {
    Open([](SalonInfo& info) {
        info.PARTS->HAI_C = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        info.MAKE->EYE = 3;
    });
    EXPECT_EQ(Title(), "名前");

    OpenTab("目");
    EXPECT_EQ(Title(), "目の色と形");
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, true, false, false, false, false}));
    std::vector<std::string> icons;
    for (const auto& form : Shown<CharaEditFormItem>())
        icons.push_back(form->Object()->FindChild("Icon")->Get<Sprite>()->sprite);
    EXPECT_THAT(icons, ElementsAre("icon_make_eye_01", "icon_make_eye_02", "icon_make_eye_03", "icon_make_eye_04"));
    EXPECT_EQ(Shown<CharaEditColorItem>()[2]->Object()->FindChild("Chip")->Get<Sprite>()->color,
              Color::FromRgb(0xc19d06));

    // Nine hair colours on offer, seven swatches to show them.
    OpenTab("髪");
    EXPECT_EQ(Shown<CharaEditColorItem>().size(), 7u);
    Tap(Shown<CharaEditColorItem>()[6]->Object()->Path());
    EXPECT_EQ(m_editor->Preview()->hairColor, 7);
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false, false, false, true})) << "only the tapped one";
    Tap(Shown<CharaEditFormItem>()[3]->Object()->Path());
    EXPECT_EQ(m_editor->Preview()->hairId, 4);

    OpenTab("肌");
    EXPECT_EQ(Title(), "肌の色");
    EXPECT_EQ(Shown<CharaEditColorItem>().size(), 4u);
    EXPECT_TRUE(Shown<CharaEditFormItem>().empty());
}

// A swatch or an icon stands for the id at its place in its tab's own list, and changes only that tab's part.
TEST_F(CharaEditor, EachTabsChoiceSetsItsOwnPartFromItsOwnIds) {
    Open([](SalonInfo& info) {
        info.PARTS->SKI = {3, 4};
        info.PARTS->EYE = {5, 6, 7};
        info.PARTS->FAC = {8, 9};
        info.PARTS->HAI_C = {10, 11};
        info.PARTS->HAI = {12, 13};
    });
    const auto look = [this] {
        const MakeCharaData& shown = *m_editor->Preview();
        return std::vector<int>{shown.skinColor, shown.eyeColor, shown.eyeId, shown.hairColor, shown.hairId};
    };
    OpenTab("肌");
    Tap(Shown<CharaEditColorItem>()[1]->Object()->Path());
    EXPECT_EQ(look(), (std::vector<int>{4, 1, 1, 1, 1}));
    OpenTab("目");
    Tap(Shown<CharaEditColorItem>()[2]->Object()->Path());
    Tap(Shown<CharaEditFormItem>()[0]->Object()->Path());
    EXPECT_EQ(look(), (std::vector<int>{4, 7, 8, 1, 1}));
    OpenTab("髪");
    Tap(Shown<CharaEditColorItem>()[0]->Object()->Path());
    Tap(Shown<CharaEditFormItem>()[1]->Object()->Path());
    EXPECT_EQ(look(), (std::vector<int>{4, 7, 8, 10, 13}));
}

// Each tab shows its own panel alone: the name's and the gender's panels do not stand over the swatches of a part.
TEST_F(CharaEditor, EachTabShowsOnlyItsOwnPanel) {
    Open();
    const auto shown = [this] {
        std::vector<bool> panels;
        for (const char* panel : {"NamePanel", "GenderPanel", "HeadPanel"})
            panels.push_back(m_editor->Object()->FindDescendant(panel)->IsActive());
        return panels;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    OpenTab("髪");
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    OpenTab("性別");
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(Shown<CharaEditColorItem>().empty());
    OpenTab("肌");
    OpenTab("名前");
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Shown<CharaEditColorItem>().empty());
}

TEST_F(CharaEditor, AGenderBringsBackOnlyItsOwnHairForm) {
    Open();
    ASSERT_EQ(m_editor->Preview()->raceKind, eRaceKind::Human_Female);
    m_editor->Preview()->hairId = 3;
    OpenTab("性別");
    Tap("男性");
    EXPECT_EQ(std::tuple(m_editor->Preview()->raceKind, m_editor->Preview()->hairId),
              std::tuple(eRaceKind::Human_Male, 2));
    // The preview is built anew as the man's body.
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(SceneObject::Find("body0001")); }));
    m_editor->Preview()->hairId = 4;
    m_editor->Preview()->eyeColor = 6;
    Tap("女性");
    EXPECT_EQ(std::tuple(m_editor->Preview()->hairId, m_editor->Preview()->eyeColor), std::tuple(3, 6));
    Tap("男性");
    EXPECT_EQ(m_editor->Preview()->hairId, 4);
}

TEST_F(CharaEditor, ADecidedLookIsStoredCopiedAndReportedAfterTheEditorCloses) {
    Open();
    // Back to the opening gender, nothing is asked.
    OpenTab("性別");
    Tap("男性");
    Tap("女性");
    OpenTab("名前");
    // Typed and decided without the return key.
    Input()->SetValue("");
    Tap("Input");
    Type("ユイ");
    Tap("決定");
    EXPECT_TRUE(SceneObject::FindAll<AudioSource>().Exists([](const Handle<AudioSource>& source) {
        return source->clip && source->IsPlaying() && source->clip->name == "system_002";
    })) << "the decision is heard";
    // The decided look sparkles with its own gender's effect until the editor closes.
    const auto lit = [this](const char* effect) {
        const Handle<SceneObject> object = m_editor ? m_editor->Object()->FindChild(effect) : nullptr;
        return object && object->IsActive();
    };
    EXPECT_TRUE(StepUntil([&] { return lit("Stage/EffectW"); }, 120));
    EXPECT_FALSE(lit("Stage/EffectM"));
    ASSERT_TRUE(StepUntil([this] { return !m_exits.empty(); }, 300));
    EXPECT_THAT(m_exits, ElementsAre(true));
    EXPECT_FALSE(m_editor);
    EXPECT_EQ(GameStateManager::Instance()->UserName(), "ユイ");
    EXPECT_EQ(GameStateManager::Instance()->sParty->GetMember(1)->MK->NAME, "ユイ");

    DecideAsAMan();
    EXPECT_TRUE(StepUntil([&] { return lit("Stage/EffectM"); }, 120));
    EXPECT_FALSE(lit("Stage/EffectW"));
    ASSERT_TRUE(StepUntil([this] { return m_exits.size() == 2; }, 300));
    EXPECT_EQ(GameStateManager::Instance()->sParty->GetMember(1)->GEN, 1);
}

// What the new gender cannot wear the server takes off, and the party then wears what the server says.
TEST_F(CharaEditor, ANewGenderWearsWhatTheServerLeftOn) {
    const Ref<PartyMember> before = GameStateManager::Instance()->sParty->GetMember(1);
    ASSERT_TRUE(before && before->EQU && before->EQU->BD != 0);
    const auto detail = MakeRef<CharaDetail>();
    detail->DF = 1;
    detail->MK = MakeRef<AppearanceInfo>(1, 1, 1, 1, 1, 1);
    detail->MK->NAME = "ミラ";
    detail->EQU = MakeRef(*before->EQU);
    detail->EQU->BD = 0;
    SalonChooseResponse reply;
    reply.ERR = 0;
    reply.API = MakeRef(SalonChoose{detail});
    m_proxy.Spoil("home/salon/Choose", FaultProxy::Answer(MessagePack::Encode(reply)));

    DecideAsAMan();
    ASSERT_TRUE(StepUntil([this] { return !m_exits.empty(); }, 300));
    const Ref<PartyMember> after = GameStateManager::Instance()->sParty->GetMember(1);
    EXPECT_EQ(after->GEN, 1);
    EXPECT_EQ(after->EQU->BD, 0) << "the body the man cannot wear is off";
}

// The name curved over the character is the one last entered.
TEST_F(CharaEditor, TheNameOverTheCharacterIsTheOneEntered) {
    Open();
    const auto shown = [this] {
        std::string letters;
        for (const Handle<Label>& letter : m_editor->Object()->FindDescendant("PlayerName")->GetAllInChildren<Label>())
            if (letter->Object()->IsActiveInHierarchy()) letters += letter->text;
        return letters;
    };
    EXPECT_EQ(shown(), "ミラ");
    OpenTab("名前");
    Name("ナギ");
    EXPECT_EQ(shown(), "ナギ");
}

TEST_F(CharaEditor, ARefusedLookChangesNothingAndBackReportsNoChange) {
    Open();
    m_proxy.Spoil("home/salon/Choose", FaultProxy::Refusal("その名前は使えません。", 1));
    Name("ダメ");
    Tap("決定");
    Wait("その名前は使えません。");
    Tap("OK");
    EXPECT_EQ(GameStateManager::Instance()->UserName(), "ミラ");
    EXPECT_TRUE(m_exits.empty());
    // The empty name cannot be sent.
    Input()->SetValue("");
    EXPECT_FALSE(CanTap("決定"));
    Back();
    ASSERT_TRUE(StepUntil([this] { return !m_exits.empty(); }));
    EXPECT_THAT(m_exits, ElementsAre(false));
}

}  // namespace
