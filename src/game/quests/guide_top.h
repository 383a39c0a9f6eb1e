// GuideTop: the panel at the top of the home and the field that tells, in a ticker, what the player should do next
// (the goal of the first quest under way) followed by the server's notices. Its button opens the quests under way;
// once they close, the field's population and quest objects follow what changed.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

enum class EQuestGroup;
class Label;
class Panel;
class QuestOrderListWindow;
class Sprite;
class UITweenReset;
struct NoticeInfo;
struct QuestDetail;

class GuideTop : public Component {
public:
    static constexpr const char* s_buttonSpriteNormal = "btn_nomal02_01_S";
    static constexpr const char* s_buttonSpriteOrder = "btn_nomal02_02_S";
    // Left per second of frame time.
    static constexpr float kScrollSpeed = 100;
    // The next text follows once the one in front is this far from leaving.
    static constexpr float kFollowGap = 300;
    // How far the fades reach past the ends of the text's area.
    static constexpr float kFadeOverhang = 4;

    void UpdateGuideTop();
    // The tutorial shows and hides the panel, or gives it a text of its own.
    void UpdateGuideTopTutorial(bool sw);
    void UpdateGuideTopTutorial(EQuestGroup icon, std::string_view text);

    void SetUpQuestInfo(std::string text, std::string icon);
    void DetailButton();
    void OnSwitchOpen();
    void OnClose(List<Ref<QuestDetail>> update);
    void ResizeTextArea(bool isIcon);
    // Whether its ticker or its button shows: before the lesson on the lakeside that follows the first orders, and
    // while the tutorial hides it, only its empty frame is there.
    bool IsShown() const;

    // What a test may look at.
    const List<Ref<NoticeInfo>>& Rotation() const { return m_noticeInfoList; }
    const Ref<QuestDetail>& OrderQuest() const { return m_orderQuest; }
    bool IsScrolling() const { return static_cast<bool>(m_scroll); }
    // Whether the close check would refresh the spawners for these quests, in this area.
    static bool IsNeedSpawnerUpdate(const List<Ref<QuestDetail>>& update, int areaId);

    float m_waitTime = 4;
    float m_width = 618;
    std::string m_notOrderMessage = "進行中のクエストはありません。【クエスト】から受注しましょう";

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetUpQuestInfo();
    void SetUpNoticeInfo();
    void StartScroll();
    void StopScroll();
    Routine Scroll();
    Routine QuestCheck(List<Ref<QuestDetail>> update);
    void Move(Handle<Label> label);
    void Finish(Handle<Label> label, Handle<Sprite> icon, Ref<NoticeInfo> info);
    void CheckDispCount(Ref<NoticeInfo> info);
    Ref<NoticeInfo> UpdateContents(Handle<Label> label, Handle<Sprite> icon, Vec3& endPos);
    void SetDispContents(Handle<Label> label, Handle<Sprite> icon, const Ref<NoticeInfo>& info);
    void AdjustEndPos(Handle<Sprite> icon, Vec3& endPos);
    static float RightEdge(const Handle<Label>& label);

    Ref<QuestDetail> m_orderQuest;
    Handle<QuestOrderListWindow> m_OrderWindow;
    Handle<SceneObject> m_guideObj;
    Handle<Label> m_text1;
    Handle<Label> m_text2;
    Handle<Sprite> m_icon1;
    Handle<Sprite> m_icon2;
    Handle<SceneObject> m_detailButton;
    Handle<Sprite> m_buttonSprite;
    Handle<UITweenReset> m_buttonTween;
    Handle<Panel> m_TextArea;
    // The plate's colour fading in over the area's left end; the right end's stays where it is.
    Handle<SceneObject> m_goFadeLeft;
    bool m_TextAreaFoldFlag = false;
    Vec4 m_TextAreaSizeIcon{0};
    Vec4 m_TextAreaSizeNotIcon{0};
    Vec3 m_forwardTextPosIcon{0};
    Vec3 m_forwardTextPosNotIcon{0};
    Vec3 m_backwardTextPos{0};
    Vec3 m_text1EndPos{0};
    Vec3 m_text2EndPos{0};
    List<Ref<NoticeInfo>> m_noticeInfoList = List<Ref<NoticeInfo>>::Empty();
    int m_noticeInfoListIdx = -1;
    RoutineHandle m_scroll;
    bool m_bStarted = false;
};
