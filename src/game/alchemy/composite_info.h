// The two target panels of the enhancement dialog: the forge panel of a weapon or armour piece, with its level and
// quality gauges, and the material panel, with its quality gauge. Both preview what the chosen feeds would do, price
// them, choose feeds by themselves and present the server's result.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/core/rules/game_util.h"
#include "game/messages/party/enhancement.h"
#include "game/ui/widgets/ui_list_view_base.h"

class ClipPlayer;
class CompositeEquipLvUp;
class EquipJobList;
class EquipSkillList;
class EquipmentParam;
class Label;
class Picture;
class ProgressBar;
class SkillMark;
class Sprite;
class UITweenReset;
struct EquipParam;

// The quality stars of a target, and those that the chosen feeds would add, blinking.
class CompositeLimitbreakMarkIcon : public Component {
public:
    void Init(bool enable);
    void Prediction();
    void Play(bool max);

    Handle<SceneObject> m_goFrame;
    Handle<SceneObject> m_goPrediction;
    Handle<SceneObject> m_goNow;
    Handle<Sprite> m_sNow;
    // Played when the star is gained.
    Handle<UITweenReset> m_sGetAnim;
};

class CompositeLimitbreakMark : public UIListViewBase<CompositeLimitbreakMarkIcon> {
public:
    void Init(EQuality rank);
    void PredictionMaterial(EQuality now, EQuality next);
    void Play(EQuality now, EQuality next);
    // The stars shown now, by state: 2 owned at the highest grade, 1 owned, 0 blinking.
    List<int> States() const;

    Handle<SceneObject> m_goPredictionMark;
};

// Stats at the current level against those at the predicted one.
class CompositeEquipParamList : public UIListViewBase<EquipmentParam> {
public:
    void Init(const Ref<EquipParam>& param);
    void Init(const Ref<EquipParam>& param, const Ref<EquipParam>& up);
};

class CompositeInfoBase : public Component {
public:
    // A value before and after, shown for as long as its motion plays.
    struct LevelUp {
        Handle<SceneObject> goNum;
        Handle<SceneObject> goTxt;
        Handle<ClipPlayer> sAnim;
        Handle<Label> sBefore;
        Handle<Label> sAfter;
        FIELDS(goNum, goTxt, sAnim, sBefore, sAfter)

        void Init() const;
    };

    virtual void Init(Ref<CompositeTarget> info) = 0;
    // Previews the feeds; the total cost in ether.
    virtual int SetFeed(const List<Ref<CompositeMaterial>>& feeds) = 0;
    virtual void GetEXP(const CompositeMaterial& feed, int& exp, int& cost) const = 0;
    virtual List<Ref<CompositeMaterial>> GetRecommend(const List<Ref<CompositeMaterial>>& feeds) const = 0;
    virtual void UpdateInfo(Ref<CompositeTarget> info, Ref<RespireResult> res) = 0;

    bool IsEnableAddEXP() const { return m_bEnableAddEXP; }
    bool IsEnableAddLimitbreak() const { return m_bEnableAddLimitbreak; }
    // A result presentation is under way.
    bool IsPresenting() const { return m_bPresenting; }

protected:
    Routine LevelUpDirection(LevelUp target);

    bool m_bEnableAddEXP = false;
    bool m_bEnableAddLimitbreak = false;
    bool m_bPresenting = false;
};

// A gauge over an experience table: the value now and predicted, the progress within each, and what is missing.
class CompositeEquipInfo : public CompositeInfoBase {
public:
    struct LevelInfo {
        int LV = 0;
        int MIN = 0;
        int MAX = 0;
    };
    struct EXP {
        Handle<Label> sNow;
        Handle<Label> sNext;
        Handle<ProgressBar> sNowEXP;
        Handle<ProgressBar> sNextEXP;
        Handle<Label> sNextEXPValue;
        Handle<SceneObject> goNextArrow;
        FIELDS(sNow, sNext, sNowEXP, sNextEXP, sNextEXPValue, goNextArrow)

        std::vector<LevelInfo> vEXPTable;
        bool bQuality = false;

        // One row for every value from `start` to 100; the row of 1 begins at 0.
        void CreateTable(const Formula& coef, int start);
        // `maxLV` outside the table counts as its nearest end.
        LevelInfo SetEXP(int nowEXP, int addEXP, int nowLV, int maxLV);
        void SetNextLV(bool lvup, int lv, int max) const;
        void SetNowLV(int now, int max) const;
    };

    void Init(Ref<CompositeTarget> info) override;
    int SetFeed(const List<Ref<CompositeMaterial>>& feeds) override;
    void GetEXP(const CompositeMaterial& feed, int& exp, int& cost) const override;
    List<Ref<CompositeMaterial>> GetRecommend(const List<Ref<CompositeMaterial>>& feeds) const override;
    void UpdateInfo(Ref<CompositeTarget> info, Ref<RespireResult> res) override;

    // The highest quality that forging reaches, never below the target's own.
    int QualityLimit() const;

    EXP m_sLevel;
    EXP m_sQuality;
    Handle<Picture> m_txPicture;
    Handle<CompositeEquipParamList> m_sParam;
    Handle<EquipSkillList> m_sActiveSkill;
    Handle<SkillMark> m_sSpecialSkill;
    Handle<EquipJobList> m_sJobList;
    Handle<CompositeLimitbreakMark> m_sLimitbreakMark;
    // The stats that a level-up raised, shown with it.
    Handle<CompositeEquipLvUp> m_EquipLvUp;
    LevelUp m_sQualityUpDir;
    LevelUp m_sLevelUpDir;

protected:
    void OnDisable() override;

private:
    void InitLevel();
    void InitQuality(bool reset);
    Routine OnUpdateInfo(Ref<CompositeTarget> info, Ref<RespireResult> res);

    Ref<CompositeTarget> m_sTarget;
};

class CompositeMaterialInfo : public CompositeInfoBase {
public:
    static constexpr int ciCOST_RATE = 1000;

    void Init(Ref<CompositeTarget> info) override;
    int SetFeed(const List<Ref<CompositeMaterial>>& feeds) override;
    void GetEXP(const CompositeMaterial& feed, int& exp, int& cost) const override;
    List<Ref<CompositeMaterial>> GetRecommend(const List<Ref<CompositeMaterial>>& feeds) const override;
    void UpdateInfo(Ref<CompositeTarget> info, Ref<RespireResult> res) override;

    // The highest quality, never below the target's own nor above 100.
    int QualityLimit() const;

    Handle<SkillMark> m_sSkillMark;
    Handle<Picture> m_txIcon;
    Handle<Label> m_sNowQuality;
    Handle<Label> m_sNextQuality;
    Handle<ProgressBar> m_sNowEXP;
    Handle<ProgressBar> m_sNextEXP;
    Handle<Label> m_sNextEXPValue;
    Handle<CompositeLimitbreakMark> m_sLimitBreak;
    Handle<SceneObject> m_arrowObj;
    Handle<SceneObject> m_TxtQualityUp;

protected:
    void OnDisable() override;

private:
    Routine OnUpdateInfo(Ref<RespireResult> res);

    Ref<CompositeTarget> m_sTarget;
    std::vector<CompositeEquipInfo::LevelInfo> m_vLevelTable;  // by quality
};
