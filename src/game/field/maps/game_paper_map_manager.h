// A paper map: a full-screen picture of a region that opens when the player walks into its trigger, with a mark for
// each of its places. Tapping a mark closes the map and records the place; the back key closes it too, and a battle or
// another area takes it away at once. The field's HUD makes way for it while it is up, and comes back for a friend's
// offer to join a battle.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/field/map/game_ma_hit_coll_base.h"

class Camera;
class ClipPlayer;
class Label;

class Game_PaperMap_Manager : public Component {
public:
    enum class eMainStep { Wait, Anim_I, Visible, Anim_O, EnumMax };

    static constexpr int m_paperMapId_None = -1;
    static constexpr int m_clickedSpotId_None = 0;
    static constexpr const char* sc_strPicture = "Game/PaperMap/PaperMap_Map";
    static constexpr const char* sc_strMark = "Game/UI/MapArea/UI_MA_PaperMap_Mark";

    static void SetPaperMap(int id) { m_paperMapId_Req = id; }
    static void SetJumpSpotId(int spotId) { m_clickedSpotId_Req = spotId; }
    static int ClickedSpotId() { return m_clickedSpotId_Req; }
    // "Game/PaperMap/Data/PaperMap_SpotData_0" and the id.
    static std::string GetSpotDataPath(int id);
    // The field shows its map area and no battle is coming: the only time a paper map is up.
    static bool IsOnMapArea();

    eMainStep GetStep() const { return m_mainStep; }
    const List<Handle<SceneObject>>& Marks() const { return m_nguiMarkArray; }

    // Where the marks go; the map-area HUD's root once there is one.
    Handle<SceneObject> m_markRoot;

protected:
    void OnWake() override;
    void OnUpdate() override;
    // A field left while its map is up takes the request with it, so that the next field does not open it unasked.
    void OnDestroy() override;

private:
    void MakeMap();
    void ClearMap();
    void SetMarksShown(bool shown);
    void SendHudAway();
    // The chat comes back in any case; the HUD only when the map area stays, as a battle or a town brings it back
    // itself.
    void BringHudBack(bool hudToo);
    void FitToScreen();
    Vec3 UiPointOf(Vec3 world) const;

    static inline int m_paperMapId_Req = m_paperMapId_None;
    static inline int m_clickedSpotId_Req = m_clickedSpotId_None;

    eMainStep m_mainStep = eMainStep::Wait;
    Handle<Camera> m_mainCamera;
    Handle<SceneObject> m_paperMapObj;
    Handle<ClipPlayer> m_paperMapAnim;
    Handle<SceneObject> m_markParentObj;
    List<Handle<SceneObject>> m_nguiMarkArray = List<Handle<SceneObject>>::Empty();
    // The place of each mark, on the picture.
    List<Handle<SceneObject>> m_placeArray = List<Handle<SceneObject>>::Empty();
    // The back key was pressed while the map came in or was up.
    bool m_bBackPressed = false;
    // The HUD went for this map and comes back when it closes.
    bool m_bHudAway = false;
};

// Opens its paper map when the local player walks in.
class Game_PaperMap_Collider : public Game_MA_HitColl_Base {
public:
    int m_targetPaperMapId = 1;

protected:
    void HitPlayer(Handle<Game_Chara_MA_Player> player) override;
};

// A place on a paper map; a tap closes the map there.
class Game_UI_PaperMap_Mark : public Component {
public:
    void SetData(Vec3 position, int spotId);
    // The place's name under the mark, or above it for a place by the screen's lower edge, and the sign of where the
    // player stands, above the name then.
    void SetName(const std::string& name, bool here, bool above);
    void OnClick();

    int m_linkSpotId = -1;
    Handle<Label> m_nameLabel;
    Handle<SceneObject> m_hereMark;
};

// The name of a place of a paper map, beside its spot data; `m_isHere` marks the place where the map is read, and
// `m_nameAbove` sets the name above the mark.
class Game_PaperMap_PlaceName : public Component {
public:
    std::string m_name;
    bool m_isHere = false;
    bool m_nameAbove = false;
};
