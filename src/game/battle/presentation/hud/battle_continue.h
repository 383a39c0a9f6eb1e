// The continue screen after the whole party has fallen. Only the battle's host is offered a revive, for a revive
// ticket or for paid currency; otherwise the host gives up and is shown the rescue fee in ether. A guest may leave the
// battle or wait for the host. The decision goes to every client of the battle as a room call.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/ui/ui_base.h"

class Button;
class Label;
class MultiPlay_BattleData;
class Picture;
class UITweenReset;

class BattleContinue : public UIBase {
public:
    enum class ContinueScene { ReviveItem, ReviveCall, ReviveCallConf, GiveUp, GiveUpJoin, WaitJoin };
    static constexpr const char* kTemplate = "Game/UI/BattleArea/UI_Continue_Wid";
    static constexpr float kCountdown = 90;
    static constexpr float kWarning = 30;
    static constexpr int kCallPrice = 10;
    static constexpr int kFeePerLevel = 20;
    // The wealth kinds a revive spends.
    static constexpr int kPaidCurrency = 1;
    static constexpr int kReviveTicket = 11;
    static constexpr Color kWarningColor = Color::FromRgb(0xFF9E9E);

    void Init();
    void Init2();
    void InitJoin();
    void InitShare();

    void DidTapItemNo();
    void DidTapItemYes();
    void DidTapCallNo();
    void DidTapCallYes();
    void DidTapCallConfNo();
    void DidTapCallConfYes();
    void DidTapGiveUpNo();
    void DidTapGiveUpYes();
    void DidTapGiveUpJoinNo();
    void DidTapGiveUpJoinYes();
    void DidTapWaitJoinCancel();

    // Carried out on every client of the battle.
    void Continue(int itemDF);
    void Annihilated();
    void Withdrawal(int charaID);

    bool IsContinue() const { return m_isContinue; }
    bool IsContinueSelect() const { return m_isContinueSelect; }
    ContinueScene Scene() const { return m_sceneBefore; }
    ContinueScene RequestedScene() const { return m_sceneAfter; }
    int LostEther() const { return m_lostEther; }
    float CountLeft() const { return m_count; }

    // Set up in the template.
    Handle<Label> m_haveText, m_lostText;
    Handle<Label> m_costBefore, m_costAfter;
    Handle<Picture> m_costIcon;
    Handle<Label> m_continueBefore, m_continueAfter;
    Handle<SceneObject> m_continueArrow, m_continueRem, m_continueConf;
    Handle<Label> m_title, m_timeLimit, m_sentence;
    Handle<SceneObject> m_buttonParent;
    Handle<Button> m_button1, m_button2;

protected:
    void OnUpdate() override;

private:
    void FirstHostScene();
    void BuildScene(ContinueScene scene);
    void Bind(Callback<> first, Callback<> second);
    void SetCost(int have, int spend, const char* haveCaption, const char* spendCaption, const char* icon);
    // The host pays first; only a paid revive reaches the other clients. A refused one shows its scene again.
    void AskRevive(int df);
    void Close();
    void ResetMember(const Ref<class MultiPlay_BattleMemberData>& member);

    Ref<MultiPlay_BattleData> m_battleData;
    Handle<UITweenReset> m_Tween;
    ContinueScene m_sceneBefore = ContinueScene::GiveUp;
    ContinueScene m_sceneAfter = ContinueScene::GiveUp;
    float m_count = kCountdown;
    int m_count_int = 0;
    int m_count_intBefore = -1;
    int m_restContinue = 0;
    bool m_isContinue = false;
    bool m_isContinueSelect = false;
    int m_lostEther = 0;
    int m_lostCall = kCallPrice;
    bool m_timeLimitFlag = false;
    bool m_asking = false;
    List<Handle<SceneObject>> m_effectList = List<Handle<SceneObject>>::Empty();
};
