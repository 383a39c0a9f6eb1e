/*
 * Keeps the session's own values and the settings stored on the device, and runs a clock that
 * follows the server's. OnWake publishes the instance, applies the saved resolution and then calls
 * Init, which also serves a return to the title. Settings pass through the small templates below,
 * which turn enums and switches into the ints that Preferences holds. Some getters read the device
 * once and keep the answer in a field, so their setters must update both. The clock rests on a
 * pair, the last server time and the local reading taken with it, which must be written together.
 */
#include "game/core/state/game_state_manager.h"

#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/component_type.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/game_define.h"
#include "game/messages/level_limit.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/progress.h"

COMPONENT(GameStateManager, Component)

namespace {

template <class Value>
Value ReadSetting(const char* key, Value fallback) {
    // The stored number is cast without a range check, so an enum's numeric values must stay
    // stable between builds.
    return static_cast<Value>(Preferences::GetInt(key, static_cast<int>(fallback)));
}

template <class Value>
int SaveSetting(const char* key, Value value) {
    // Returns the int it wrote, which lets the switch setters fill their cache in the same
    // statement.
    Preferences::SetInt(key, static_cast<int>(value));
    Preferences::Save();
    return static_cast<int>(value);
}

// A negative `cache` has not been read yet.
bool ReadSwitch(int& cache, const char* key, bool fallback) {
    // The fallback matters only on the first read. From then on the cache holds 0 or 1, as the
    // setters write it.
    if (cache < 0) cache = Preferences::GetInt(key, fallback);
    return cache > 0;
}

}  // namespace

void GameStateManager::OnWake() {
    sInstance = this;
    iScreenWidth = Screen::DisplayWidth();
    iScreenHeight = Screen::DisplayHeight();
    // SetResolution also saves, so the first start writes eMIDDLE to the device as if the player
    // had chosen it.
    SetResolution(ReadSetting(GameDefine::sKEY_RESOLUTION, EResolutionLevel::eMIDDLE));
    Init();
}

void GameStateManager::Init() {
    // Writes zeros instead of clearing the maps, so each named kind has an entry before the first
    // reply.
    for (const EnumNames::Entry& kind : NamesOf(EWealthKind{}).Entries())
        adWealth[kind.value] = adWealthCompensation[kind.value] = 0;
    sFriend = nullptr;
    sAlchemyInfo = nullptr;
    sParty = nullptr;
    sDailyMission = nullptr;
    sQuestStatusList.Clear();
    sInventory = MakeRef<InventoryList>();
    iPresentNum = 0;
    sUnlockAreaList.Clear();
    sLimitbreakLimit = MakeRef<LevelLimit>();
    sLimitbreakEXPCoef = nullptr;

    vPopupList.Clear();
    vGuideList.Clear();
    vInformationList.Clear();
    sUpdateQuestList.Clear();
    sMemberDFList.Clear();
    // A routine from the old session would go on to show news from queues that were just emptied.
    // The handle goes too, because DispAllNotice starts nothing while it is set.
    StopRoutine(std::exchange(sNoticeCoroutine, nullptr));

    iServerDay = 0;
    // Until a reply brings the server's time, the device's clock stands in for it.
    sReceiveServerTime = DateTime::Now();
    fLocalTimeSec = Time::Real();
}

void GameStateManager::SetUserName(Text name) {
    sUserName = std::move(name);
    Preferences::SetString(GameDefine::sKEY_USERNAME, sUserName);
    Preferences::Save();
}

Ref<InventoryList> GameStateManager::Inventory() {
    if (!sInventory) sInventory = MakeRef<InventoryList>();
    return sInventory;
}

int GameStateManager::Call() const {
    return GetWealth(EWealthKind::eCALL);
}

int GameStateManager::Mana() const {
    return GetWealth(EWealthKind::eETHER);
}

int GameStateManager::Spoon() const {
    return GetWealth(EWealthKind::eSPOON);
}

int GameStateManager::ReviveTicket() const {
    return GetWealth(EWealthKind::eREVIVETICKET);
}

void GameStateManager::SetResolution(EResolutionLevel level) {
    eResolution = level;
    SaveSetting(GameDefine::sKEY_RESOLUTION, level);
    GameUtil::SetResolution(level);
}

EControler GameStateManager::ControlType() {
    // eControl starts at 0, below OnlyPad (1), which marks it as not read yet.
    if (eControl < EControler::OnlyPad) eControl = ReadSetting(GameDefine::sKEY_CONTROLER, EControler::OnlyPad);
    return eControl;
}

void GameStateManager::SetControlType(EControler type) {
    SaveSetting(GameDefine::sKEY_CONTROLER, type);
    eControl = type;
}

bool GameStateManager::TimeScale() const {
    return Preferences::GetInt(GameDefine::sKEY_TIMESCALE) == 1;
}

void GameStateManager::SetTimeScale(bool fast) {
    SaveSetting(GameDefine::sKEY_TIMESCALE, fast);
}

eStrategyKind GameStateManager::Strategy() const {
    return ReadSetting(GameDefine::sKEY_STRATEGY_KIND, eStrategyKind::eFullPower);
}

void GameStateManager::SetStrategy(eStrategyKind strategy) {
    SaveSetting(GameDefine::sKEY_STRATEGY_KIND, strategy);
}

bool GameStateManager::RareItemAnim() {
    return ReadSwitch(iRareAnim, GameDefine::sKEY_RAREANIM, true);
}

void GameStateManager::SetRareItemAnim(bool on) {
    iRareAnim = SaveSetting(GameDefine::sKEY_RAREANIM, on);
}

bool GameStateManager::AutoPickBomb() {
    return ReadSwitch(iAutoPickBomb, GameDefine::sKEY_AUTOPICK_BOMB, false);
}

void GameStateManager::SetAutoPickBomb(bool on) {
    iAutoPickBomb = SaveSetting(GameDefine::sKEY_AUTOPICK_BOMB, on);
}

bool GameStateManager::UseContainerItem() {
    return ReadSwitch(iUseContainerItem, GameDefine::sKEY_USE_CONTAINER_ITEM, false);
}

void GameStateManager::SetUseContainerItem(bool on) {
    iUseContainerItem = SaveSetting(GameDefine::sKEY_USE_CONTAINER_ITEM, on);
}

void GameStateManager::SetServerTime(std::string_view time) {
    if (time.empty()) return;
    // Even a text that cannot be parsed replaces the pair, so the local reading below is renewed
    // with it.
    sReceiveServerTime = DateTime::Parse(time).value_or(DateTime::Now());
    fLocalTimeSec = Time::Real();
}

DateTime GameStateManager::sServerTime() const {
    // With 12:00:00 received at a local reading of 100 s, a call at 160 s gives 12:01:00, whatever
    // was done to the device's calendar clock since.
    return sReceiveServerTime.AddSeconds(Time::Real() - fLocalTimeSec);
}

bool GameStateManager::IsOverServerTime(DateTime time) const {
    return sServerTime() >= time;
}

void GameStateManager::UpdateFieldDate() {
    iServerDay = sServerTime().Day();
}

bool GameStateManager::IsChangedFieldDate() const {
    // iServerDay is 0 until UpdateFieldDate runs, and no day of a month matches that, so the date
    // counts as changed until then.
    return sServerTime().Day() != iServerDay;
}
