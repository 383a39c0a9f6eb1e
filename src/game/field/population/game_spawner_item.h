// Game_Spawner_Item: a gathering point's spawner. It makes the pickup once, binds it to the row's spot and revives
// it on later spawns once it has been gathered and the spot allows it again.
#pragma once

#include "game/field/population/game_item_pickup_base.h"
#include "game/field/population/game_spawner_base.h"

NAMED_ENUM(eSpawnItemKind, Egg, Kinoko, Grass, Stone, Flower, Fishing, CatchNet, Quest, RainWater, Tree, FrogOil, Grape,
           Bird, Rabbits, Carriage, TreeS, FlowerN, StoneN, Mouse, Gull, ShiningFishing, EnumMax)

class Game_Spawner_Item : public Game_Spawner_Base {
public:
    static constexpr const char* m_filePath_Texture = "Game/Item/PickUp/Textures/";

    // The pickup's template under "Game/Item/PickUp/", its kind and its texture name.
    static std::string GetPrefabName(eSpawnItemKind kind);
    static std::optional<ePickUpItemKind> GetPickUpKind(eSpawnItemKind kind);
    static std::string GetTextureName(eSpawnItemKind kind);
    static void SetItemKind(Handle<Game_Item_PickUp_Base> gim, eSpawnItemKind kind, bool editor);

    void SetSpawnerDataText(const std::string& optionData) override;
    std::string GetSpawnerDataText() override;
    std::string GetSpawnPrefabPath() override { return "Game/Item/PickUp/" + GetPrefabName(m_spawnItemKind); }
    Vec3 GetCreateRot(Vec3 euler) override { return euler + Vec3(0, 180, 0); }
    void SetSpawnObjectParam(int pos, int no, Handle<SceneObject> spawned) override;
    void UpdateSpotInfo() override;
    int GetRaderMapMarkerKind() override { return 5; }
    eSpawnerKind GetSpawnerKind() override { return eSpawnerKind::Item; }
    bool IsRespawnOK() override;

    eSpawnItemKind m_spawnItemKind = eSpawnItemKind::Egg;
    Handle<SceneObject> m_carriageTarget;
    int m_carriageId = 0;
    Handle<Game_Item_PickUp_Base> m_spawnedScr;
    Vec3 m_targetPos{0};

    // The creature or the carriage that holds the pickup until the player reaches it.
    void SetAnimal(const std::string& path, bool isSpawnOK, const std::string& objName);
    void SetCarriage(const std::string& path, bool isSpawnOK, const std::string& objName);

private:
    Handle<SceneObject> MakeCarrier(const std::string& path, const std::string& objName);
};
