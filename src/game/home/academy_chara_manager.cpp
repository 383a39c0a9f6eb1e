/*
 * Builds the cast of the hall and keeps it in step with the ordered quests and the party's
 * equipment. InitLocation clears the old cast, gives spots to quest givers first and to the other
 * party members after them, and starts a CreateModel routine for each. A model waits in m_vLoading
 * until it is loaded and only then enters m_vLocInfo, the list that the equipment, talk and icon
 * methods walk. IsNeedUpdate compares that list with the givers the quests call for now.
 */
#include "game/home/academy_chara_manager.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_quest.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/field/player/game_chara_menu_ui_base.h"
#include "game/home/academy_talk_button.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"
#include "game/net/schema/quest.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/loading_manager.h"

COMPONENT(Academy_CharaManager, Component,
          FIELDS(m_trFrontUIRoot, m_trBackUIRoot, m_goTalkIconPrefab, m_atrMemberRoot, m_atrMemberSetRoot,
                 m_atrNPCRoot))

namespace {

constexpr float kFade = 0.5f;

const Ref<MasterQuestInfo::Npc_fd> AcademyEntry(const MasterQuestInfo& quest) {
    return quest.NPC_FD.Find([](const auto& npc) { return npc && npc->PLC == ENPCPlace::eACADEMY; });
}

}  // namespace

int Academy_CharaManager::GiverOf(const MasterQuestInfo& quest) {
    // The talk icon finds its quests by the academy entry's character, so the same character must stand for it.
    const Ref<MasterQuestInfo::Npc_fd> entry = AcademyEntry(quest);
    return entry ? entry->CHA_ID : 0;
}

// The digits after the prefix count from 1 and the poses from 0, so a 3 gives pose 2. A name
// without digits comes to -1 and a 12 to 11, which the clamp turns into 0 and 4.
int Academy_CharaManager::MotionOf(const std::string& spotName) {
    int number = 0;
    for (std::size_t i = kSpotPrefix; i < spotName.size() && std::isdigit(static_cast<unsigned char>(spotName[i])); ++i)
        number = number * 10 + (spotName[i] - '0');
    return std::clamp(number - 1, 0, kLastMotion);
}

List<Ref<MasterQuestInfo>> Academy_CharaManager::GetOrderQuestList() const {
    List<Ref<MasterQuestInfo>> quests = List<Ref<MasterQuestInfo>>::Empty();
    for (const Ref<QuestDetail>& status : GameStateManager::Instance()->sQuestStatusList) {
        // The limit counts quests in the order of the status list, before the sort, and two quests
        // of one giver take up two places.
        if (quests.Count() >= m_atrNPCRoot.Count()) break;
        if (!status || static_cast<EQuestSTT>(status->STT) != EQuestSTT::Ordering) continue;
        const Ref<MasterQuestInfo> master = MasterData::Quest->Find(status->DF);
        if (!master) {
            Log::Warning("存在しないマスタ：{}", status->DF);
            continue;
        }
        if (AcademyEntry(*master) && !quests.Contains(master)) quests.Add(master);
    }
    quests.Sort([](const auto& a, const auto& b) { return static_cast<int>(a->TYPE) < static_cast<int>(b->TYPE); });
    return quests;
}

// Equipment can be worked out only for a party member and with the inventory at hand; a giver from
// outside the party gets the character's default look.
Ref<MakeCharaData> Academy_CharaManager::LookOf(int charaDF) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<PartyMember> member = state->sParty ? state->sParty->GetMember(charaDF) : nullptr;
    const Ref<InventoryList> inventory = state->Inventory();
    if (member && inventory) return GameUtil::ConvertFromCharaDetail(member, inventory->All());
    return MakeCharaData::MakeDefaultData(charaDF, "");
}

void Academy_CharaManager::Init(bool update) {
    StartRoutine(InitLocation(update));
}

Routine Academy_CharaManager::InitLocation(bool update) {
    if (update) {
        LoadingManager::Enable(kFade);
        // The old cast may go only once the screen is black, or the player would see it vanish.
        co_await WaitUntil{[] { return LoadingManager::IsBlackOut(); }};
    }
    // Raised before new models are started, so that a CreateModel still waiting finds its own
    // number out of date and drops its model.
    ++m_iGeneration;
    for (const LocInfo& standing : m_vLocInfo) {
        if (standing.sModel) Destroy(standing.sModel->Object());
        if (standing.sButton) Destroy(standing.sButton->Object());
    }
    m_vLocInfo.Clear();
    // Destroying these also ends the waits in CreateModel, which check for a model that is gone.
    for (const Handle<Game_Chara_MenuUI_Base>& loading : m_vLoading)
        if (loading) Destroy(loading->Object());
    m_vLoading.Clear();

    List<std::pair<int, Handle<SceneObject>>> givers;
    for (const Ref<MasterQuestInfo>& quest : GetOrderQuestList()) {
        const int giver = GiverOf(*quest);
        // A character stands once however many quests it gives: quests of givers 7, 7 and 3 fill
        // two spots.
        if (giver <= 0 || givers.Exists([giver](const auto& placed) { return placed.first == giver; })) continue;
        if (!m_atrNPCRoot.HasIndex(givers.Count())) break;
        givers.Add({giver, m_atrNPCRoot[givers.Count()]});
    }

    List<int> members = List<int>::Empty();
    // A party member who already stands as a giver is left out, or it would appear twice.
    if (const Ref<PartyInfo> party = GameStateManager::Instance()->sParty)
        for (const Ref<PartyMember>& member : party->MMB)
            if (member && !givers.Exists([&](const auto& placed) { return placed.first == member->DF; }))
                members.Add(member->DF);

    List<std::pair<int, Handle<SceneObject>>> placed;
    const auto fill = [&](const List<Handle<SceneObject>>& spots) {
        for (const Handle<SceneObject>& spot : spots) {
            if (members.empty()) return;
            const int pick = Random::Range(0, members.Count());
            placed.Add({members[pick], spot});
            members.RemoveAt(pick);
        }
    };
    // The set spots are filled completely or not at all: with two of them, three members fill both
    // and the third goes to a member spot, while a single member leaves the set empty.
    if (members.Count() >= m_atrMemberSetRoot.Count() && !m_atrMemberSetRoot.empty()) fill(m_atrMemberSetRoot);
    fill(m_atrMemberRoot);

    for (const auto& [chara, spot] : givers) StartRoutine(CreateModel(chara, spot, kGiverMotion));
    for (const auto& [chara, spot] : placed) StartRoutine(CreateModel(chara, spot, MotionOf(spot->Name())));
    if (update) LoadingManager::Disable(kFade);
}

Routine Academy_CharaManager::CreateModel(int charaDF, Handle<SceneObject> root, int motionID) {
    const int generation = m_iGeneration;
    const Handle<Game_Chara_MenuUI_Base> model = Game_Chara_Base::MakeMenuChara_Player(LookOf(charaDF), false);
    if (!model) co_return;
    m_vLoading.Add(model);
    co_await WaitUntil{[model] { return !model || model->IsLoaded(); }};
    m_vLoading.Remove(model);
    // The model may have been destroyed during the wait, a rebuild may have started, or the spot
    // may be gone. A model that is still alive then belongs to no cast and has to be destroyed
    // here.
    if (!model || generation != m_iGeneration || !root) {
        if (model) Destroy(model->Object());
        co_return;
    }
    model->Object()->SetParent(root, Keep::Local);
    model->SetAnime(motionID);

    // A spot with a positive local z counts as the back of the hall, and its icon goes under the
    // back root.
    const bool behind = root->LocalPosition().z > 0;
    const Handle<Academy_TalkButton> icon =
        Util::InstantiateInChildren<Academy_TalkButton>(m_goTalkIconPrefab, behind ? m_trBackUIRoot : m_trFrontUIRoot);
    if (icon) icon->Init(charaDF, model);
    m_vLocInfo.Add({charaDF, model, icon});
}

// Both lists are sorted so that only who stands there matters: quest icons on 7 and 3 match givers
// 3 and 7. Until the tutorial quest is cleared the answer is no, whatever the cast.
bool Academy_CharaManager::IsNeedUpdate() const {
    if (!TutorialManager::Instance()->GetFlag(eTutorial::Main12_QuestClear)) return false;
    List<int> standing = List<int>::Empty();
    for (const LocInfo& info : m_vLocInfo)
        if (info.sButton && info.sButton->IsQuest()) standing.Add(info.iCharaDF);
    List<int> givers = List<int>::Empty();
    for (const Ref<MasterQuestInfo>& quest : GetOrderQuestList()) {
        const int giver = GiverOf(*quest);
        if (giver > 0 && !givers.Contains(giver)) givers.Add(giver);
    }
    standing.Sort();
    givers.Sort();
    return standing != givers;
}

void Academy_CharaManager::UpdateEquip() {
    bool rebuilt = false;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    for (const LocInfo& info : m_vLocInfo) {
        // For a character outside the party LookOf would give the default look, so such a model is
        // left as it is.
        if (!info.sModel || !state->sParty || !state->sParty->GetMember(info.iCharaDF)) continue;
        const Ref<MakeCharaData> look = LookOf(info.iCharaDF);
        const Ref<MakeCharaData> built = info.sModel->GetMakeCharaData();
        // A model is rebuilt only when its look has changed; one with no look on record is rebuilt
        // too.
        if (!look || (built && built->Compare(*look))) continue;
        info.sModel->MakeCharaObject(look, false, true, eAnimator::EnumMax);
        info.sModel->SetAnime(info.sModel->AnimID());
        rebuilt = true;
    }
    if (rebuilt) UpdateTalk();
}

void Academy_CharaManager::UpdateTalk() {
    for (const LocInfo& info : m_vLocInfo)
        if (info.sButton) info.sButton->UpdateTalkInfo();
}

void Academy_CharaManager::SetTalkIcon(bool enable) {
    for (const LocInfo& info : m_vLocInfo)
        if (info.sButton) info.sButton->SetDisp(enable);
}

void Academy_CharaManager::StopRandomVoice() {
    Academy_TalkButton::StopRandomMessage();
}
