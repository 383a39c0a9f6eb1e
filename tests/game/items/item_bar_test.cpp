#include "game/items/row/item_bar.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/base/files.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/items/detail/item_detail_equipment_mini.h"
#include "game/items/row/item_bar_list.h"
#include "game/items/row/named_bars.h"
#include "game/items/sample_items.h"
#include "game/net/schema/party.h"
#include "game/net/schema/progress.h"
#include "game/ui/widgets/ui_long_tap_button.h"
#include "support/boxes.h"

namespace {

using namespace Sample;
using namespace UiDriver;

// A gap of fewer pixels of a 64-pixel mark than this is a slit of its drawing, not a loop.
constexpr int kLeastLoop = 12;

class ItemBarTest : public ItemUiTest {
protected:
    static bool Has(std::string_view part) { return static_cast<bool>(SceneObject::Find(part)); }

    Handle<ItemBar> m_bar = ItemBar::Create(m_screen);
};

TEST_F(ItemBarTest, FrameAndStarsFollowTheGrade) {
    for (const auto& [quality, stars] : {std::pair{100, 5}, {29, 1}, {30, 2}, {99, 5}, {0, 1}}) {
        m_bar->Init(kStone, quality, 0);
        EXPECT_EQ(Named<Sprite>("Frame")->sprite, fmt::format("item_frame_0{}", stars));
        EXPECT_EQ(SceneObject::Find("Stars")->GetAllInChildren<Sprite>().Count(), stars);
    }
}

TEST_F(ItemBarTest, EachFormShowsOnlyItsOwnParts) {
    m_bar->InitDetailDisplayStorage(Owned({.DF = kSword, .TRT = kTrait, .HLD = 1, .PLC = 1, .NEW = 1}), false);
    for (const char* part : {"Category", "Trait", "Lock", "Storage", "New", "LevelValue"})
        EXPECT_TRUE(Has(part)) << part;
    EXPECT_EQ(Named<Sprite>("Storage")->color, Color::FromRgb(0x49b67d));

    m_bar->SetBlackFilter(true);
    m_bar->Init(EWealthKind::eEXCEED_03, 12345);
    EXPECT_EQ(TextOf("Count"), "12,345");
    EXPECT_FALSE(Has("Overlay")) << "a row used again for a currency is not dimmed";
    EXPECT_TRUE(Has("Portrait"));
    for (const char* part : {"Picture", "Category", "Trait", "Lock", "Storage", "New"}) EXPECT_FALSE(Has(part)) << part;
    EXPECT_FALSE(m_bar->Info());

    m_bar->InitRankingPoint(12345);
    EXPECT_EQ(TextOf("Count"), "12345");
    EXPECT_FALSE(Has("Portrait"));
    m_bar->InitChara(3);
    EXPECT_TRUE(Has("Portrait"));
    EXPECT_FALSE(Has("Count"));

    m_bar->Init(kStone, 50, kUnknown, 1);
    for (const char* part : {"Portrait", "Money", "Category", "Trait", "Lock", "Storage", "Count"})
        EXPECT_FALSE(Has(part)) << part;
    m_bar->Init(kStone, 50, 0, 1, 0, true);
    EXPECT_EQ(TextOf("Count"), "1");

    // A row of an item used again for ranking points, as a quest's rewards reuse theirs, shows only the points.
    m_bar->InitDetail(Owned({.DF = kSword, .TRT = kTrait}), false);
    m_bar->InitRankingPoint(120);
    EXPECT_TRUE(Has("Money"));
    EXPECT_EQ(TextOf("Count"), "120");
    for (const char* part : {"Picture", "Category", "Trait", "LevelValue"}) EXPECT_FALSE(Has(part)) << part;
    EXPECT_FALSE(m_bar->Info());
    EXPECT_EQ(m_bar->ItemDF(), 0);
}

TEST_F(ItemBarTest, TheSubInfoShowsQualityOrPriceAndAnUnknownItemGetsAPlaceholder) {
    m_bar->InitDetail(Owned({.DF = kStone, .QTY = 47}), false);
    EXPECT_EQ(TextOf("Quality"), "47");
    m_bar->InitDetail(m_bar->Info(), true);
    EXPECT_EQ(TextOf("Price"), "3");
    EXPECT_FALSE(Has("Quality"));

    MasterData::Item->Load(kStone)->RST = nullptr;
    m_bar->InitDetail(m_bar->Info(), true);
    EXPECT_EQ(TextOf("Price"), "0");

    m_bar->InitDetail(Owned({.DF = kUnknown}), true);
    Step(5);
    EXPECT_EQ(Named<Picture>("Picture")->texture, Resources::Load<Texture>("UI/Item/Unknown"));
    EXPECT_FALSE(Has("LoadIcon"));
    EXPECT_EQ(TextOf("Price"), "0");
}

// Only the storage forms tell where an item lies, green for the container and orange for the rucksack; the sub-info
// line gives equipment its level and anything else its quality.
TEST_F(ItemBarTest, OnlyTheStorageFormsTellWhereAnItemLiesAndTheSubInfoGivesLevelOrQuality) {
    const struct {
        bool storageForm;
        int place;
        std::optional<Color> badge;
    } places[] = {
        {false, 1, std::nullopt},
        {true, 0, std::nullopt},
        {true, 1, Color::FromRgb(0x49b67d)},
        {true, 2, Color::FromRgb(0xfabc38)},
    };
    for (const auto& c : places) {
        const Ref<InventoryInfo> stone = Owned({.DF = kStone, .QTY = 47, .PLC = c.place});
        if (c.storageForm)
            m_bar->InitDetailDisplayStorage(stone, false);
        else
            m_bar->InitDetail(stone, false);
        EXPECT_EQ(Has("Storage"), c.badge.has_value()) << c.storageForm << " " << c.place;
        if (c.badge) EXPECT_EQ(Named<Sprite>("Storage")->color, *c.badge) << c.place;
        EXPECT_TRUE(Has("Quality"));
        EXPECT_FALSE(Has("LevelValue"));
    }
    m_bar->InitDetail(Owned({.DF = kSword, .QTY = 47}), false);
    EXPECT_TRUE(Has("LevelValue"));
    EXPECT_FALSE(Has("Quality"));
}

// Only an item not yet looked at is marked new.
TEST_F(ItemBarTest, OnlyAnItemNotYetSeenIsMarkedNew) {
    for (const int seen : {1, 0, 1}) {
        m_bar->InitDetailDisplayStorage(Owned({.DF = kStone, .NEW = 1 - seen}), false);
        EXPECT_EQ(Has("New"), seen == 0) << seen;
    }
}

// A worn item shows its wearer's face, the avatar's as well as a companion's.
TEST_F(ItemBarTest, AWornItemShowsItsWearersFace) {
    for (const int wearer : {GameUtil::kPlayerDF, 3}) {
        m_bar->InitDetailDisplayStorage(Owned({.DF = kSword, .EC = wearer, .PLC = 1}), false);
        const std::string path = UIDefine::GetFaceIconPath(wearer);
        const Handle<Picture> face = SceneObject::Find("Wearer")->FindChild("Face")->Get<Picture>();
        EXPECT_TRUE(StepUntil([&] { return face->texture && face->texture->name == path.substr(path.rfind('/') + 1); }))
            << wearer;
    }
}

// The lock stands in the tile's margin beside the picture and clear of the other marks, where it lay over the left
// of the item's picture, and inside the frame's rim, which it once straddled.
TEST_F(ItemBarTest, TheLockStandsBesideThePictureAndTheOtherMarks) {
    constexpr float kRimInset = 6;
    m_bar->InitDetailDisplayStorage(Owned({.DF = kSword, .TRT = kTrait, .HLD = 1, .EC = 1, .PLC = 1}), false);
    Step();
    const Handle<SceneObject> lock = SceneObject::Find("Lock");
    ASSERT_TRUE(lock);
    const Box mark = BoxOf(*lock->Get<UiRect>());
    const float unit = (mark.max.x - mark.min.x) / lock->Get<UiRect>()->Width();
    const Box picture = BoxOf(*SceneObject::Find("Picture")->Get<UiRect>());
    EXPECT_LE((mark.max.x - picture.min.x) / unit, 3) << "the lock lies over the picture";
    const Box frame = BoxOf(*m_bar->Object()->Get<UiRect>());
    EXPECT_GE((mark.min.x - frame.min.x) / unit, kRimInset) << "the lock lies on the frame's rim";
    for (const char* other : {"Category", "Trait", "Storage", "Wearer"}) {
        const Handle<SceneObject> shown = SceneObject::Find(other);
        ASSERT_TRUE(shown) << other;
        EXPECT_FALSE(mark.Overlaps(BoxOf(*shown->Get<UiRect>()))) << "the lock lies over " << other;
    }
}

// A count stands in the tile's bottom right corner on the picture, a coin or a gem: its letters and their outline
// stay on the frame's face, clear of its rim, which a count drawn up to the rim crossed once the tile was shown small.
TEST_F(ItemBarTest, ACountAndItsOutlineStayOnTheFramesFace) {
    constexpr float kTileSide = 112, kRimInset = 6, kLeastClearance = 3;
    for (const int count : {1, 100, 99999, -100, -99999}) {
        // A negative count stands for that many of a currency.
        if (count > 0)
            m_bar->Init(kStone, 50, 0, count, 0, true);
        else
            m_bar->Init(EWealthKind::eEXCEED_03, -count);
        Step();
        const Box frame = BoxOf(*m_bar->Object()->Get<UiRect>());
        const float unit = (frame.max.x - frame.min.x) / kTileSide;
        const Handle<Label> label = Named<Label>("Count");
        ASSERT_TRUE(label);
        const Box box = BoxOf(*label->Get<UiRect>());
        const float outline = std::max(label->effectDistance.x, label->effectDistance.y) * unit;
        const Vec2 ink = label->TextSize() * unit;
        const Vec2 middle = (box.min + box.max) / 2.0f;
        const Box letters{Vec2(box.max.x - ink.x, middle.y - ink.y / 2) - outline,
                          Vec2(box.max.x, middle.y + ink.y / 2) + outline};
        const Box face{frame.min + (kRimInset + kLeastClearance) * unit,
                       frame.max - (kRimInset + kLeastClearance) * unit};
        EXPECT_TRUE(face.Contains(letters))
            << count << ": the count reaches " << (frame.max.x - letters.max.x) / unit << " from the tile's right side";
    }
}

// The rucksack's storage badge stands on a tile as the lock does, in nearly its gold, so its picture must not have
// what makes a lock: a loop over a body. A bag with a handle arched over it was taken for a lock, on items that were
// then used up. A loop shows as a gap that the picture closes in on every side, in the top third of what it covers.
TEST(ItemBarMarksTest, TheRucksacksMarkHasNoLoopOverItsBodyAsTheLockHas) {
    const auto loopOnTop = [](const char* path) {
        const Bitmap picture = Bitmap::Decode(Files::Read(Files::ContentFolder() / path).value_or(""));
        const int width = picture.width, height = picture.height;
        const auto covered = [&](int x, int y) { return picture.At(x, y).a > 127; };
        int top = height, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (covered(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        // What is open to the edge, flooded from it; the rest of what the picture leaves bare is closed in.
        std::vector<bool> open(static_cast<size_t>(width) * height);
        std::vector<std::pair<int, int>> next;
        for (int x = 0; x < width; ++x) next.insert(next.end(), {{x, 0}, {x, height - 1}});
        for (int y = 0; y < height; ++y) next.insert(next.end(), {{0, y}, {width - 1, y}});
        while (!next.empty()) {
            const auto [x, y] = next.back();
            next.pop_back();
            if (x < 0 || y < 0 || x >= width || y >= height || open[y * width + x] || covered(x, y)) continue;
            open[y * width + x] = true;
            next.insert(next.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
        }
        int closedIn = 0;
        for (int y = top; y <= top + (bottom - top) / 3; ++y)
            for (int x = 0; x < width; ++x) closedIn += !covered(x, y) && !open[y * width + x];
        return closedIn;
    };
    EXPECT_GT(loopOnTop("builtin/kit/sprites/icon_lock.svg"), kLeastLoop) << "the lock's shackle";
    EXPECT_LE(loopOnTop("builtin/UI/Item/sprites/btn_icon_menu03_1.svg"), kLeastLoop);
}

TEST_F(ItemBarTest, TheWearersBadgeIsTintedByTheSet) {
    const auto looks = MakeRef<EquipData>();
    looks->WR = 7;
    State().sParty = MakeRef(PartyInfo{.MMB = {MakeRef(PartyMember{.DF = 3, .CD_EQU = looks})}});
    const std::pair<InventoryInfo, int> cases[] = {{{.ID = 7, .DF = kSword, .EC = 3, .PLC = 6}, 0xf949f4},
                                                   {{.ID = 7, .DF = kSword, .EC = 3, .PLC = 5}, 0xffaa4f},
                                                   {{.ID = 8, .DF = kSword, .EC = 3, .PLC = 4}, 0x4fdbff},
                                                   {{.ID = 7, .DF = kSword, .EC = 4, .PLC = 4}, 0x4fdbff}};
    for (const auto& [item, tint] : cases) {
        m_bar->InitDetail(Owned(item), false);
        EXPECT_EQ(Named<Sprite>("Wearer")->color, Color::FromRgb(tint));
    }
    m_bar->InitDetail(Owned({.DF = kSword}), false);
    EXPECT_FALSE(Has("Wearer"));
}

TEST_F(ItemBarTest, ATapSelectsAndALongPressAsksForDetails) {
    int details = 0;
    m_bar->InitDetail(Owned({.DF = kStone}), false);
    m_bar->InitSelectEvent([](Handle<ItemBar> bar) { bar->SetSelect(!bar->Select()); });
    m_bar->InitDetailEvent(Unowned([&] { ++details; }));

    Tap("Touch");
    EXPECT_TRUE(Has("Selected") && Has("Overlay"));
    Hold("Touch", 0.8f);
    Step(2);
    EXPECT_EQ(details, 1);
    EXPECT_TRUE(m_bar->Select());

    m_bar->SetEnableClick(false);
    m_bar->SetSelect(false);
    Tap("Touch");
    EXPECT_FALSE(m_bar->Select());
    EXPECT_TRUE(Has("Overlay"));

    m_bar->Info()->HLD = 1;
    m_bar->UpdateFav();
    EXPECT_TRUE(Has("Lock"));
}

TEST_F(ItemBarTest, ARewardListPutsItemsFirstAndReusesItsTiles) {
    const auto list = Spawn("{use: kit/List, ItemBarList: {}}")->Get<ItemBarList>();
    using Item = Mission::RewardItem;
    list->MakeObject({MakeRef(Item{kSword, 1}), nullptr, MakeRef(Item{kUnknown, 1}), MakeRef(Item{kStone, 4})},
                     {MakeRef(Mission::RewardWorth{2, 500}), nullptr});
    ASSERT_EQ(list->UseCount(), 3);
    EXPECT_EQ(list->Get(1)->ItemDF(), kStone);
    EXPECT_EQ(list->Get(2)->Wealth(), EWealthKind::eETHER);

    list->MakeObject(nullptr, {MakeRef(Mission::RewardWorth{1, 5})});
    EXPECT_EQ(list->GetAllInChildren<ItemBar>(), List<Handle<ItemBar>>{list->Get(0)});
}

TEST_F(ItemUiTest, ATileWithDetailTakesALongPressForATap) {
    int tapped = 0;
    const auto holder = SceneObject::Create("Holder", m_screen)->Add<ItemBarWithDetail>();
    holder->Init(kHerb, Unowned([&](Handle<ItemBar> bar) { tapped = bar->ItemDF(); }));
    Hold("Touch", 0.8f);
    Step(2);
    EXPECT_EQ(tapped, kHerb);
    EXPECT_EQ(holder->Object()->ChildCount(), 1);
}

TEST_F(ItemUiTest, AnEquipmentRowShowsItsItemOrItsEmptySlot) {
    const auto row = ItemBarEquip::Create(m_screen);
    row->Init(Owned({.DF = kSword, .STT = nullptr, .EC = 3}));
    EXPECT_TRUE(IsShown("さざなみの剣") && IsShown("Wearer"));
    EXPECT_EQ(TextOf("Level"), "0");
    row->InitNone(EEquipPart::eACC3);
    EXPECT_TRUE(IsShown("---"));
    EXPECT_FALSE(IsShown("さざなみの剣") || IsShown("Wearer"));
    EXPECT_EQ(Named<Sprite>("Category")->sprite, "icon_item_category_4001");
}

TEST_F(ItemUiTest, AnEquipmentSlotWarnsOfTheRequiredLevelAndCanBeBarred) {
    const auto slot = ItemDetailEquipmentMini::Create(m_screen);
    slot->Init(EEquipPart::eWEAPON, Owned({.DF = kLance}), 9);
    EXPECT_EQ(TextOf("Value"), "[FF0020FF]10");
    slot->Init(EEquipPart::eWEAPON, Owned({.DF = kLance}), 10);
    EXPECT_EQ(TextOf("Value"), "10");
    slot->Init(EEquipPart::eWEAPON, Owned({.DF = kSword}), 1);
    EXPECT_FALSE(IsShown("Required"));

    slot->SetEmptyKind(1);
    slot->Init(EEquipPart::eSHILED, nullptr, 1);
    EXPECT_TRUE(IsShown("なし"));
    EXPECT_FALSE(IsShown("Add") || IsShown("Filled"));
    // An empty slot shows the kind of item that goes there, whatever the slot showed before.
    using enum EEquipPart;
    for (const auto& [part, icon] : {std::pair{eSHILED, "icon_item_category_2012"},
                                     {eWEAPON, "icon_item_category_2001"},
                                     {eHELM, "icon_item_category_3001"},
                                     {eARMOR, "icon_item_category_3002"},
                                     {eACC2, "icon_item_category_4001"}}) {
        slot->InitNone(part);
        EXPECT_EQ(Named<Sprite>("Category")->sprite, icon) << EnumName(part);
    }

    int taps = 0;
    slot->SelectButton()->m_sEvent.Set(Unowned([&] { ++taps; }));
    Tap("Equipment_Bar");
    slot->SetEnableEquip(false);
    Tap("0,0");
    EXPECT_EQ(taps, 1);
}

}  // namespace
