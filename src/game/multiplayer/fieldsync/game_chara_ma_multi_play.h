// Game_Chara_MA_MultiPlay: the field character that shows one player of the room, the own player included. The own one
// runs the player's controls and writes where it went into the own record; every other one follows its player's
// record: it glides to the received position, turns to the received facing, walks at the received speed and jumps
// instead of gliding after a warp. The record's frame creates and calls it; its own mover frames do nothing.
#pragma once

#include <map>
#include <optional>
#include <span>

#include "engine/base/ref.h"
#include "game/field/player/game_chara_ma_player.h"

class Game_UI_MA_MultiAlterButton;
class Game_UI_MA_PlayerInfo;
class MultiPlay_CharaData;
class Texture;

class Game_Chara_MA_MultiPlay : public Game_Chara_MA_Player {
public:
    static constexpr float kMovedSq = 0.0001f;
    static constexpr float kWarpJumpSq = 1.0f;
    static constexpr float kStillSq = 0.00001f;
    static constexpr float kLeastWalkSpeed = 0.1f;
    static constexpr float kRadarRim = 7.0f;

    void InitChara(bool isOwner);
    // The own player: its controls move it, and the record learns where it went.
    void UpdatePC(MultiPlay_CharaData& data);
    void UpdatePC_Pause(MultiPlay_CharaData& data);
    // The own player, standing: once it has stood a moment in the body of a friend who came into the room before it
    // (after a shared battle, or arriving one after another), it steps aside, so that each stands in a body of its own
    // and each plate and bubble stands over its own friend.
    void StandApart(const MultiPlay_CharaData& own);
    // Where one who stands at `at` steps to: none when it stands in no body of `before`; else the first spot round it,
    // a step to the right and the left as `view` faces, then further round, that the ground reaches from `at` and
    // that stands clear of every body of `friends`; none when no such spot is found.
    static std::optional<Vec3> SpotApart(Vec3 at, std::span<const Vec3> before, std::span<const Vec3> friends,
                                         std::optional<Quat> view);
    // Another player: towards the record's position.
    void UpdateNPC(MultiPlay_CharaData& data);
    void SetRoomIndex(int index);
    int GetRoomIndex() const { return m_roomIndex; }
    void UpdateInfo(MultiPlay_CharaData& data);
    void UpdateName(MultiPlay_CharaData& data);
    void UpdateAbnormalState(MultiPlay_CharaData& data);
    void DispInfo(bool bFlag);
    bool IsMultiOwner() const { return m_isOwnerMulti; }
    // The plate over the head, once it is made; the own avatar has none.
    Handle<Game_UI_MA_PlayerInfo> GetInfo() const { return m_info; }

    bool GetAnimationBool(std::string_view name) const;
    bool GetAnimationTrigger(std::string_view name) const { return GetAnimationBool(name); }
    int GetAnimationInteger(std::string_view name) const;
    float GetAnimationFloat(std::string_view name) const;
    void SetAnimationBool(std::string_view name, bool param);
    void SetAnimationTrigger(std::string_view name);
    void SetAnimationInteger(std::string_view name, int param);
    void SetAnimationFloat(std::string_view name, float param);

    // The glide's next position and speed: a jump, a step by `factor` of the gap, or standing still.
    struct Glide {
        Vec3 position;
        float speed;
        bool moved;
    };
    static Glide GlideStep(Vec3 current, Vec3 prev, Vec3 target, float factor, float animeSpeed, bool& warpFlag,
                           bool warpSwitch);

protected:
    void OnDestroy() override;
    void MoverUpdate_Normal() override {}
    void MoverUpdate_Pause() override {}
    void Initialize_Sub() override {}

private:
    void UpdateRaderMap();
    void WriteRecord(MultiPlay_CharaData& data);
    void RefreshAlterButton(MultiPlay_CharaData& data);

    int m_roomIndex = 0;
    bool m_isOwnerMulti = false;
    Handle<Game_UI_MA_PlayerInfo> m_info;
    Handle<Game_UI_MA_MultiAlterButton> m_alterButton;
    Vec3 m_prevPos{0};
    // Where the own avatar and each friend by room number stand still, and for how long they have.
    struct Still {
        Vec3 at{0};
        float seconds = 0;
    };
    Still m_still;
    std::map<int, Still> m_friendsStill;
    float m_glideScale = 3;
    Ref<Texture> m_raderTexture;
    Ref<Texture> m_raderTextureFar;
    // The image the marker shows now, so that the material is written only when it changes.
    Ref<Texture> m_raderTextureShown;
};
