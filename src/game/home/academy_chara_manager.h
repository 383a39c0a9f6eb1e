// Academy_CharaManager: who stands in the hall. The givers of the ordered quests that are handed in at the academy
// take the giver spots and the party the others; each gets its model, dressed in its equipment, a pose and a talk
// icon. The hub asks it whether the cast still matches the ordered quests, and rebuilds it behind the curtain.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Academy_TalkButton;
class Game_Chara_MenuUI_Base;
struct MakeCharaData;
struct MasterQuestInfo;

class Academy_CharaManager : public Component {
public:
    static constexpr int kGiverMotion = 4;
    static constexpr int kLastMotion = 4;
    // A member spot's name is this many characters of prefix, then its pose's number from 1.
    static constexpr int kSpotPrefix = 5;

    struct LocInfo {
        int iCharaDF = 0;
        Handle<Game_Chara_MenuUI_Base> sModel;
        Handle<Academy_TalkButton> sButton;
    };

    void Init(bool update);
    // With `update`, behind the curtain.
    Routine InitLocation(bool update);
    Routine CreateModel(int charaDF, Handle<SceneObject> root, int motionID);
    // The ordered quests that a character hands out here, at most one for each giver spot, by type.
    List<Ref<MasterQuestInfo>> GetOrderQuestList() const;
    // The character that stands for a quest: the one that serves it at the academy.
    static int GiverOf(const MasterQuestInfo& quest);
    // The pose of a member spot, from its name.
    static int MotionOf(const std::string& spotName);
    // The wrong characters are standing there.
    bool IsNeedUpdate() const;
    void UpdateEquip();
    void UpdateTalk();
    void SetTalkIcon(bool enable);
    void StopRandomVoice();

    const List<LocInfo>& Standing() const { return m_vLocInfo; }

private:
    static Ref<MakeCharaData> LookOf(int charaDF);

    Handle<SceneObject> m_trFrontUIRoot;
    Handle<SceneObject> m_trBackUIRoot;
    Handle<SceneObject> m_goTalkIconPrefab;
    List<Handle<SceneObject>> m_atrMemberRoot;
    List<Handle<SceneObject>> m_atrMemberSetRoot;
    List<Handle<SceneObject>> m_atrNPCRoot;
    List<LocInfo> m_vLocInfo = List<LocInfo>::Empty();
    // Raised by every rebuild: a model that finishes loading for an earlier cast is thrown away.
    int m_iGeneration = 0;
    List<Handle<Game_Chara_MenuUI_Base>> m_vLoading = List<Handle<Game_Chara_MenuUI_Base>>::Empty();
};
