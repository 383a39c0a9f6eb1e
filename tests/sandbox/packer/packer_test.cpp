#include "sandbox/packer/packer.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "engine/base/strings.h"
#include "engine/base/yaml.h"
#include "engine/scene/bundle.h"
#include "game/assets/file_manager.h"
#include "game/assets/master/master_data.h"
#include "game/assets/version_data.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

class Packer : public testing::Test {
protected:
    Packer() {
        const Files::Path tables = Files::ContentFolder() / "bundles/Master";
        for (const Files::Path& file : Files::List(tables)) Set("Master" / file, *Files::Read(tables / file));
    }

    void Set(const Files::Path& file, std::string_view bytes) { ASSERT_FALSE(Files::Write(m_in.Path() / file, bytes)); }
    sandbox::PackReport Pack() const { return sandbox::Pack(m_in.Path(), m_out.Path()); }
    Files::Path Out(const char* file) const { return m_out.Path() / file; }

    TemporaryFolder m_in, m_out;
};

TEST_F(Packer, WritesTheSameBytesAndOnlyWhatChanged) {
    Set("Icon/Big/Apple.svg", "red");
    Set("Icon/Big/Pear.svg", "green");
    Set("packing.yaml", "copies: [{from: Icon/Big/, to: Icon/Small/s_}]");
    Pack();
    EXPECT_EQ(Bundle::Open(Out("Icon/Small/s_apple.dat"))->Read("s_Apple.svg"), "red");
    EXPECT_TRUE(MasterData::LoadFromFolder(m_out.Path()));

    const TemporaryFolder again;
    sandbox::Pack(m_in.Path(), again.Path());
    ASSERT_EQ(Files::List(again.Path()), Files::List(m_out.Path()));
    for (const Files::Path& file : Files::List(again.Path()))
        EXPECT_EQ(Files::Read(again.Path() / file), Files::Read(m_out.Path() / file)) << file;
    EXPECT_EQ(Pack().written, 0);

    Set("Master/Tips/tips.yaml", "LOADING_LIST: []");
    EXPECT_EQ(Pack().written, 3);

    ASSERT_FALSE(Files::Write(Out("notes.txt"), "not the packer's"));
    Files::Remove(m_in.Path() / "Icon/Big/Pear.svg");
    EXPECT_EQ(Pack().removed, 2);
    EXPECT_FALSE(Files::IsFile(Out("Icon/Big/pear.dat")));
    EXPECT_TRUE(Files::IsFile(Out("notes.txt")));

    // With the last of its bundles goes the folder's list, which no version file names any more.
    ASSERT_TRUE(Files::IsFile(Out("icon.list.dat")));
    Files::Remove(m_in.Path() / "Icon");
    EXPECT_EQ(Pack().removed, 3);
    EXPECT_FALSE(Files::IsFile(Out("icon.list.dat")));
    EXPECT_TRUE(Files::IsFile(Out("notes.txt")));
}

// The sandbox serves the folder while a build packs it again: a file that changes is replaced whole by another, so a
// reader that opened it reads the old bytes to their end, and a file that stays the same is not touched.
TEST_F(Packer, AReaderOfTheFolderMeetsEveryFileWholeWhileItIsPackedAgain) {
    Set("Icon/Big/Apple.svg", std::string(100'000, 'r'));
    Set("Icon/Big/Pear.svg", "green");
    Pack();
    const std::optional<std::string> apple = Files::Read(Out("Icon/Big/apple.dat"));
    ASSERT_TRUE(apple);
    const int reader = open(Out("Icon/Big/apple.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    struct stat pear{};
    ASSERT_EQ(stat(Out("Icon/Big/pear.dat").c_str(), &pear), 0);

    Set("Icon/Big/Apple.svg", "crimson");
    EXPECT_EQ(Pack().written, 3);  // the bundle, its folder's list and the header

    std::string read(apple->size() + 1, '\0');
    EXPECT_EQ(pread(reader, read.data(), read.size(), 0), static_cast<ssize_t>(apple->size()));
    read.resize(apple->size());
    EXPECT_EQ(read, *apple);
    close(reader);
    EXPECT_EQ(Bundle::Open(Out("Icon/Big/apple.dat"))->Read("Apple.svg"), "crimson");
    struct stat pearAfter{};
    ASSERT_EQ(stat(Out("Icon/Big/pear.dat").c_str(), &pearAfter), 0);
    EXPECT_EQ(pearAfter.st_ino, pear.st_ino);
    EXPECT_EQ(pearAfter.st_mtim.tv_nsec, pear.st_mtim.tv_nsec);
}

TEST_F(Packer, RefusesFaultyContentByFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"Master/Shop/shop.yaml", "m_vList:\n- {iID: 1}\n- {iID: 2, sNmae: x}", "Master/Shop/shop.yaml:3: "},
        {"Master/Shop/shop.yaml", "m_vList:\n- {iID: 1}\n- {iID: 1}",
         "shop.yaml:3: shop category 1 is already defined in line 2"},
        {"Master/Shop/shop.yaml", "m_vList:\n- {sName: x}", "shop.yaml:2: this shop category has no iID"},
        {"Master/Field/Area/areaDetail.yaml", "List:\n- iAreaID: 1\n  iItemIDList: [10060001, 5]",
         "areaDetail.yaml:3: there is no item 5"},
        {"Master/AdventBattle/adventbattle.yaml", "RankingList:\n- ID: 1\n  EnemyList:\n  - {DF: 4}",
         "adventbattle.yaml:4: enemy 4 is no advent boss (bBoss 2)"},
        {"Master/AdventBattle/adventbattle.yaml",
         "RankingList:\n- ID: 1\n  EnemyList:\n  - DF: 5\n    ScoreList:\n    - {eKind: eUSE_CHAR, border: 99}",
         "adventbattle.yaml:6: there is no character 99"},
        // A boss without rules of its own, and one after it with a rule for nobody.
        {"Master/AdventBattle/adventbattle.yaml",
         "RankingList:\n- ID: 1\n  EnemyList:\n  - {DF: 5}\n  - DF: 5\n    ScoreList:\n    - {eKind: eUSE_CHAR, "
         "border: 99}",
         "adventbattle.yaml:7: there is no character 99"},
        {"Master/AdventBattle/adventbattle.yaml", "RankingList:\n- {ID: 1}\n- {ID: 1}",
         "adventbattle.yaml:3: advent event 1 is already defined in line 2"},
        {"Effect/spark.yaml", "a: 1\na: 2", "Effect/spark.yaml:2: "},
        {"Sound/tune.notes", "tempo: 90\nspeed: 2", "Sound/tune.notes:2: "},
        {"Master/Shop/SHOP.txt", "", "is the bundle Master/Shop/shop too"},
        {"loose.svg", "", "loose.svg: a bundle must lie in a folder"},
    };
    for (const auto& [file, text, message] : cases) {
        const std::optional<std::string> before = Files::Read(m_in.Path() / file);
        Set(file, text);
        EXPECT_THAT([&] { Pack(); }, ThrowsMessage<ContentError>(HasSubstr(message)));
        Files::Remove(m_in.Path() / file);
        if (before) Set(file, *before);
    }
    Files::Remove(m_in.Path() / "Master/Zone");
    EXPECT_THAT([&] { Pack(); }, ThrowsMessage<ContentError>(HasSubstr("zone.yaml: the table is missing")));
    EXPECT_TRUE(Files::List(m_out.Path()).empty());
}

// The quests as they ship, each with one change: a second target, which the game never reads; an item that the area
// the quest sends the player to does not give; the story's first quest set elsewhere than where the quest lesson
// sends the student; and a title asked for past a chapter's first quest.
TEST_F(Packer, RefusesAQuestWhoseTargetsThePlayerCannotMeetAsTheGameReadsThem) {
    const Files::Path file = "Master/Quest/quest.yaml";
    const std::string shipped = *Files::Read(m_in.Path() / file);
    const std::string_view first = "DLV: [{DF: 10710001, BDR: 1, AREA: 1}]";
    ASSERT_NE(shipped.find(first), std::string::npos);
    const auto changed = [&](std::string_view from, std::string_view to) {
        std::string text = shipped;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {changed(first, "DLV: [{DF: 10710001, BDR: 1, AREA: 1}, {DF: 10060001, BDR: 1, AREA: 1}]"),
         "quest 100001001 has 2 targets, but the game reads only the first"},
        {changed(first, "DLV: [{DF: 10710001, BDR: 1, AREA: 1}]\n    ENM: [{DF: 1, BDR: 1}]"),
         "quest 100001001 has 2 targets"},
        // The practice wood's vine, asked for at the lakeside.
        {changed(first, "DLV: [{DF: 10730001, BDR: 1, AREA: 1}]"),
         "quest 100001001 asks for item 10730001, which area 1, where it sends the player, does not give"},
        {changed("    DESTINATION: 1\n", "    DESTINATION: 99\n"),
         "quest 100001001 is the story's first, which the quest lesson sends to area 1, but its gate 99 leads to area "
         "99"},
        // Without a gate, the lesson still sends the student to the lakeside.
        {changed("    DESTINATION: 1\n    NPC_FD: [{STEP: OnOrder, PLC: eACADEMY",
                 "    NPC_FD: [{STEP: OnOrder, PLC: eACADEMY"),
         ""},
        // The story's first quest of the second chapter waits for titles, and that chapter's side quests are
        // numbered from 2.
        {changed("    CONDITION: オズウェルと話す\n    CHAPTER: 2\n    QUEST_NO: 1\n",
                 "    CONDITION: オズウェルと話す\n    CHAPTER: 2\n    QUEST_NO: 6\n"),
         ""},
        // A later quest of a chapter that waits for a title.
        {changed("    PARTY_IN: 4\n", "    PARTY_IN: 4\n    UNLOCK: [{DF: 1, STP: 1}]\n"),
         "quest 100001002 waits for titles, but only the first quest of chapter 1 may"},
        // A pickup in the forest of what only the lakeside gives.
        {changed("PIC: [{DF: 10020001, BDR: 1, AREA: 3}]", "PIC: [{DF: 10710001, BDR: 1, AREA: 3}]"),
         "quest 300003001 asks for item 10710001, which area 3, where it sends the player, does not give"},
    };
    for (const auto& [text, message] : cases) {
        Set(file, text);
        if (*message == 0) {
            EXPECT_NO_THROW(Pack());
        } else {
            EXPECT_THAT([&] { Pack(); }, ThrowsMessage<ContentError>(HasSubstr(message)));
        }
    }
    Set(file, shipped);
    EXPECT_NO_THROW(Pack());
}

// A skill's state list may name every ailment at once, and no other state that is not in the table.
TEST_F(Packer, TakesASkillThatCausesEveryAilment) {
    const Files::Path file = "Master/Skill/skill.yaml";
    const std::string shipped = *Files::Read(m_in.Path() / file);
    const std::string_view one = "state: [{id: 1, rate: 0.25}]";
    ASSERT_NE(shipped.find(one), std::string::npos);
    const auto causing = [&](int state) {
        std::string text = shipped;
        text.replace(text.find(one), one.size(), fmt::format("state: [{{id: {}, rate: 0.25}}]", state));
        return text;
    };
    Set(file, causing(999));
    EXPECT_NO_THROW(Pack());
    Set(file, causing(998));
    EXPECT_THAT([&] { Pack(); }, ThrowsMessage<ContentError>(HasSubstr("there is no state 998")));
}

// When the client fetches a bundle is the rule's of the longest prefix that the bundle's path starts with, and a rule
// of no prefix is the one for every bundle that no other names.
TEST_F(Packer, TheLongestPrefixDecidesWhenABundleIsFetched) {
    Set("Effect/spark.svg", "gold");
    Set("Icon/Small/a.svg", "a");
    Set("Icon/Big/b.svg", "b");
    Set("packing.yaml",
        "downloads:\n"
        "  - {prefix: '', timing: eFIRST}\n"
        "  - {prefix: Icon/, required: 1}\n"
        "  - {prefix: Icon/Big/, timing: eLAUNCH}\n");
    Pack();
    std::map<std::string, std::pair<EAssetDownloadTiming, int>> fetched;
    for (const char* list : {"effect.list.dat", "icon.list.dat"}) {
        const Ref<VersionList> read = VersionList::Parse(FileManager::LoadFromLocal(Out(list)));
        ASSERT_TRUE(read) << list;
        for (const Ref<VersionData>& data : read->Entries())
            fetched[Strings::ToLower(std::string(data->path))] = {data->timing, data->required};
    }
    using enum EAssetDownloadTiming;
    EXPECT_EQ(fetched["effect/spark"], std::pair(eFIRST, 0));
    EXPECT_EQ(fetched["icon/small/a"], std::pair(eNONE, 1));
    EXPECT_EQ(fetched["icon/big/b"], std::pair(eLAUNCH, 0));
}

}  // namespace
