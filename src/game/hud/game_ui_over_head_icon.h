// Game_UI_OverHeadIcon: the marks that float over characters and objects: an enemy's discovery mark and info plate,
// the plates over other players, the back-attack mark and the emoticons that characters and scenarios show. Each entry
// follows one object: every frame its position is projected onto the interface and the mark is placed there, with a
// fixed offset for the kind of place. An object carries at most one entry for each kind of place.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

class UiRect;
namespace ADV {
class Emoticon;
enum class EEmoticon;
}  // namespace ADV

enum class eOverHeadIcon { Discover, FirstAttack, EnemyInfo, PlayerInfo, EnumMax };
enum class eOverHeadPos { CharaHead, EnemyHead, CharaInfo, EnemyInfo, Battle_CharaHead, Battle_EnemyHead, EnumMax };

class Game_UI_OverHeadIcon : public Component {
public:
    // Which layer of the interface holds a mark.
    enum class eParent { ADV, MapArea, BattleArea };

    static constexpr std::array<const char*, 4> sr_strIconPath{
        "Game/UI/MapArea/UI_MA_Enemy_Discover", "Game/UI/MapArea/UI_MA_BackAttack", "Game/UI/MapArea/UI_MA_Enemy_Info",
        "Game/UI/MapArea/UI_MA_Player_Info"};
    static constexpr std::array<Vec3, 6> sr_v3OffsetPos{Vec3(0, 80, 0), Vec3(0, 80, 0),  Vec3(0, 10, 0),
                                                        Vec3(0, 10, 0), Vec3(0, 160, 0), Vec3(0, 160, 0)};
    // Emoticons stand this much above the marks of their place.
    static constexpr float kEmoteLift = 25;

    struct StalkObj {
        Handle<SceneObject> goStalkObj;
        Handle<SceneObject> goIcon;
        eOverHeadIcon eIcon = eOverHeadIcon::EnumMax;
        ADV::EEmoticon eEmote{};
        eOverHeadPos ePos = eOverHeadPos::EnumMax;
        Handle<ADV::Emoticon> scrEmote;
        eParent eIconParent = eParent::MapArea;

        void MakeIcon(Handle<SceneObject> emotePrefab);
        void DestroyIcon(bool bEmoteKill);
        void SetActive(bool active);
        void Stalk();
        // Lifts a player's plate until it stands over everything the head draws.
        void StandOverTheHead();
    };

    // With bAdd, adds or replaces the mark and gives its instance; without, removes the object's marks at that place.
    Handle<SceneObject> SetObj(bool bAdd, Handle<SceneObject> obj, eOverHeadPos pos, eOverHeadIcon icon,
                               eParent parent = eParent::MapArea);
    Handle<SceneObject> SetObj(bool bAdd, Handle<SceneObject> obj, eOverHeadPos pos, ADV::EEmoticon emote,
                               eParent parent);
    Handle<SceneObject> AddObj(Handle<SceneObject> obj, eOverHeadPos pos, eOverHeadIcon icon, eParent parent);
    Handle<SceneObject> AddObj(Handle<SceneObject> obj, eOverHeadPos pos, ADV::EEmoticon emote, eParent parent);
    // EnumMax removes the marks at every place. Entries of destroyed objects go too.
    void RemoveObj(Handle<SceneObject> obj, eOverHeadPos pos);
    void RemoveObj(eParent parent);
    // Shows or hides the marks without removing them; EnumMax matches every place.
    void SetActiveIcon(bool bActive, Handle<SceneObject> obj, eOverHeadPos pos);

    int Count() const { return static_cast<int>(m_clsStalkObjList.size()); }
    // Where the shown plates over players stand, in the units of `space`: all but those that follow `except` or an
    // object under it.
    List<Rect> PlayerPlates(const SceneObject& space, const Handle<SceneObject>& except) const;

    // Which of the HUD's pieces a mark keeps clear of: the guide arrows keep clear of none of their own, and lie under
    // the room's bars, whose ground lets them show through.
    enum class ePieces { All, NoArrows, NoArrowsOrBars };
    // What of the field's HUD the marks over the field keep clear of while it shows, in the units of `space`.
    static List<Rect> HudPieces(const SceneObject& space, ePieces pieces);
    // Around what the shown parts of a piece of the interface draw, in the units of `space`.
    static std::optional<Rect> DrawnBoxOf(const SceneObject& space, const SceneObject& piece);
    // The whole screen in the units of `space`, which lies in the HUD `hud`.
    static Rect ScreenOf(const SceneObject& space, const SceneObject& hud);

    Handle<SceneObject> m_goEmotePrefab;

protected:
    void OnLateUpdate() override;

private:
    // A body drawn on the field, in the plates' units, and the plate of whose enemy it is: none for the avatar's.
    struct Body {
        Rect box;
        Handle<UiRect> plate;
    };
    // How far the unstacking lifted a plate over its spot.
    struct Spot {
        Handle<UiRect> plate;
        float lift = 0;
    };
    // Once the plates are unstacked: each that would lie under one of the HUD's fixed pieces or reach off the screen,
    // and an enemy's over another enemy's body or the avatar's, is set down at the nearest place beside it that is
    // clear of those and of the plates nearer the camera; the others stay at their spots.
    void KeepPlatesClear(List<Handle<UiRect>> plates, const List<Body>& bodies, const List<Spot>& lifted);
    List<Body> FieldBodies() const;
    static std::optional<Rect> BodyBox(const SceneObject& space, const SceneObject& body);
    StalkObj* Find(Handle<SceneObject> obj, eOverHeadPos pos);
    StalkObj& Add(Handle<SceneObject> obj, eOverHeadPos pos, eParent parent);
    template <typename Match>
    void RemoveWhere(Match match);

    std::vector<StalkObj> m_clsStalkObjList;
};
