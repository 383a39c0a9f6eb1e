#include "sandbox/packer/packer.h"

#include <gmock/gmock.h>

#include "engine/base/yaml.h"
#include "engine/scene/bundle.h"
#include "game/assets/master/master_data.h"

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

}  // namespace
