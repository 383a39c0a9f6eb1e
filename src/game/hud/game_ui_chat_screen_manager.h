// The layer of chat balloons. Game_UI_Chat_Screen_Manager keeps one balloon per speaker for three seconds and
// follows the speaker with it; Game_UI_Chat_Screen_PosCaluc finds where a balloon may sit: it tries the four sides
// for the arrow against the allowed rectangles of the situation, and takes the first place that fits as it is, or
// else the one that needs the smallest shift; in the field, a place over the speaker's head that needs only lowering
// towards the head counts as fitting, and a place beside or below the speaker that covers another player's head counts
// only where every place does.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/hud/game_ui_chat_manager.h"

class Game_UI_Chat_Chara_Baloon;
class MultiPlay_CharaData;
class Grid;
class Widget;

class Game_UI_Chat_Screen_PosCaluc : public Component {
public:
    enum class eBaloonArrow { Up, Down, Right, Left, EnumMax };
    enum class eOffset { None, Field, Battle };
    struct BaloonPos {
        Vec3 v3Pos{0};
        eBaloonArrow eArrow = eBaloonArrow::EnumMax;
        // How far the body stands from its place beside the tail, along the edge the tail stands on.
        Vec3 v3Slide{0};
    };
    // A rectangle by its centre and size.
    struct Area {
        Vec2 center{0};
        Vec2 size{0};
    };

    static Vec3 GetOffset(eOffset offset, eBaloonArrow arrow);
    // The shift that brings the arrow's tip p into the region where the balloon lies inside the rectangle; z is 1
    // when the rectangle cannot hold it at all.
    static Vec3 GetDiff(Vec3 p, Vec2 bottomLeft, Vec2 topRight, eBaloonArrow arrow, Vec2 size);
    // `others` are the heads of the players beside the speaker: a balloon set beside its speaker, or below it, keeps
    // its body off them where any place lets it.
    // `feet`, where known, is the height of the speaker's feet: a balloon under its speaker hangs from just below them.
    // `names` are the plates over the other players: a balloon over its speaker's head that would lie on one stands
    // beside the speaker or under it instead, where such a place fits as it is and covers no head and no name.
    static BaloonPos Search(Vec3 p, eOffset offset, Vec2 size, const std::vector<Area>& areas,
                            const std::vector<Vec2>& others = {}, std::optional<float> feet = {},
                            const std::vector<Rect>& names = {});

    BaloonPos GetInsidePos(Vec3 p, Game_UI_Chat_Manager::eMode mode, eOffset offset, Vec2 size,
                           const std::vector<Vec2>& others = {}, std::optional<float> feet = {},
                           const std::vector<Rect>& names = {}) const;

    List<Handle<Widget>> m_scrColliderArray_F = List<Handle<Widget>>::Empty();
    List<Handle<Widget>> m_scrColliderArray_B = List<Handle<Widget>>::Empty();
    List<Handle<Widget>> m_scrColliderArray_T = List<Handle<Widget>>::Empty();
};

class Game_UI_Chat_Screen_Manager : public Component {
public:
    static constexpr float sc_fDispTime = 3.0f;

    void AddRemark(const MultiPlay_ChatData& line);
    void SetActive(bool active);
    // The balloon of that speaker, if any.
    Handle<Game_UI_Chat_Chara_Baloon> BalloonOf(int playerId) const;
    int Count() const { return static_cast<int>(m_clsBaloonDic.size()); }
    // The body of the speaker's character in the battle that the local player fights in too; none elsewhere.
    static Handle<SceneObject> BattleBodyOf(const Ref<MultiPlay_CharaData>& chara, int playerId);

    Handle<SceneObject> m_goBaloonRoot;
    Handle<SceneObject> m_goBaloonBase;
    Handle<Game_UI_Chat_Screen_PosCaluc> m_scrPosCaluc;
    List<Handle<SceneObject>> m_goOutFieldArray = List<Handle<SceneObject>>::Empty();
    Handle<Grid> m_scrGrid;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    struct BaloonInfo {
        float fWaitTime = sc_fDispTime;
        Handle<Game_UI_Chat_Chara_Baloon> scrBaloon;
        bool bBroken = false;
        Handle<Grid> scrGrid;
        int eArrow = static_cast<int>(Game_UI_Chat_Screen_PosCaluc::eBaloonArrow::EnumMax);
        Game_UI_Chat_Manager::eMode eMode = Game_UI_Chat_Manager::eMode::Field;
    };

    void Stalk(int playerId, BaloonInfo& info, bool bStartTween);
    // The heads of the field's other avatars in sight, the local player's own too, in the layer's units.
    std::vector<Vec2> HeadsBeside(int playerId) const;
    // The plates over the field's other players, the speaker's own not, and the talk bubbles shown over the field's
    // characters, in the layer's units.
    std::vector<Rect> NamesBeside(const Handle<SceneObject>& speaker) const;
    // While the victory's panel or the advent battle's score is up.
    static bool IsResultShown();
    void IntoGrid(BaloonInfo& info, bool bStartTween);
    void SetArrow(BaloonInfo& info, int arrow, bool bStartTween);
    static void BreakBaloon(BaloonInfo& info, bool bSoon);
    Vec3 OutFieldPosition(int playerId) const;

    std::map<int, BaloonInfo> m_clsBaloonDic;
};
