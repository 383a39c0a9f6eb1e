/*
 * Previews a character's next limit break, asks for its cost in badges and, separately, presents
 * the finished break. LimitbreakWindow fills one column per grade and opens the confirm window,
 * which compares the badges held with the cost. The presentation is led by
 * LimitbreakDirectionManager: its Init wires the timed events and builds two rows of stars, and
 * has to run before Play. Play shows the old stars, and the events then add the new one and bring
 * up the OK button.
 */
#include "game/party/limitbreak_window.h"

#include <cstdlib>

#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/net/schema/chara.h"
#include "game/party/training_limitbreak_mark.h"
#include "game/party/training_param.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"

COMPONENT(TrainingExeedNumInfo, Game_UI_Status_Base, FIELDS(m_txIcon, m_sLabel))
COMPONENT(LimitbreakConfirmWindow, UIWindowBase,
          FIELDS(m_sEnough, m_sNotEnough, m_goOKButton, m_sCancelText, m_sContent))
COMPONENT(LimitbreakWindow, UIWindowBase, FIELDS(m_asParam, m_sConfirm), METHODS(OnConfirm, OnDecide))
COMPONENT(LimitbreakDirectionStar, Component, FIELDS(m_sGrid, m_goStarPrefab))
COMPONENT(LimitbreakDirectionAnim, Component, FIELDS(m_sAnim),
          METHODS(OnMoveFowardEvent, OnAddStarEvent, OnFinishEvent))
COMPONENT(LimitbreakDirectionManager, Component,
          FIELDS(m_sName, m_txCharaPic, m_sNowLvMax, m_sNextLvMax, m_sOKButton, m_sAnim, m_sStar, m_sStar_over7,
                 m_sBigStar, m_bAddBigStar, m_iBigStarNum),
          METHODS(OnClose, OnCloseEnd))

namespace {

constexpr int kLevelsPerGrade = 10;
constexpr int kStarsPerRow = 6;
constexpr const char* kAppear = "Appear";
// When the stars come forward and when the new one is added, in the presentation's way in.
constexpr float kMoveForwardSeconds = 0.3f;
constexpr float kAddStarSeconds = 0.5f;

// The badge is an item of the character's own, named by EXC in its master row; without a row the
// count is 0.
int BadgesOf(int df) {
    const Ref<MasterChara> row = MasterData::Chara->Load(df);
    return row ? GameStateManager::Instance()->GetWealth(row->EXC) : 0;
}

}  // namespace

// The badges.

void TrainingExeedNumInfo::Init(int value, int charaID) {
    // Both values start equal, so the number stands still on opening. SetTarget later moves only
    // the target, and OnUpdate runs the shown number towards it.
    m_iTargetValue = m_iDispValue = value;
    m_sLabel->text = Format::Number(value, "N0");
    if (m_txIcon) UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(charaID, true), m_txIcon);
}

void TrainingExeedNumInfo::OnUpdate() {
    Lerp(m_sLabel, m_iDispValue, m_iTargetValue);
}

// The cost.

void LimitbreakConfirmWindow::Info::Init(int charaDF, int now, int result) const {
    UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(charaDF, true), txFaceIcon);
    sHaveNum->text = Format::Number(now, "N0");
    // A negative result is shown as the amount missing: with 3 held and 5 needed the result is -2
    // and the label reads 2.
    sResultNum->text = Format::Number(result >= 1 ? result : std::abs(result), "N0");
}

void LimitbreakConfirmWindow::Init(int charaDF, int now, int need) {
    Bringin();
    // Holding exactly the cost is enough: 5 held and 5 needed leaves 0, which is not short.
    m_bShort = now - need < 0;
    m_sEnough.goRoot->SetActive(!m_bShort);
    m_goOKButton->SetActive(!m_bShort);
    m_sNotEnough.goRoot->SetActive(m_bShort);
    // When badges are short the OK button is hidden, so the cancel button is the one that
    // acknowledges the message.
    m_sCancelText->text = m_bShort ? "OK" : "いいえ";
    m_sContent->text = m_bShort ? "限界キャンディが不足しています" : "限界キャンディを消費して\r\n限界突破しますか？";
    (m_bShort ? m_sNotEnough : m_sEnough).Init(charaDF, now, now - need);
}

// The window.

int LimitbreakWindow::Need(int grade) {
    const Ref<Formula> curve = GameStateManager::Instance()->sLimitbreakEXPCoef;
    // Without a cost curve the need is 0, and the confirm window then counts any holding as
    // enough.
    return curve ? curve->GetIncrease(grade) : 0;
}

void LimitbreakWindow::Init(Ref<CharaDetail> target) {
    // The confirm window may still be open from an earlier visit, so it is hidden before this
    // window comes in.
    m_sConfirm->Object()->SetActive(false);
    Bringin();
    m_sTarget = std::move(target);
    // This reference points into m_sTarget, so it has to be taken after the move above.
    const Ref<CharaStatus>& status = m_sTarget->STT;
    const Ref<MasterChara> row = MasterData::Chara->Load(m_sTarget->DF);
    for (int i = 0; i < m_asParam.Count(); ++i) {
        // Column 0 is the present state and each further column one grade on: with a cap of 50 and
        // grade 2, column 1 shows Lv60 and grade 3.
        const int cap = status->LVCAP + kLevelsPerGrade * i;
        m_asParam[i].sLimitbreak->Init(status->GRD + i);
        m_asParam[i].sNowLV->text = "Lv" + std::to_string(cap);
        // The stats are those at the column's cap, not at the character's present level.
        if (row) m_asParam[i].sParam->Init(row->GetParam(cap, status->FDM));
    }
}

void LimitbreakWindow::OnConfirm() {
    if (!m_sTarget) return;
    SystemSound::Play(SystemSound::kPress);
    m_sConfirm->Init(m_sTarget->DF, BadgesOf(m_sTarget->DF), Need(m_sTarget->STT->GRD));
}

// The request is the training page's; the window closes when the server has answered.
void LimitbreakWindow::OnDecide() {
    m_sConfirm->OnClose();
}

void LimitbreakWindow::OnClose() {
    // The confirm window is closed along with its parent, so it does not stay open by itself.
    if (m_sConfirm->Object()->IsActive()) m_sConfirm->OnClose();
    UIWindowBase::OnClose();
}

// Stars.

void LimitbreakDirectionStar::Init(int max) {
    for (int i = 1; i < max; ++i) Util::InstantiateInChildren(m_goStarPrefab, m_sGrid->Object());
    m_vStarList.Clear();
    int index = 0;
    // The list takes in every child of the grid, in order, and the index in this list is what the
    // later calls compare with the star count.
    for (const Handle<SceneObject>& star : m_sGrid->Object()->Children()) {
        m_vStarList.Add(star->GetInChildren<ClipPlayer>(Inactive::Include));
        star->SetName(Format::Number(index++, "D2"));
        star->SetActive(false);
    }
    // Hidden stars keep their cells, so one that appears later does not shift the others.
    m_sGrid->skipInactive = false;
    m_sGrid->LayOut();
}

void LimitbreakDirectionStar::InitDefault(int now) {
    m_sGrid->Object()->SetActive(true);
    for (int i = 0; i < m_vStarList.Count(); ++i) {
        // A count of zero or less hides the whole row, which is how the second row stays empty up
        // to six stars: 4 - 6 = -2.
        m_vStarList[i]->Object()->SetActive(i < now);
        m_vStarList[i]->Stop();
        // These stars were there before the break, so they have to stand still; ExecAddAnim plays
        // the new ones.
        m_vStarList[i]->autoPlay = false;
    }
}

void LimitbreakDirectionStar::InitAdd(int num) {
    StartRoutine(ExecAddAnim(num));
}

Routine LimitbreakDirectionStar::ExecAddAnim(int num) {
    co_await NextFrame{};
    for (int i = 0; i < m_vStarList.Count(); ++i) {
        const Handle<ClipPlayer> star = m_vStarList[i];
        // The old state has to be read before SetActive changes it, since only a star that was
        // hidden and now shows is animated. Going from 6 to 7 stars, the first row gets 7 and
        // animates nothing, while the second gets 1 and animates its first star.
        const bool was = star->Object()->IsActive();
        star->Object()->SetActive(i < num);
        if (was || i >= num) continue;
        star->SetEnabled(true);
        star->Stop();
        // Sampling the clip at 0 puts the star into its first pose before playback begins.
        star->Sample(kAppear, 0);
        star->Play(kAppear);
    }
}

int LimitbreakDirectionStar::Shown() const {
    return m_vStarList.FindAll([](const auto& star) { return star->Object()->IsActive(); }).Count();
}

// The presentation.

void LimitbreakDirectionAnim::Init() {
    m_sAnim->SetInEndMethod(Object(), "OnFinishEvent");
}

void LimitbreakDirectionAnim::PlayInAnim() {
    m_sAnim->PlayInAnimation();
    // A replay must not receive the events of an earlier run that is still waiting.
    StopAllRoutines();
    // The handle is passed as a parameter because parameters are copied into the coroutine's
    // frame; a capture would be gone with the temporary lambda at the first wait. It is tested
    // after each wait, as the object may have been destroyed meanwhile.
    StartRoutine([](Handle<LimitbreakDirectionAnim> self) -> Routine {
        co_await WaitSeconds{kMoveForwardSeconds};
        if (self) self->OnMoveFowardEvent();
        // The second wait covers only the difference: 0.3 s and then 0.2 s bring the star in at
        // 0.5 s.
        co_await WaitSeconds{kAddStarSeconds - kMoveForwardSeconds};
        if (self) self->OnAddStarEvent();
    }(this));
}

void LimitbreakDirectionAnim::PlayOutAnim(Handle<SceneObject> target, std::string method) {
    // The end method is set before the clip starts. It is found by name, so renaming the method
    // means changing the string as well.
    m_sAnim->SetOnEndMethod(std::move(target), std::move(method));
    m_sAnim->PlayOutAnimation();
}

void LimitbreakDirectionAnim::AddEvent(Callback<> moveForward, Callback<> addStar, Callback<> finish) {
    m_sMoveFowardEvent = std::move(moveForward);
    m_sAddStarEvent = std::move(addStar);
    m_sFinishEvent = std::move(finish);
}

void LimitbreakDirectionManager::Init() {
    m_sAnim->Init();
    m_sAnim->AddEvent({this, &LimitbreakDirectionManager::OnMoveFoward}, {this, &LimitbreakDirectionManager::OnAddStar},
                      {this, &LimitbreakDirectionManager::OnAnimFinish});
    m_sStar->Init(kStarsPerRow);
    m_sStar_over7->Init(kStarsPerRow);
}

void LimitbreakDirectionManager::Play(int charaDF, int nowLVMax, int nextLVMax, int nowStar, int nextStar) {
    Object()->SetActive(true);
    m_iCharaID = charaDF;
    m_sOKButton->Object()->SetActive(false);
    const Ref<MasterChara> row = MasterData::Chara->Load(charaDF);
    // Character 1 bears the player's own name; the others take theirs from the master data.
    m_sName->text = charaDF == 1 ? std::string(GameStateManager::Instance()->UserName())
                    : row        ? std::string(row->NAME)
                                 : std::string();
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(charaDF, EFeel::eDEFAULT), m_txCharaPic, true);
    m_sNowLvMax->text = std::to_string(nowLVMax);
    m_sNextLvMax->text = std::to_string(nextLVMax);
    // Kept for OnAddStar, which runs only when the timed event arrives; until then the rows show
    // nowStar.
    m_iStarNum = nextStar;
    m_sStar->InitDefault(nowStar);
    m_sStar_over7->InitDefault(nowStar - kStarsPerRow);
    m_sAnim->PlayInAnim();
    // Undoes the disabling in OnClose, so that a second presentation can be closed too.
    Util::SetEnableButton(Object(), true);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
        sound->PlayVoice(charaDF, ESystemVoiceID::eLIMITBREAK);
}

void LimitbreakDirectionManager::OnAddStar() {
    // Both rows get the new total, the second less the six places of the first: 8 stars fill the
    // first row and two places of the second.
    m_sStar->InitAdd(m_iStarNum);
    m_sStar_over7->InitAdd(m_iStarNum - kStarsPerRow);
}

void LimitbreakDirectionManager::OnMoveFoward() {
    if (m_bAddBigStar && m_sBigStar) m_sBigStar->InitAdd(m_iBigStarNum);
}

void LimitbreakDirectionManager::OnAnimFinish() {
    // The button appears only when the clip has ended, so the presentation cannot be closed with
    // it earlier.
    m_sOKButton->Object()->SetActive(true);
}

void LimitbreakDirectionManager::OnClose() {
    m_sAnim->PlayOutAnim(Object(), "OnCloseEnd");
    SystemSound::Play(SystemSound::kClose);
    // The buttons are disabled while the closing clip runs, so a second press cannot start it
    // again.
    Util::SetEnableButton(Object(), false);
}

void LimitbreakDirectionManager::OnCloseEnd() {
    Object()->SetActive(false);
}
