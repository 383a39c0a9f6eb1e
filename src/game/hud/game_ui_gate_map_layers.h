// The layers of the gate map, each a manager over anchors placed on the map whose names carry the area or place they
// stand for: warp points (a button on each unlocked gate's position), area names, routes between areas, facilities and
// the players' layer. They make their markers when the map has the unlocked gates, and destroy them when it closes.
#pragma once

#include <map>
#include <utility>

#include <string>
#include <vector>

#include "game/hud/game_ui_gate_map.h"

class Label;
class Picture;
class QuestCategoryMark;
class Sprite;
class UITweenReset;
struct GateInfo;
struct MapFacility;
struct MasterQuestInfo;

namespace GateMapNames {

// The parts of an anchor's name between underscores.
std::vector<std::string> Split(const std::string& name);
// A part as a number, with every "M" removed when it is an area; 0 when it does not read.
int Number(const std::string& part, bool area);

}  // namespace GateMapNames

class Game_UI_GateMap_WarpPoint : public Game_UI_GateMap_GateButton_Base {
public:
    void SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName) override {
        SetInfo(iArea, iStage, iSpawnNo, strGateName, strGateName, false);
    }
    void SetInfo(int iArea, int iStage, int iSpawnNo, const std::string& strGateName, const std::string& strDialogName,
                 bool bDungeon);
    void SetActiveGateName(bool b);
    void SetActiveMyAreaObj(bool b);
    bool IsHere() const { return m_goMyAreaObj && m_goMyAreaObj->IsActive(); }
    // Whether the player's latest travel led through this gate.
    bool IsLatestJump() const;

    List<Handle<Sprite>> m_scrColor = List<Handle<Sprite>>::Empty();
    Handle<Sprite> m_scrPointMark;
    Handle<SceneObject> m_goMyAreaObj;
    Handle<Picture> m_scrMyFace;
    Handle<Label> m_scrGateName;
    Handle<SceneObject> m_goNextMark;
    Handle<SceneObject> m_goAcademyMark;
    Handle<SceneObject> m_goDungeonMark;

protected:
    void AwakeSub() override;

private:
    bool m_bNameActiveLog = true;
};

class Game_UI_GateMap_WarpPointManager : public Component {
public:
    struct PosInfo {
        Handle<SceneObject> trPos;
        int iArea = 0;
        int iUINo = 0;
        Handle<Game_UI_GateMap_WarpPoint> scrPoint;
        Handle<QuestCategoryMark> scrQuest;
        Handle<SceneObject> goOption;
    };

    void Init();
    void MakeObject();
    void SetActive(bool b) const;
    void SetActiveName(bool b) const;
    void KillChild();
    const PosInfo* GetPosInfo(int area, int uiNo) const;
    const PosInfo* GetPosInfo(int portalId) const;
    Handle<Game_UI_GateMap_WarpPoint> PointAt(int area, int uiNo) const;
    // Whether a gate shows the player's face.
    bool ShowsFace() const;

    Handle<SceneObject> m_trWarpPointRoot;
    Handle<SceneObject> m_trOptionRoot;
    Handle<SceneObject> m_goPointBase;
    Handle<SceneObject> m_goQuestBase;

private:
    void UpdateWarpPoint(PosInfo& pos, const GateInfo& row);
    // The first quest to reach a place marks it.
    void UpdateQuestMark(PosInfo& pos, const MasterQuestInfo& quest);
    void MakeQuestMarks();
    void KeepOneFace();

    std::vector<PosInfo> m_clsPosList;
};

class Game_UI_GateMap_AreaName : public Component {
public:
    static constexpr int sr_iPinMax = 4;

    // `iLv` is the area's count of players in rooms: a large pin stands for five, a small one for one.
    void SetInfo(int iArea, int iLv, int nowArea);
    void SetActivePin(bool b) const;
    // How many large and small pins show for a count.
    static std::pair<int, int> PinsFor(int count);

    Handle<Label> m_scrAreaName;
    List<Handle<SceneObject>> m_goPinL;
    List<Handle<SceneObject>> m_goPinS;
    Handle<SceneObject> m_goPinRoot;
    Handle<Picture> m_scrCharaIcon;
};

class Game_UI_GateMap_AreaNameManager : public Component {
public:
    void Init();
    void SetActive(bool b) const;
    // The player's area shows the leader's face by its name, unless a gate of the map already shows it where the player
    // stands.
    void MakeObjectList(int nowArea, bool faceOnGate = false);
    Vec3 GetNamePos(int iAreaId) const;
    void SetActivePin(bool b) const;
    void KillChild();
    // The players in rooms of each area, as the server counts them; names made later show them too.
    void SetRoomCounts(std::map<int, int> counts);

    Handle<SceneObject> m_trAreaNameRoot;
    Handle<SceneObject> m_goNameBase;

private:
    struct NameInfo {
        Handle<SceneObject> trPos;
        int iArea = 0;
        Handle<Game_UI_GateMap_AreaName> scrName;
    };
    void MakeObject(const Ref<GateInfo>& row, int nowArea);
    int RoomCount(int area) const;

    std::map<int, int> m_roomCounts;
    // The area whose name shows the face; none while a gate shows it.
    int m_faceArea = 0;

    std::vector<NameInfo> m_clsPosList;
};

class Game_UI_GateMap_RouteManager : public Component {
public:
    void Init();
    void SetActive(bool b) const;
    void UpdateObject();

    Handle<SceneObject> m_trRouteRoot;

private:
    struct RouteInfo {
        Handle<SceneObject> trRoute;
        int iArea = 0;
    };
    std::vector<RouteInfo> m_clsPosList;
};

class Game_UI_GateMap_Facility : public Component {
public:
    void SetInfo(const std::string& sText, bool bActive);
    Handle<UITweenReset> m_sTween;
    Handle<Label> m_sLabel;

protected:
    void OnEnable() override;
};

class Game_UI_GateMap_FacilityManager : public Component {
public:
    void Init();
    void SetActive(bool b) const;
    void MakeObjectList();
    void KillChild();

    Handle<SceneObject> m_trFacilityRoot;
    Handle<SceneObject> m_goFacilityBase;

private:
    struct FacilityPos {
        Handle<SceneObject> trPos;
        int iId = 0;
        Handle<Game_UI_GateMap_Facility> sFacility;
    };
    std::vector<FacilityPos> m_cPosList;
};

// One anchor an area; nothing fills it yet, and the map keeps it hidden.
class Game_UI_GateMap_PlayerInfoManager : public Component {
public:
    void Init() {}
    void SetActive(bool b) const;
    Handle<SceneObject> m_trPlayerInfoRoot;
};

// The world map's banner: a picture from the asset host or the web that leads to one area.
class Game_UI_GateMap_Banner : public Component {
public:
    void SetActive(bool b) const;
    // A web address, or else a picture of the home's banners.
    void SetTexture(const std::string& sPath) const;
    void SetButtonEnable(bool b) const;
    // The glow of a banner whose quest is under way.
    void SetActiveEffect(bool b) const;
    // A tap then asks for the area's first stage, named in the question. False for an area without a row.
    bool SetArea(int iAreaId) const;
    Handle<SceneObject> m_goRoot;
    Handle<Picture> m_sBanner;
    Handle<Game_UI_GateMap_GateButton_Base> m_sButton;
    Handle<SceneObject> m_goEffRoot;
    Handle<UITweenReset> m_scrTween;
};
