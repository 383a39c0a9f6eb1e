/*
 * Presents the login bonuses page by page on one set of seven cells. InitBonus fills a page, Stamp
 * marks today, GetItem shows the reward panel, and ObserveADV plays the talk and sends the panel
 * out. GetItemEnd then turns the page or takes the card away, which leads to End. The steps are
 * chained by animation end messages and coroutines, so a step that does not start its successor
 * stops the card. The current bonus, today, tomorrow and the page count are shared by all of them.
 */
#include "game/home/login_bonus.h"

#include <fmt/format.h>

#include "engine/animation/clip_player.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_wealth.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/items/row/item_bar.h"
#include "game/scripts/adv_manager.h"
#include "game/scripts/scenario/adv_script_info.h"
#include "game/ui/animation_controller.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/system_sound.h"

// Init passes "Stamp", "End" and "GetItemEnd" as text, so a renamed method has to be changed both
// here and there.
COMPONENT(LoginBonus, Component,
          FIELDS(m_BaseItem, m_BaseStamp, m_ItemBar, m_GetItem, m_GetItemBar, m_NormalBase, m_EventBase, m_EventBanner,
                 m_EventPeriod, m_AnimBase),
          METHODS(Stamp, End, GetItemEnd, StampSE))
COMPONENT(LoginBonusAnimBase, Component, FIELDS(m_LoginBonus), METHODS(NextPase))

namespace {

constexpr int kDaysPerSheet = 7;
constexpr int kNormal = static_cast<int>(ELoginBonusType::Normal);
constexpr int kRewardItem = 1;
constexpr int kRewardWealth = 2;
constexpr float kStampSoundSeconds = 1.5f;
constexpr const char* kItemBar = "UI/Item_Bar";
// A scenario that does not arrive in this time is left out, and so is the talk when another scenario holds the
// player that long: the card goes on without it.
constexpr float kTalkLoadSeconds = 10;
constexpr float kOtherSceneSeconds = 30;
// The second order of a day's scenario is the giver's line: the character's id, name and text.
constexpr int kGiverLine = 1;
constexpr int kLineId = 0;
constexpr int kLineName = 1;
constexpr int kLineText = 2;

int CellOf(int dayCnt) {
    // Day 7 gives 6 % 7 + 1 = 7 and day 8 gives 7 % 7 + 1 = 1. Day 0 gives 0, which is no cell,
    // and Stamp then leaves the stamp unplaced.
    return (dayCnt - 1) % kDaysPerSheet + 1;
}

Ref<HomeEnter::LoginBonusSheetInfo> FindSheet(const HomeEnter::LoginBonus& bonus, int sheetId) {
    return bonus.sheetInfos.Find([sheetId](const auto& sheet) { return sheet && sheet->sheetId == sheetId; });
}

void InitRow(ItemBar& row, const RewardInfoExt& reward) {
    // DF is a currency kind here and an item id in the next line. A reward of another type leaves
    // the row untouched.
    if (reward.TYPE == kRewardWealth) row.Init(static_cast<EWealthKind>(reward.DF), reward.CNT);
    if (reward.TYPE == kRewardItem) row.Init(reward.DF, reward.QTY, reward.TRT, reward.CNT, 0, true, 0);
}

Text RewardName(const RewardInfoExt& reward) {
    if (reward.TYPE == kRewardWealth) {
        const Ref<MasterWealth> wealth = MasterData::Wealth ? MasterData::Wealth->Find(reward.DF) : nullptr;
        return wealth ? wealth->NAME : Text{};
    }
    const Ref<MasterItem> item = MasterData::Item ? MasterData::Item->Load(reward.DF) : nullptr;
    return item ? item->NAME : Text{};
}

Ref<RewardInfoExt> FirstReward(const Ref<LoginBonus::DailyInfo>& day) {
    return day && !day->rewards.empty() ? day->rewards[0] : nullptr;
}

}  // namespace

std::string LoginBonus::GetPeriodString(const Text& open, const Text& close) {
    if (open.empty() || close.empty()) return "";
    const std::optional<DateTime> from = DateTime::Parse(open);
    const std::optional<DateTime> to = DateTime::Parse(close);
    // A date that cannot be read gives the same empty text as a missing one.
    if (!from || !to) return "";
    // Month and day take two places, padded with a space.
    const auto format = [](const DateTime& date) {
        return fmt::format("{}年{:>2}月{:>2}日", date.Year(), date.Month(), date.Day());
    };
    return format(*from) + " ～ " + format(*to) + " まで";
}

std::string LoginBonus::GetAdvPath(const DailyInfo& day, int dayCntNow) {
    if (!day.adv.empty()) return "ADV/" + std::string(day.adv);
    // The last day of a card has its own scenario. For character 12, day 10 gives
    // "ADV/LG_0012_001", and day 14, with 14 % 7 = 0, gives "ADV/LG_0012_002". A path named by the
    // day itself takes precedence over both.
    return fmt::format("ADV/LG_{:04d}{}", day.charaDf, dayCntNow % kDaysPerSheet == 0 ? "_002" : "_001");
}

std::string LoginBonus::GetNextSheetAdvPath(const DailyInfo& tomorrow) {
    return fmt::format("Menu/Academy/LG_{:04d}_003", tomorrow.charaDf);
}

std::string LoginBonus::FillReward(std::string line, const RewardInfoExt& reward, int number) {
    // The type is tested first because RewardName treats everything but a currency as an item.
    if (reward.TYPE != kRewardItem && reward.TYPE != kRewardWealth) return line;
    line = Strings::Replace(line, fmt::format("_NAME{}_", number), RewardName(reward));
    return Strings::Replace(line, fmt::format("_NUM{}_", number), std::to_string(reward.CNT));
}

Ref<ADV::ScriptInfo> LoginBonus::MakeTalk(const ADV::ScriptInfo& script, std::string_view name, int giver,
                                          const Ref<DailyInfo>& today, const Ref<DailyInfo>& tomorrow) {
    auto talk = MakeRef<ADV::ScriptInfo>();
    // Only the part after the last slash is kept: "ADV/LG_0012_001" becomes "LG_0012_001". Without
    // a slash, npos + 1 wraps to 0 and the whole name stays.
    talk->name = std::string(name.substr(name.rfind('/') + 1));
    talk->vOrderList = List<ADV::Order>::Empty();
    for (const ADV::Order& order : script.vOrderList) talk->vOrderList.Add(order);
    if (talk->vOrderList.Count() <= kGiverLine) {
        Log::Problem(fmt::format("{}: the scenario has no line for the giver", name));
        return talk;
    }
    List<std::string>& line = talk->vOrderList[kGiverLine].vsParam;
    while (line.Count() <= kLineText) line.Add("");
    // Today's reward fills the markers numbered 1 and tomorrow's those numbered 2. A day that is
    // null or has no rewards leaves its markers in the text.
    if (const Ref<RewardInfoExt> reward = FirstReward(today)) line[kLineText] = FillReward(line[kLineText], *reward, 1);
    if (const Ref<RewardInfoExt> reward = FirstReward(tomorrow))
        line[kLineText] = FillReward(line[kLineText], *reward, 2);
    // If the giver is not found, the line keeps the id and name from the scenario.
    if (const Ref<MasterChara> chara = MasterData::Chara ? MasterData::Chara->Load(giver) : nullptr) {
        line[kLineId] = std::to_string(chara->DF);
        line[kLineName] = chara->NAME;
    }
    return talk;
}

void LoginBonus::Init(Ref<HomeEnter::LoginBonusResponse> info) {
    for (const Ref<HomeEnter::LoginBonus>& bonus : info->loginBonusList)
        if (bonus) m_LoginBonusList.Add(MakeRef(LoginBonusFlag{bonus}));
    // The regular bonus comes first, so that only the first page is stamped by its in-animation and every later page
    // during its turn.
    std::stable_sort(m_LoginBonusList.begin(), m_LoginBonusList.end(), [](const auto& a, const auto& b) {
        // True sorts before false here, and the stable sort keeps the given order among bonuses of
        // the same rank.
        return (a->loginBonus->type == kNormal) > (b->loginBonus->type == kNormal);
    });
    m_nowLoginBonus = m_LoginBonusList.empty() ? nullptr : m_LoginBonusList[0];

    m_BaseItem->SetActive(false);
    m_BaseStamp->SetActive(false);
    // The cells are made once and filled anew for each page. Their rows stay hidden until a page
    // has a day for them.
    for (int i = 0; i < kDaysPerSheet; ++i) {
        const Handle<SceneObject> cell = Instantiate(m_BaseItem, m_ItemBar->Object());
        cell->SetName(std::to_string(i + 1));
        cell->SetActive(true);
        cell->FindChild("Day/Day_Num_Lab")->Get<Label>()->text = std::to_string(i + 1);
        const Handle<ItemBar> row = Resources::Instantiate<ItemBar>(kItemBar, cell->FindChild("(Item_Bar)"));
        row->Object()->SetActive(false);
        m_ItemList.Add(cell);
        m_ItemInfoList.Add(row);
    }
    m_ItemBar->LayOut();

    m_AnimBase->SetInEndMethod(Object(), "Stamp");
    m_AnimBase->SetOnEndMethod(Object(), "End");
    m_AnimGetItem = m_GetItem->Get<AnimationController>();
    m_AnimGetItem->SetOnEndMethod(Object(), "GetItemEnd");
    m_GetItem->SetActive(false);

    for (const Ref<LoginBonusFlag>& entry : m_LoginBonusList) {
        const Ref<ShopBanner>& banner = entry->loginBonus->banner;
        // Banners from asset bundles are requested ahead of their pages. An image given as a URL
        // is not an asset path, so it is left out.
        if (banner && !banner->IMG.empty() && !Util::IsUrl(banner->IMG)) AssetBundleManager::Load(banner->IMG);
    }

    // The count is set before InitBonus, which reads it to tell the first page from one that is
    // being turned to.
    m_Count = 1;
    InitBonus();
    StartRoutine(ComeIn());
}

// The card comes in once today's scenario has loaded, so that the wait for its download shows before the card does,
// never over it.
Routine LoginBonus::ComeIn() {
    const std::string path =
        m_nowLoginBonusDay ? GetAdvPath(*m_nowLoginBonusDay, m_nowLoginBonus->loginBonus->dayCntNow) : "";
    // There is a wait only when the scenario exists and nothing holds it yet.
    if (!path.empty() && AssetBundleManager::IsExistAsset(path) && !AssetBundleManager::IsExistObjectRefs(path)) {
        AssetBundleManager::Load(path);
        m_AnimBase->Object()->SetActive(false);
        // A load that failed has gone.
        float waited = 0;
        // Both loops draw on the same ten seconds: a download that takes seven leaves three for
        // its sign. Unscaled time keeps the limit real when the game's time scale changes.
        for (; AssetBundleManager::IsExistObjectRefs(path) && !AssetBundleManager::IsLoad(path) &&
               waited < kTalkLoadSeconds;
             waited += Time::UnscaledDelta())
            co_await NextFrame{};
        // The download's sign stays a moment after it.
        for (; ConnectingIcon::IsDisp() && waited < kTalkLoadSeconds; waited += Time::UnscaledDelta())
            co_await NextFrame{};
    }
    m_AnimBase->PlayInAnimation();
    SystemSound::Play(eSoundID::menu_016);
}

void LoginBonus::InitBonus() {
    // Tomorrow is cleared first because the sheet may end today; CompletesRepeatingSheet relies on
    // it being null then.
    m_nowLoginBonusTomorrow = nullptr;
    if (!m_nowLoginBonus) return;
    const HomeEnter::LoginBonus& bonus = *m_nowLoginBonus->loginBonus;
    const Ref<HomeEnter::LoginBonusSheetInfo> sheet = FindSheet(bonus, bonus.sheetIdNow);
    if (!sheet) return;
    for (int i = 0; i < sheet->dailyInfos.Count() && i < kDaysPerSheet; ++i) {
        const Ref<DailyInfo>& day = sheet->dailyInfos[i];
        for (const Ref<RewardInfoExt>& reward : day->rewards) {
            // The reward panel gets a row for each of today's rewards. A cell has a single row, so
            // with several rewards it ends up showing the last item or currency.
            if (day->dayCnt == bonus.dayCntNow) {
                const Handle<ItemBar> got = Resources::Instantiate<ItemBar>(kItemBar, m_GetItemBar->Object());
                got->Object()->SetActive(true);
                InitRow(*got, *reward);
                got->Object()->SetLocalPosition({});
                m_nowLoginBonusDay = day;
            }
            InitRow(*m_ItemInfoList[i], *reward);
        }
        m_ItemInfoList[i]->Object()->SetActive(true);
        // Marks go on past days alone, since today's is set by Stamp. With today at 10, days 8 and
        // 9 are marked, 10 waits for the stamp and 11 becomes tomorrow.
        m_ItemList[i]->FindChild("Get_Stamp_Mark")->SetActive(day->dayCnt < bonus.dayCntNow);
        if (day->dayCnt == bonus.dayCntNow + 1) m_nowLoginBonusTomorrow = day;
    }
    m_GetItemBar->LayOut();
    if (m_Stamp) Destroy(m_Stamp);
    m_Stamp = nullptr;
    if (bonus.type != kNormal) ShowEventBase(bonus);
    // The first page is stamped when it has come in, every later one while it turns.
    if (m_Count > 1) StartRoutine(ObserveChagepage());
}

// Nothing switches back to the plain page, so this relies on Init having sorted the regular
// bonuses to the front.
void LoginBonus::ShowEventBase(const HomeEnter::LoginBonus& bonus) {
    if (bonus.banner) GameUtil::LoadBanner(bonus.banner->IMG, m_EventBanner, true);
    m_EventPeriod->text = GetPeriodString(bonus.open, bonus.close);
    m_NormalBase->SetActive(false);
    m_EventBase->SetActive(true);
}

void LoginBonus::Stamp() {
    if (m_Stamp) Destroy(m_Stamp);
    m_Stamp = Instantiate(m_BaseStamp, m_ItemBar->Object()->Parent());
    m_Stamp->SetActive(true);
    // Placed by the local poses: while the page turns its scale passes through zero.
    const int cell = CellOf(m_nowLoginBonusDay->dayCnt);
    // The stamp hangs beside the item bar, not inside it, so its place is the bar's local position
    // plus the cell's. The range test covers a day that maps to no cell.
    if (cell >= 1 && cell <= m_ItemList.Count())
        m_Stamp->SetLocalPosition(m_ItemBar->Object()->LocalPosition() + m_ItemList[cell - 1]->LocalPosition());
    StartRoutine(ObserveStamp());
}

Routine LoginBonus::ObserveStamp() {
    m_sTalkPath = GetAdvPath(*m_nowLoginBonusDay, m_nowLoginBonus->loginBonus->dayCntNow);
    const std::string path = m_sTalkPath;
    const bool known = AssetBundleManager::IsExistAsset(path);
    // The first page's scenario was normally requested by ComeIn; on later pages the request is
    // made here, while the stamp plays.
    if (known && !AssetBundleManager::IsExistObjectRefs(path)) AssetBundleManager::Load(path);
    CallLater(kStampSoundSeconds, {this, &LoginBonus::StampSE});
    const Handle<ClipPlayer> stampAnim = m_Stamp->Get<ClipPlayer>();
    // The stamp was created just now. The frame gives its clip time to start, as the test below
    // would otherwise take a clip not yet playing for a finished one.
    co_await NextFrame{};
    // An empty handle also ends the wait, so a missing clip or a destroyed stamp does not hold up
    // the card.
    co_await WaitUntil{[stampAnim] { return !stampAnim || !stampAnim->IsPlaying(); }};
    // A scenario that is not a known asset is not waited for. After a timeout GetItem goes on
    // without a talk.
    for (float waited = 0; known && !AssetBundleManager::IsLoad(path) && waited < kTalkLoadSeconds;
         waited += Time::UnscaledDelta())
        co_await NextFrame{};
    GetItem();
}

void LoginBonus::StampSE() {
    SystemSound::Play(eSoundID::battle_035);
}

void LoginBonus::GetItem() {
    m_AnimGetItem->PlayInAnimation();
    SystemSound::Play(eSoundID::menu_006);
    const Ref<ADV::ScriptInfo> script = AssetBundleManager::IsLoad(m_sTalkPath)
                                            ? AssetBundleManager::Get(m_sTalkPath).At(0).As<ADV::ScriptInfo>()
                                            : nullptr;
    if (!script) {
        Log::Problem(fmt::format("The login bonus has no scenario {}", m_sTalkPath));
        // The panel still has to leave for the card to go on, so the missing talk is passed along
        // as null and not simply dropped.
        return StartTalk(nullptr);
    }
    // Compiling comes before MakeTalk, which copies the order list.
    script->Compile(m_sTalkPath);
    StartTalk(MakeTalk(*script, m_sTalkPath, m_nowLoginBonusDay->charaDf, m_nowLoginBonusDay, m_nowLoginBonusTomorrow));
}

void LoginBonus::StartTalk(Ref<ADV::ScriptInfo> talk) {
    StartRoutine(ObserveADV(std::move(talk)));
}

// The character's scenario plays once no other does; the card goes on when it has ended.
Routine LoginBonus::ObserveADV(Ref<ADV::ScriptInfo> talk) {
    if (talk) {
        // The 30 second limit covers the wait for another scenario; once this talk has been
        // loaded, its own end is awaited without a limit.
        for (float waited = 0; !ADVManager::Instance()->IsEnd() && waited < kOtherSceneSeconds;
             waited += Time::UnscaledDelta())
            co_await NextFrame{};
        // The loop also ends on a timeout, so the player's state is asked again before the talk is
        // loaded.
        if (ADVManager::Instance()->IsEnd()) {
            ADVManager::Instance()->Load(talk);
            co_await WaitUntil{[] { return ADVManager::Instance()->IsEnd(); }};
        } else {
            Log::Problem("The login bonus's talk was left out: another scenario went on playing");
        }
    } else {
        // Without a talk the panel still comes in whole before it leaves.
        co_await WaitUntil{[this] { return m_AnimGetItem->IsAnimationEnd(); }};
    }
    // On the next card's page the panel is already hidden, so no out-animation could report its
    // end. GetItemEnd is then called directly.
    if (m_GetItem->IsActiveInHierarchy())
        m_AnimGetItem->PlayOutAnimation();
    else
        GetItemEnd();
}

bool LoginBonus::HasNextSheet() const {
    const HomeEnter::LoginBonus& bonus = *m_nowLoginBonus->loginBonus;
    const Ref<HomeEnter::LoginBonusSheetInfo> next = FindSheet(bonus, bonus.sheetIdNow + 1);
    // The next sheet counts only if it holds tomorrow, because ObserveNextpage uses that day
    // without a test.
    return next && next->dailyInfos.Exists([&](const auto& day) { return day->dayCnt == bonus.dayCntNow + 1; });
}

// A next card that the server left out gives no page to turn to; the presentation then goes on as on any other day.
bool LoginBonus::CompletesRepeatingSheet() const {
    // This is asked before the turn, during it and after the extra page. On day 7 of a repeating
    // card it is true twice; InitNextBonus then sets tomorrow to day 8, so the third answer is
    // false and the same page is not turned to again.
    return m_nowLoginBonusDay->dayCnt % kDaysPerSheet == 0 && m_nowLoginBonus->loginBonus->isRepeat == 1 &&
           !m_nowLoginBonusTomorrow && HasNextSheet();
}

void LoginBonus::GetItemEnd() {
    // The rows are removed now because InitBonus adds today's rows to this grid for each bonus.
    m_GetItemBar->Object()->DestroyChildren();
    m_GetItem->SetActive(false);
    // The next card belongs to the same bonus, so this turn leaves the page count as it is.
    if (CompletesRepeatingSheet()) return InitNext();
    // The count includes the current page. With two bonuses, the first ends at 1 and turns; the
    // second ends at 2 and the card leaves.
    if (m_Count >= m_LoginBonusList.Count()) return m_AnimBase->PlayOutAnimation();
    ++m_Count;
    InitNext();
}

void LoginBonus::InitNext() {
    // This starts the turn and nothing more. The contents change when the animation's event
    // reaches NextPageSet through LoginBonusAnimBase.
    m_AnimBase->PlayExAnimation(0, true);
    SystemSound::Play(eSoundID::menu_016);
}

void LoginBonusAnimBase::NextPase() {
    if (m_LoginBonus) m_LoginBonus->NextPageSet();
}

void LoginBonus::NextPageSet() {
    // The answer must match the one GetItemEnd acted on, so nothing in between may change today or
    // tomorrow.
    if (CompletesRepeatingSheet()) return InitNextBonus();
    // The flag marks this bonus as left before the search, which would otherwise find it again.
    // GetItemEnd has already made sure that another one remains.
    m_nowLoginBonus->flag = true;
    m_nowLoginBonus = m_LoginBonusList.Find([](const auto& entry) { return !entry->flag; });
    InitBonus();
}

// Shows the following card without any stamps. Today stays on the finished card's last day, which
// ObserveNextpage still needs for the giver.
void LoginBonus::InitNextBonus() {
    const HomeEnter::LoginBonus& bonus = *m_nowLoginBonus->loginBonus;
    const Ref<HomeEnter::LoginBonusSheetInfo> sheet = FindSheet(bonus, bonus.sheetIdNow + 1);
    if (!sheet) return;
    for (int i = 0; i < sheet->dailyInfos.Count() && i < kDaysPerSheet; ++i) {
        const Ref<DailyInfo>& day = sheet->dailyInfos[i];
        for (const Ref<RewardInfoExt>& reward : day->rewards) InitRow(*m_ItemInfoList[i], *reward);
        m_ItemInfoList[i]->Object()->SetActive(true);
        m_ItemList[i]->FindChild("Get_Stamp_Mark")->SetActive(false);
        // Setting tomorrow both names the day for the talk and stops CompletesRepeatingSheet from
        // being true again.
        if (day->dayCnt == bonus.dayCntNow + 1) m_nowLoginBonusTomorrow = day;
    }
    if (bonus.type != kNormal) ShowEventBase(bonus);
    if (m_Stamp) Destroy(m_Stamp);
    m_Stamp = nullptr;
    StartRoutine(ObserveNextpage());
}

Routine LoginBonus::ObserveNextpage() {
    // The talk starts after the page has settled. There is no stamp or reward panel here, so
    // StartTalk follows directly.
    co_await WaitUntil{[this] { return m_AnimBase->IsAnimationEnd(); }};
    m_sTalkPath = GetNextSheetAdvPath(*m_nowLoginBonusTomorrow);
    // This scenario comes from the built-in resources and is there at once, unlike the daily ones,
    // which are loaded from asset bundles.
    const Ref<ADV::ScriptInfo> script = Resources::Load<ADV::ScriptInfo>(m_sTalkPath);
    if (!script) {
        Log::Problem(fmt::format("The login bonus has no scenario {}", m_sTalkPath));
        StartTalk(nullptr);
        co_return;
    }
    script->Compile(m_sTalkPath);
    // No reward is handed over on this page, so today is null and only the markers numbered 2 are
    // filled. The speaker is still today's character, while the path above was built from
    // tomorrow's.
    StartTalk(MakeTalk(*script, m_sTalkPath, m_nowLoginBonusDay->charaDf, nullptr, m_nowLoginBonusTomorrow));
}

Routine LoginBonus::ObserveChagepage() {
    // This waits for the turn to be under way, not for its end, so the stamp lands while the page
    // is still moving.
    co_await WaitUntil{[this] { return !m_AnimBase->IsAnimationEnd(); }};
    Stamp();
}

// Called by name when the card's out-animation has ended; the flag is what IsFineished reports.
void LoginBonus::End() {
    m_LoginBonusList.Clear();
    m_Receved = true;
}
