// GameUtil: the rules that many features share. Each group has its own source file beside this header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/callback.h"
#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"

class MultiPlay_CharaMemberData;
class MultiPlay_InventoryInfo;
class Picture;
class SceneObject;
class Toggle;
struct ActiveSkill;
struct AppearanceInfo;
struct CharaDetail;
struct CharaSpec;
struct EquipData;
struct EquipParam;
struct EquipRate;
struct InventoryInfo;
struct MakeCharaData;
struct PartyMember;
struct SubEquip;
struct VersionData;

// What a scenario order addresses in the field or the battle: the avatar, scenario NPCs and enemies by number, and the
// battle's party members by character id and enemies by list index. Party addresses nothing.
enum class ETargetObj : int { ePLAYER, ePARTY, eNPC, eENEMY, eBATTLE_PARTY, eBATTLE_ENEMY };
enum class EButtonKind;
enum class ECategory;
enum class EQuality;
enum class EResolutionLevel;
enum class ESubCategory;

namespace GameUtil {

// The list in which equipped ids are looked up.
using Items = List<Ref<InventoryInfo>>;

// The character id of the player's own avatar.
inline constexpr int kPlayerDF = 1;

// --- Grades, names and categories

EQuality GetQualityRank(int quarity);
int GetQualityStarNum(EQuality quality);
int GetQualityStarNum(int quality);
// One of the default names, at random.
std::string MakeUserName();
// Empty for an unknown character.
std::string GetCharacterName(int df);
// Puts the player's name in place of "[px]".
std::string GetConvertString(std::string_view org);
bool IsMultiplayRoom(std::string_view roomID);
bool IsLayer_NGUI(int layerId);
bool IsEquip(ECategory category);
bool IsMaterial(ECategory category);

// --- Equipment

// Clears, in place, every slot that the character may not use; `cannot` tells whether there was one.
Ref<CharaDetail> RemoveCannotEquip(Ref<CharaDetail> detail, const Items& inventories, bool& cannot);
// Up to `num` unlocked items of that kind, worst first; null when there is none.
List<Ref<MultiPlay_InventoryInfo>> GetLowQualityItemList(const Items& invList, int itemDF, int num);

// --- Model descriptions

// Lays the visual set over the main set as the display switches `disp` say, and notes in `disp` whether a visual
// weapon is set.
Ref<MakeCharaData> ConvertFromEquipData(const Ref<EquipData>& equip, const Ref<EquipData>& visual, List<int>& disp,
                                        const Items& inventory);
// From seven item master ids in slot order.
Ref<MakeCharaData> ConvertFromEquipData(const List<int>& equip);
Ref<MakeCharaData> ConvertFromCharaDetail(const Ref<CharaDetail>& detail, const Items& inventory);
Ref<MakeCharaData> ConvertFromCharaDetail(const Ref<PartyMember>& member, const Items& inventory);
Ref<MakeCharaData> ConvertFromMuliplayChara(const Ref<MultiPlay_CharaMemberData>& multiplay);
Ref<MultiPlay_CharaMemberData> ConvertFromMakeCharaData(Ref<MultiPlay_CharaMemberData> multiplay,
                                                        const Ref<MakeCharaData>& data);
Ref<AppearanceInfo> ConvertFromMakeCaraData(const Ref<MakeCharaData>& mk);
// Model ids, of item instances or of item master ids; 0 for none.
int GetModelID(int64_t inventoryID, const Items& inventory);
int GetModelID(int id);
int GetAccessoryModelID(ESubCategory categ, const List<int64_t>& ids, const Items& inventory);
int GetAccessoryModelID(ESubCategory categ, const List<int>& ids);
int GetAccessoryModelID(ESubCategory categ, int id);
ESubCategory GetAccessoryKind(int64_t id, const Items& inventory);

// --- Stats and skills. What has no master row counts as zero.

// The character's own skills are judged by the equipment in `chara`, everything else by `equip`.
CharaSpec GetTotalParam(const Ref<CharaDetail>& chara, const Ref<EquipData>& equip, const List<Ref<SubEquip>>& sub,
                        const Items& invList);
CharaSpec GetCharaParamRow(const Ref<CharaDetail>& chara);
EquipParam GetCharaSkillParam(const Ref<CharaDetail>& chara, const Ref<EquipData>& equip, const Items& inv);
EquipRate GetCharaSkillParamRate(const Ref<CharaDetail>& chara, const Ref<EquipData>& equip, const Items& inv);
EquipParam GetEquipParamRow(const Ref<EquipData>& equip, const Items& invList);
EquipParam GetEquipSubParamRow(const List<Ref<SubEquip>>& sub, const Items& invList);
EquipParam GetSkillParam(const Ref<EquipData>& equip, const Items& invList);
EquipRate GetSkillParamRate(const Ref<EquipData>& equip, const Items& invList);
int GetTotalPower(const Items& items);
// Of the player's items outside the container.
int GetTotalPower(const List<int64_t>& items);
List<Ref<ActiveSkill>> GetSkillList(int charaDF, int charaLV, const Ref<EquipData>& equip, const Items& invList);
List<Ref<ActiveSkill>> GetEquipSkillList(const Ref<EquipData>& equip, const Items& invList);
List<Ref<ActiveSkill>> GetCharaSkillList(int charaDF, int charaLV);

// --- Growth

// Whether what the player holds is enough for the next level, limit break or food.
bool IsEnableLevelup(int charaDF, int lv, int lvCap, int nowEXP);
bool IsEnableLimitbreak(int charaDF, int grd);
bool IsEnableFood(int charaDF, int grd, int fdm);
// Whether that character, or any in the party, can grow in one of these ways.
bool IsGrowBadge(int charaDF);
bool IsGrowBadge();
std::string GetLimitBreakSpriteName(int limitBreakNum, int index);

// --- Scenes and screens

// The object that a scenario order addresses, if it exists.
Handle<SceneObject> GetADVTarget(int objKind, int objNo);
void KillADVTarget(int objKind, int objNo);

// Throws a body at an elevation of `fAngle` degrees so that it lands on the target.
void Shoot(Handle<SceneObject> goShootObj, Vec3 v3Target, float fAngle, std::optional<Vec3> v3Gravity = {});
// Zero when the target cannot be reached at that angle.
Vec3 CalculateVelocity(Handle<SceneObject> goShootObj, Vec3 v3Target, float fAngle, Vec3 v3Gravity);
void AddForce(Handle<SceneObject> goShootObj, Vec3 v3AddPower);

// The rendering resolution, by its width. It keeps the display's shape and never exceeds its size.
void SetResolution(EResolutionLevel level);
void SetResolution(float wid);

// Blocks all touches until the caller destroys it.
Handle<SceneObject> CreateTouchBlockCollision();
// Switches on the toggle with that index, or those whose bits are set.
void InitToggle(const List<Handle<Toggle>>& toggleList, int status);
void InitBitFieldToggle(const List<Handle<Toggle>>& toggleList, int status);
int SearchToggleOrder(const List<Handle<Toggle>>& toggleList, Handle<Toggle> target);

// `face` shows the character that a currency belongs to, and is hidden for the others.
void SetWealthIcon(int wealth, Handle<Picture> icon, Handle<Picture> face = nullptr);
// From a web address or a bundle.
void LoadBanner(const std::string& path, Handle<Picture> target, bool loadIcon);
List<int> GetHaveInventoryKind();
void LoadInventoryIcon(const List<int>& kindList);
void UnLoadInventoryIcon(const List<int>& kindList);
// The bundles needed to show an item or a character.
List<Ref<VersionData>> GetDownloadItemAssetList(int df);
List<Ref<VersionData>> GetDownloadCharaAssetList(int df);

// Asks whether that running quest may be given up.
void CreateQuestOrderLimitConfirm(int questDF, Callback<EButtonKind> onResult);

}  // namespace GameUtil
