/*
 * Calls the shared helpers for text, parsing, hashing, encryption, caching, geometry, scene search
 * and avatar pictures, and compares what comes back with literal values. The first tests need no
 * scene: they pass plain values in and look at the returned text, list or exception. The cache
 * tests depend on the order of their calls, because a lookup or an insertion changes which entry
 * is evicted next. The later tests run on the game fixture, which gives them spawned objects,
 * templates and a player state they can replace.
 */
#include "game/core/util/util.h"

#include <gmock/gmock.h>

#include "engine/widgets/button.h"
#include "engine/widgets/ui_root.h"
#include "game/assets/master/master_quest.h"
#include "game/core/util/game_define.h"
#include "game/core/util/list_helper.h"
#include "game/core/util/local_line.h"
#include "game/core/util/lru_cache.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/chara.h"
#include "game/net/schema/party.h"
#include "support/game_fixture.h"
#include "support/records.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::EndsWith;

TEST(Util, TextsForTheScreens) {
    // A time span is shown in its largest nonzero unit plus one: 1 day 5 hours gives 2日, and
    // exactly 1 hour still gives 2時間. Seconds are shown as they are, and a negative span gives
    // empty text. The size unit is chosen before rounding, so 1048575 bytes stays in KB and reads
    // 1,024.0KB instead of 1.0MB. Date spans drop the seconds, the colour tag drops the alpha, and
    // an element outside the known ones gives empty text.
    const std::pair<std::string, const char*> cases[] = {
        {Util::GetFileSizeText(0), "0.0KB"},
        {Util::GetFileSizeText(1536), "1.5KB"},
        {Util::GetFileSizeText(1048575), "1,024.0KB"},
        {Util::GetFileSizeText(1 << 20), "1.0MB"},
        {Util::GetFileSizeText(1 << 30), "1.0GB"},
        {Util::GetTimeSpanString({1, 5, 0, 0}), "2日"},
        {Util::GetTimeSpanString({1, 0, 0}), "2時間"},
        {Util::GetTimeSpanString({0, 1, 0}), "2分"},
        {Util::GetTimeSpanString({0, 0, 59}), "59秒"},
        {Util::GetTimeSpanString({-1, 0, 0}), ""},
        {Util::MakeDateSpan("2024-03-05 09:00:00", "2024-03-12 23:59:59"), "3/5 09:00 〜 3/12 23:59"},
        {Util::MakeDateSpan("2024-03-12 23:59:59"), "3/12 23:59まで"},
        {Util::MakeColorText("赤", Color::FromRgb(0xee3c0a, 0.5f)), "[EE3C0A]赤[-]"},
        {UIDefine::GetPriceText(-5), "無料"},
        {UIDefine::GetPriceText(1500), "1,500"},
        {UIDefine::GetRankingRankString(0), "-"},
        {UIDefine::GetRankingRankString(1), "1"},
        {UIDefine::GetElementName(static_cast<EElement>(7)), ""},
        {UIDefine::GetItemPicturePath(12), "Icon/Item/icon_item_00000012"},
        {UIDefine::GetDegreeIconPath(MakeRef(MasterDegreeInfo{.TYP = 1, .RTY = 3})), "Icon/Degree/icon_degree_0103"},
    };
    // The actual side is a std::string, so the comparison is by content and not by pointer. EXPECT
    // lets the loop go on after a mismatch, so one run reports every wrong row.
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
    EXPECT_THROW(Util::MakeDateSpan("soon"), std::invalid_argument);

    // The stat rows' icons, each its own.
    const std::pair<EParamKind, const char*> icons[] = {
        {EParamKind::eHP, "icon_status_05"},      {EParamKind::eATK, "icon_status_01"},
        {EParamKind::eATK_MGC, "icon_status_02"}, {EParamKind::eDEF, "icon_status_03"},
        {EParamKind::eDEF_MGC, "icon_status_04"}, {EParamKind::eAGI, "icon_status_06"},
    };
    // The icon number is looked up through the parameter table and not taken from the kind itself,
    // so this checks the table and the name format together. The kind is streamed as a number to
    // tell which row failed.
    for (const auto& [kind, icon] : icons)
        EXPECT_EQ(UIDefine::GetStatusIconName(UIDefine::cvPARAM_INFO.At(kind).iIconID), icon) << static_cast<int>(kind);
}

TEST(Util, HexadecimalAndHashes) {
    // An odd number of digits is read as if a zero stood in front: ABc becomes 0A BC.
    EXPECT_EQ(Util::HexStringToBytes("ABc"), "\x0a\xbc");
    // A pair that is not hexadecimal still yields a zero byte, so the output keeps its length. The
    // expected value needs the s suffix, since a plain literal would end at its leading zero byte.
    EXPECT_EQ(Util::HexStringToBytes("zz01"), "\0\1"s);
    // This variant leaves out what it cannot read: the pair zz is skipped and the unpaired last
    // digit 2 is dropped, which leaves the single byte 1.
    EXPECT_EQ(Util::HexStringToBytes2("zz012"), "\1");
    EXPECT_EQ(Util::BytesToHexString("\x0a\xff"), "0AFF");
    EXPECT_EQ(Util::GetAssetFileName("a\\b/c.txt", false), "a/b/c.txt");
    // With true the name is replaced by its MD5 digest, in lower case, unlike the upper-case
    // digits of BytesToHexString.
    EXPECT_EQ(Util::GetAssetFileName("abc", true), "900150983cd24fb0d6963f7d28e17f72");
    // A file that cannot be opened gives an empty string and no exception, so callers have to test
    // for it.
    EXPECT_EQ(Util::ToMD5HashStringFromFile("/no/such/file"), "");
}

TEST(Util, ParsingAndLimits) {
    // The pieces are a=1, b, =3 and a=4=5. The piece with an empty key is dropped, the later a
    // replaces the earlier one without moving its key, and only the first equals sign divides,
    // which leaves 4=5 as the value. A piece without an equals sign keeps its key with a null
    // value.
    const auto entries = Util::SplitMulti("a=1&b&=3&a=4=5", "&", "=");
    EXPECT_THAT(entries.Keys(), ElementsAre("a", "b"));
    EXPECT_EQ(entries.At("a"), "4=5");
    EXPECT_TRUE(entries.At("b", "").IsNull());

    for (const char* url : {"https://a.invalid/b?c=1", "shttp://a"}) EXPECT_TRUE(Util::IsUrl(url)) << url;
    // The last address is refused for its trailing newline alone, so the match has to cover the
    // whole string.
    for (const char* url : {"", "https://a b", "ftp://a", "Banner/01", "http://a\n"})
        EXPECT_FALSE(Util::IsUrl(url)) << url;

    // The date lies past the range of a signed 32-bit second count, and the result stops at the
    // maximum instead of wrapping to a negative time.
    EXPECT_EQ(Util::FromDateTime(DateTime(2040, 1, 1)), 2147483647);
    EXPECT_EQ(Util::FromDateTime(Util::FromUnixTime(1711940400)), 1711940400);
    EXPECT_EQ(GameDefine::GetNavMeshArea(8), ENavMeshArea::Water);
    EXPECT_EQ(GameDefine::GetNavMeshArea(6), ENavMeshArea::AllAreas);

    List<int> queue{1, 2};
    EXPECT_EQ(ListHelper::Dequeue(queue), 1);
    EXPECT_EQ(ListHelper::Pop(queue), 2);
    // The list is empty by now, and taking from either end gives zero instead of failing.
    EXPECT_EQ(ListHelper::Dequeue(queue) + ListHelper::Pop(queue), 0);
}

TEST(Util, TheCipherKeepsEveryLineAndRefusesBadInput) {
    const std::string iv(16, 'i'), key(24, 'k');
    EXPECT_EQ(Util::DecryptString(Util::EncryptString("一行目\r\n二行目", iv, key), iv, key), "一行目\r\n二行目");
    EXPECT_EQ(Util::DecryptString(Util::EncryptString("text")), "text");
    // Empty text does not come back as it went in: the round trip ends in a null string, so
    // callers must expect null here.
    EXPECT_TRUE(Util::DecryptString(Util::EncryptString("")).IsNull());
    EXPECT_THROW(Util::EncryptString("text", "short", key), std::invalid_argument);
    EXPECT_THROW(Util::DecryptString("not base64!", iv, key), std::invalid_argument);
    // This is well-formed Base64, but it decodes to three bytes, less than one 16-byte cipher
    // block, so it fails at a later stage than the line above.
    EXPECT_THROW(Util::DecryptString("AAAA", iv, key), std::invalid_argument);
}

TEST(LRUCacheTest, DisposesOfWhatLeaves) {
    // Overriding the disposal hook records the values in the order the cache gives them up, which
    // makes evictions, replacements and clearing visible to the test.
    struct Cache : LRUCache<std::string, int> {
        Cache() : LRUCache(2) {}
        void DisposeItem(CacheItem& item) override { disposed.Add(item.Value); }
        List<int> disposed;
    } cache;

    cache.Add("a", 1);
    cache.Add("b", 2);
    // Asking whether a key exists counts as a use. Without this call a would be the oldest entry
    // and would leave in place of b when c arrives.
    EXPECT_TRUE(cache.Exist("a"));
    cache.Add("c", 3);
    cache.Add("a", 4);
    // Adding c evicts b with value 2. Adding a again evicts nothing, but the value 1 it replaces
    // is disposed of too.
    EXPECT_THAT(cache.disposed, ElementsAre(2, 1));
    EXPECT_EQ(cache.Dump(), "now/capacity = 2/2\n\tc : 3\n\ta : 4\n");

    // Passing false removes the entry without calling the disposal hook, so 3 is missing from the
    // list below while Clear still reports 4.
    cache.Remove("c", false);
    cache.Clear();
    EXPECT_THAT(cache.disposed, ElementsAre(2, 1, 4));
    EXPECT_EQ(cache.Count(), 0);
}

// A use changes which entry leaves first, but not the order of the keys, which stays the order of their adding.
TEST(LRUCacheTest, KeysKeepTheOrderOfAddingWhileUseDecidesWhatLeaves) {
    LRUCache<std::string, int> cache(3);
    cache.Add("a", 1);
    cache.Add("b", 2);
    cache.Add("c", 3);
    EXPECT_EQ(cache.Get("a"), 1);
    EXPECT_THAT(cache.Keys(), ElementsAre("a", "b", "c"));
    EXPECT_THAT(cache.Values(), ElementsAre(1, 2, 3));
    // The dump runs from the least to the most recently used entry, so the lookup moved a to its
    // end, unlike in Keys and Values.
    EXPECT_EQ(cache.Dump(), "now/capacity = 3/3\n\tb : 2\n\tc : 3\n\ta : 1\n");
    cache.Add("d", 4);
    EXPECT_THAT(cache.Keys(), ElementsAre("a", "d", "c")) << "a new key takes the place that the one leaving freed";
    // A missing key gives the default value and no error, so a stored 0 cannot be told from a miss
    // by Get alone.
    EXPECT_EQ(cache.Get("b"), 0) << "the least recently used left";
}

using SceneUtilTest = GameTest;

TEST_F(SceneUtilTest, NearestPointOnALine) {
    const LocalLine line;
    EXPECT_EQ(line.Distance(nullptr, {0, 5, 0}, true), 5);
    // With true the result is held to the ends of the line, here x = 1. With false the line runs
    // on without end, so x = 3 is itself the nearest point.
    EXPECT_EQ(line.GetNearestPointOnLine(nullptr, {3, 0, 0}, true), Vec3(1, 0, 0));
    EXPECT_EQ(line.GetNearestPointOnLine(nullptr, {3, 0, 0}, false), Vec3(3, 0, 0));
    // The object's position moves the line: with the object at x = 10 the point nearest the origin
    // is at x = 9, although the object is also turned.
    EXPECT_EQ(line.GetNearestPointOnLine(Spawn("{at: [10, 0], rotate: 90}"), {0, 0, 0}, true), Vec3(9, 0, 0));
    // Both ends coincide, so there is no direction to project on. The shared point is returned,
    // even without the limit to the ends.
    EXPECT_EQ(LocalLine({1, 2, 3}, {1, 2, 3}).GetNearestPointOnLine(nullptr, {9, 9, 9}, false), Vec3(1, 2, 3));
}

TEST_F(SceneUtilTest, SearchesGoDepthFirstAndReachHiddenObjects) {
    const auto root = Spawn(R"(
name: X
children:
  - {name: A, active: false, children: [{name: M, children: [{name: X, Button: {}}]}]}
  - {name: X, children: [{name: X}]}
)");
    const auto paths = Util::MultiFindOfName(root, "X").Map(Util::GetObjectPath);
    EXPECT_THAT(paths, ElementsAre("X/A/M/X", "X/X", "X/X/X"));
    // The first child's subtree before the next child, and never the parent itself.
    EXPECT_EQ(Util::GetObjectPath(Util::FindOfName(root, "X")), "X/A/M/X");
    // The steps of the path need not be direct children: X is found below A although M stands
    // between them. The order still counts, which is why M/A finds nothing further down.
    EXPECT_EQ(Util::GetObjectPath(Util::FindOfNameEx(root, "A/X")), "X/A/M/X");
    EXPECT_EQ(Util::GetObjectPath(Util::FindOfNameEx(root, "M")), "X/A/M");
    // The start object bears the searched name but has no children, so nothing is found.
    EXPECT_FALSE(Util::FindOfName(root->FindChild("A/M/X"), "X"));
    EXPECT_FALSE(Util::FindOfNameEx(root, "B/X"));
    EXPECT_FALSE(Util::FindOfNameEx(root, "M/A"));

    // The only button sits below the inactive A, so this shows that the switch reaches hidden
    // children as well.
    Util::SetEnableButton(root, false);
    EXPECT_FALSE(Util::FindObjectFromName<Button>(root)->IsEnabled());
}

TEST_F(SceneUtilTest, ACopyTakesOnlyThePoseItIsAskedToKeep) {
    const auto source = LoadTemplate("{at: [1, 2], scale: 2, rotate: 45, active: false, children: [{name: Child}]}");
    const auto parent = Spawn("layer: 22");
    // By default the copy drops the source's position and scale, is switched on although the
    // source is inactive, and does not take the parent's layer 22.
    const auto plain = Util::InstantiateInChildren(source, parent);
    EXPECT_TRUE(plain->IsActive());
    EXPECT_EQ(std::tuple(plain->LocalPosition(), plain->LocalScale(), plain->Layer()), std::tuple(Vec3(0), Vec3(1), 0));

    const auto kept = Util::InstantiateInChildren(source, parent, true, true, true);
    EXPECT_EQ(kept->LocalPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(kept->LocalScale(), source->LocalScale());
    // The rotation is reset even when all three options are set, so the source's 45 degrees never
    // carry over.
    EXPECT_EQ(kept->LocalRotation(), Math::kNoRotation);
    EXPECT_EQ(kept->Child(0)->Layer(), 22);

    // A screen copied without a parent is given the UI root's scale, while the loose copy below
    // keeps a scale of one.
    EXPECT_EQ(Util::InstantiateInChildren(Resources::LoadTemplate("kit/Screen"), nullptr)->LocalScale().x,
              UiRoot::Scale());
    // An effect or a model copied to no parent stands at the top, shown and at its own size.
    const auto loose = Util::InstantiateInChildren(source, nullptr);
    EXPECT_TRUE(loose->IsActive());
    EXPECT_FALSE(loose->Parent());
    EXPECT_EQ(loose->LocalScale(), Vec3(1));
}

TEST_F(SceneUtilTest, TheAvatarsPicturesGoByItsGender) {
    EXPECT_EQ(UIDefine::GetCharaID(1), 1);
    // The avatar is the member with DF 1 and stands second here, so taking the gender from the
    // first member would give the wrong picture.
    State().sParty = Record<PartyInfo>("MMB: [{DF: 5, GEN: 1}, {DF: 1, GEN: 2}]");
    EXPECT_THAT(UIDefine::GetFaceIconPath(1, true), EndsWith("_0002"));
    // With false the id is used as it is, and the gender plays no part.
    EXPECT_THAT(UIDefine::GetFaceIconPath(1, false), EndsWith("_0001"));
    EXPECT_THAT(UIDefine::GetCharaImagePath(5, EFeel::eSAD), EndsWith("icon_chara_all_0005_00"));
    // A detail of the avatar tells its gender by its looks.
    const std::pair<const char*, int> details[] = {
        {"{DF: 1, MK: {GEN: 2}}", 2}, {"{DF: 1}", 1}, {"{DF: 5, MK: {GEN: 2}}", 5}};
    // Only DF 1 is mapped by gender: GEN 2 turns it into 2, and a detail without looks stays 1. DF
    // 5 keeps its id although its looks say GEN 2.
    for (const auto& [detail, id] : details) EXPECT_EQ(UIDefine::GetCharaID(Record<CharaDetail>(detail)), id) << detail;
}

}  // namespace
