/*
 * Exercises the cache of loaded bundles and the code that draws on it: the loader with its failure
 * policies, the widget that shows a picture, and the master tables. The fixture starts the host
 * and fetches the index, then drops the requests made so far, so the request lists in the tests
 * begin empty. Bundles come either from the host or from Install, which puts bytes straight into
 * the device's folder and the index. The cache is shared by all steps of a test, so holds left by
 * one step count in the next.
 */
#include <gmock/gmock.h>

#include "engine/base/zip.h"
#include "engine/render/texture.h"
#include "engine/widgets/picture.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_bundle_observer.h"
#include "game/assets/asset_fixture.h"
#include "game/assets/asset_loader.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/util/util.h"
#include "play/ui_driver.h"

namespace {

using testing::ElementsAre;
using Bundles = AssetBundleManager;

class BundleCache : public AssetTest {
protected:
    BundleCache() {
        Serve();
        CheckVersions();
        TakeRequests();
    }

    // Puts a file into the cache and the index, as a download would.
    static void Install(const std::string& path, const std::string& bytes) {
        ASSERT_FALSE(Files::Write(Util::GetAssetFullPath(path + ".dat"), bytes));
        // The hash is taken from the given bytes, so even a file that is no zip passes the check
        // and fails only when it is opened.
        Bundles::RegistVersionInfo(path, MakeRef(VersionData{.path = path, .hash = Util::ToMD5HashString(bytes)}));
    }
    // The archive is sound but has no asset in it. Being on the device already, it is loaded when
    // this returns, and nobody holds it until a Get.
    static void LoadEmpty(const std::string& path) {
        Install(path, Zip::Pack({{"other.txt", ""}}));
        Bundles::Load(path);
    }
    Handle<AssetLoader> StartLoader(List<std::string> paths, AssetLoader::eFailedProc mode,
                                    AssetLoader::FailedCallback failed = nullptr) {
        const Handle<AssetLoader> loader = SceneObject::Create("Owner")->Add<AssetLoader>();
        loader->Add(std::move(paths));
        // Cleared before Load, so that an answer given inside the call is kept.
        m_result.reset();
        loader->Load(Unowned([this](bool success) { m_result = success; }), mode, std::move(failed));
        return loader;
    }
    std::optional<bool> LoaderResult() {
        EXPECT_TRUE(StepUntil([this] { return m_result.has_value(); }));
        return m_result;
    }

    // Empty until the loader last started has answered; afterwards whether it succeeded.
    std::optional<bool> m_result;
};

TEST_F(BundleCache, CountsReferences) {
    // The two spellings mean the same bundle and share one request.
    EXPECT_TRUE(Bundles::Load("Icon/A").IsNull());
    EXPECT_TRUE(Bundles::Load("Icon/a").IsNull());
    EXPECT_EQ(Bundles::ReqCount(), 1);
    // A cancelled load still completes, without a reference.
    Bundles::Unload("Icon/a", true);
    EXPECT_TRUE(Bundles::IsCanceled("Icon/a"));
    ASSERT_TRUE(StepUntil(Bundles::IsLoadAll));
    // With false, the bundle stays loaded although nobody holds it.
    Bundles::Unload("Icon/a", false);
    ASSERT_TRUE(Bundles::IsLoad("Icon/a"));

    const Ref<Texture> texture = Bundles::Get("Icon/a")[0].As<Texture>();
    // Loading what is already loaded gives its objects at once and adds a hold. The next Unload
    // takes that hold back, and the one from Get remains.
    EXPECT_EQ(Bundles::Load("Icon/a")[0].As<Texture>(), texture);
    Bundles::Unload("Icon/a", true);
    EXPECT_TRUE(Bundles::IsLoad("Icon/a"));
    const Handle<SceneObject> user = SceneObject::Create("User");
    AssetBundleObserver::Regist(user, "Icon/b");
    AssetBundleObserver::Regist(user, "Icon/a");
    // Gives up the last hold on Icon/a, which then leaves the cache. Icon/b was never loaded, and
    // giving it up as well has to be harmless.
    DestroyImmediate(user);
    EXPECT_FALSE(Bundles::IsExistObjectRefs("Icon/a"));
    // The reference to the texture keeps it alive after its bundle has gone.
    EXPECT_EQ(texture->Width(), 10);

    // From the device it loads inside the call.
    EXPECT_TRUE(Bundles::Load("Icon/a").IsNull());
    EXPECT_TRUE(Bundles::IsLoad("Icon/a"));
    // One download serves both loads, as the second reads the copy on the device.
    EXPECT_THAT(TakeRequests(), ElementsAre("Icon/a.dat"));
}

TEST_F(BundleCache, AnUnknownPathRefreshesTheIndexOnce) {
    // Case is ignored in the last part of a path, as with Icon/A above, but not in the folder:
    // ICON/a is unknown. The refresh finds the header unchanged, so it asks for no list.
    EXPECT_EQ(LoadWidth("ICON/a"), 0);
    EXPECT_THAT(TakeRequests(), ElementsAre("assetHeader.dat"));

    SetPicture("Icon/new", 30);
    Publish();
    Bundles::Load("Icon/new");
    EXPECT_EQ(LoadWidth("Icon/new"), 30);
    // The changed header brings the icon list but not the master list, and the second load inside
    // LoadWidth asks for nothing more.
    EXPECT_THAT(TakeRequests(), ElementsAre("assetHeader.dat", "icon.list.dat", "Icon/new.dat"));
}

TEST_F(BundleCache, GivesSubAssetsTemplatesAndScenes) {
    SetContent("Model/Cart.bundle/Cart.yaml", "Picture: {texture: parts/Wheel}");
    SetPicture("Model/Cart.bundle/parts/Wheel", 7);
    SetContent("Map/lake.bundle/Scenes/Lake.yaml", "children: [{name: Shore}]");
    Publish();
    CheckVersions();
    // Asks for a part by name in another case, an empty name and a name that does not exist.
    Bundles::Load("Model/Cart", {"Model/wheel", "", "Model/absent"});
    Bundles::Load("Map/Lake");
    ASSERT_TRUE(StepUntil(Bundles::IsLoadAll));

    List<BundleObject> cart = Bundles::Get("Model/Cart");
    // The main object comes first, then one place for each name that is not empty: 1 + 2 = 3. The
    // absent part keeps its place as null, so later positions do not shift.
    ASSERT_EQ(cart.Count(), 3);
    EXPECT_FALSE(cart[0].As<Texture>());
    EXPECT_EQ(cart[1].As<Texture>()->Width(), 7);
    EXPECT_FALSE(cart[2]);
    const Handle<SceneObject> copy = Instantiate(cart[0].AsTemplate());
    EXPECT_THAT(Bundles::Get("Map/Lake")[0].AsBundle()->ScenePaths(), ElementsAre("Scenes/Lake"));

    // Drops the test's own references, so that after UnloadAll the texture lives on through the
    // copy alone.
    cart.Clear();
    Bundles::UnloadAll();
    Step();
    EXPECT_EQ(copy->Get<Picture>()->texture->Width(), 7);
}

TEST_F(BundleCache, AFullCacheDropsIdleBundlesFirstAndASceneChangeKeepsSoundsAndTables) {
    // Number 2 is Sound/2, number 3 is Master/3 and the others are Many/0, Many/1, Many/4 and so
    // on.
    const auto path = [](int i) { return fmt::format("{}/{}", i == 2 ? "Sound" : i == 3 ? "Master" : "Many", i); };
    constexpr int kIdle = 500;
    for (int i = 0; i < Bundles::ASSET_CACHE_MAX; ++i) {
        LoadEmpty(path(i));
        if (i != kIdle) Bundles::Get(path(i));
    }
    // One more than the cache takes. Number 500 goes although hundreds were loaded before it,
    // because nobody holds it.
    LoadEmpty("More/first");
    Bundles::Get("More/first");
    EXPECT_FALSE(Bundles::IsExistObjectRefs(path(kIdle)));
    EXPECT_TRUE(Bundles::IsLoad(path(0)));
    // By now there is no idle bundle left, so a held one from the start of the list has to make
    // room.
    LoadEmpty("More/second");
    EXPECT_FALSE(Bundles::IsExistObjectRefs(path(1)));

    // Stepped by hand to count its frames: the unloading is spread over ten of them instead of
    // stalling one.
    Routine unload = Bundles::UnloadForce();
    int frames = 0;
    while (unload.Step()) ++frames;
    EXPECT_EQ(frames, 10);
    EXPECT_FALSE(Bundles::IsLoad(path(0)));
    EXPECT_TRUE(Bundles::IsLoad(List<std::string>{path(2), path(3)}));
}

// A bundle still on its way has no holder yet, but it is not idle: room is made from a loaded bundle that nobody holds.
TEST_F(BundleCache, AFullCacheKeepsABundleStillLoading) {
    EXPECT_TRUE(Bundles::Load("Icon/a").IsNull());
    ASSERT_TRUE(Bundles::IsExistObjectRefs("Icon/a"));
    ASSERT_FALSE(Bundles::IsLoad("Icon/a")) << "still downloading";
    constexpr int kIdle = 700;
    // Starts at 1 because Icon/a already takes one place; More/first below is then the one too
    // many.
    for (int i = 1; i < Bundles::ASSET_CACHE_MAX; ++i) {
        LoadEmpty(fmt::format("Many/{}", i));
        if (i != kIdle) Bundles::Get(fmt::format("Many/{}", i));
    }
    LoadEmpty("More/first");
    EXPECT_TRUE(Bundles::IsExistObjectRefs("Icon/a"));
    EXPECT_FALSE(Bundles::IsExistObjectRefs(fmt::format("Many/{}", kIdle)));
}

TEST_F(BundleCache, ALoaderFollowsItsPolicyForABundleThatWillNotOpen) {
    using enum AssetLoader::eFailedProc;
    // A path that the index does not know is passed over and does not make the load a failure.
    StartLoader({"Icon/a", "Icon/unknown"}, Ignore);
    EXPECT_EQ(LoaderResult(), true);

    Install("Bad/file", "no zip");
    StartLoader({"Icon/b", "Bad/file"}, Ignore);
    // A bundle that is known but will not open does count as a failure, yet the others in the same
    // load still arrive.
    EXPECT_EQ(LoaderResult(), false);
    EXPECT_TRUE(Bundles::IsLoad("Icon/b"));
    EXPECT_FALSE(Bundles::IsExistObjectRefs("Bad/file"));

    StartLoader({"Bad/file"}, ConfirmDialog);
    // Answering no ends the load as failed instead of trying again.
    UiDriver::Tap("いいえ", 5);
    EXPECT_EQ(LoaderResult(), false);

    // The policy set beforehand stands when the start names none: here it tries again without asking.
    const Handle<AssetLoader> loader = SceneObject::Create("Owner")->Add<AssetLoader>();
    EXPECT_TRUE(loader->IsEnd()) << "not started";
    loader->Add("Bad/file");
    loader->SetMode(EndlessRetry, nullptr);
    m_result.reset();
    loader->Load(Unowned([this](bool success) { m_result = success; }), EnumMax, nullptr);
    EXPECT_FALSE(loader->IsEnd());
    StepSeconds(2);
    EXPECT_FALSE(UiDriver::IsShown("ダウンロードに失敗しました*"));
    // The loader is still trying, so it picks up the mended file by itself.
    Install("Bad/file", Zip::Pack({{"file.txt", ""}}));
    EXPECT_EQ(LoaderResult(), true);
    // Puts the bundle back to its broken state, since the next loader has to fail once before its
    // callback is asked.
    Bundles::Unload("Bad/file", true);
    Install("Bad/file", "no zip");

    StartLoader({"Bad/file"}, CallBack, [](Callback<AssetLoader::eRetry> decide) {
        // The file is mended before the decision is given, so the retry that follows can open it.
        Install("Bad/file", Zip::Pack({{"file.txt", ""}}));
        decide(AssetLoader::eRetry::Retry);
    });
    EXPECT_EQ(LoaderResult(), true);
}

TEST_F(BundleCache, ABundleDamagedDuringPlayIsFetchedOnTheRetry) {
    EXPECT_EQ(LoadWidth("Icon/a"), 10);
    // The index still counts the file as sound from its first load, so the damage shows only when
    // the archive is opened. The retry then downloads it, which makes the second request below.
    ASSERT_FALSE(Files::Write(Util::GetAssetFullPath("Icon/a.dat"), "damaged"));
    StartLoader({"Icon/a"}, AssetLoader::eFailedProc::RetryOnly);
    CloseDialog("ダウンロードに失敗しました再度読み込みます");
    EXPECT_EQ(LoaderResult(), true);
    EXPECT_THAT(TakeRequests(), ElementsAre("Icon/a.dat", "Icon/a.dat"));
}

TEST_F(BundleCache, AnArchiveThatLeadsOutOfItsFolderDoesNotOpen) {
    Install("Bad/escape", Zip::Pack({{"../../escape.svg", "x"}}));
    EXPECT_EQ(LoadWidth("Bad/escape"), 0);
    // The refused bundle must not stay behind as a load under way, or whoever waits for all loads
    // would wait forever.
    EXPECT_TRUE(Bundles::IsLoadAll());
}

TEST_F(BundleCache, AWidgetShowsTheLastPictureAskedFor) {
    const Handle<Picture> picture = Spawn("Picture: {size: [200, 120]}")->Get<Picture>();
    UIAssetBundleTexture::Regist("Icon/a", picture, true);
    UIAssetBundleTexture::Regist("Icon/b", picture, true);
    EXPECT_EQ(picture->Object()->GetAll<UIAssetBundleTexture>().Count(), 1) << "the later request replaces the first";
    ASSERT_EQ(picture->Object()->ChildCount(), 1);
    const Handle<Picture> spinner = picture->Object()->Child(0)->Get<Picture>();
    // The spinner is a square with the shorter side of the picture: 120 out of 200 by 120.
    EXPECT_EQ(spinner->size, Vec2(120));
    EXPECT_TRUE(spinner->texture);

    Step(5);
    EXPECT_EQ(picture->texture->name, "b");
    // Once the picture has come, both the spinner and the component that waited for it are gone.
    EXPECT_FALSE(spinner);
    EXPECT_FALSE(picture->Get<UIAssetBundleTexture>());
    // The first request above has loaded Icon/a meanwhile, so the picture is set inside the call
    // and there is no component to return.
    EXPECT_FALSE(UIAssetBundleTexture::Regist("Icon/a", picture, true));
    EXPECT_EQ(picture->texture->name, "a");

    // The picture on show is not asked for again, even once its bundle has left the cache.
    Bundles::Unload("Icon/a", true);
    Step(2);
    ASSERT_FALSE(Bundles::IsLoad("Icon/a"));
    EXPECT_FALSE(UIAssetBundleTexture::Regist("Icon/A", picture, true));
    EXPECT_EQ(Bundles::ReqCount(), 0);
    EXPECT_EQ(picture->texture->name, "a");
    EXPECT_TRUE(UIAssetBundleTexture::Regist("Icon/c", picture, true));
    EXPECT_FALSE(picture->texture) << "blank under the spinner until its picture comes";
}

TEST_F(BundleCache, AnUnsoundTableIsLeftNullAndTheRestLoad) {
    Launch();
    const std::string wealth = "m_vList: [{DF: 1, SORT: 1}]";
    // Three archives that cannot serve as the item table: rows meant for another table, no
    // item.yaml at all, and two rows with the same DF.
    for (const Zip::Entries& files : {Zip::Entries{{"item.yaml", wealth}}, Zip::Entries{{"other.txt", ""}},
                                      Zip::Entries{{"item.yaml", "m_vList: [{DF: 1}, {DF: 1}]"}}}) {
        // Fills all tables first, so that Item has to be set to null by the failed load. Wealth is
        // cleared by hand, so that finding it again proves that the same load went on.
        ASSERT_TRUE(MasterData::LoadFromFolder());
        MasterData::Wealth = nullptr;
        while (Bundles::IsExistObjectRefs("Master/Item/item")) Bundles::Unload("Master/Item/item", true);
        Install("Master/Item/item", Zip::Pack(files));
        Bundles::Load("Master/Item/item");
        EXPECT_FALSE(MasterData::LoadAssetBundle());
        EXPECT_FALSE(MasterData::Item);
        EXPECT_TRUE(MasterData::Wealth);
    }
}

}  // namespace

// One table in a form that fits a plain array, although each table has its own type.
struct MasterStatic {
    std::string_view path;
    bool (*loaded)();
    void (*clear)();
};
// The table is a template argument, not a capture, which is what lets the lambdas turn into plain
// function pointers.
template <auto& slot>
MasterStatic StaticOf(std::string_view path) {
    return {path, [] { return static_cast<bool>(slot); }, [] { slot = nullptr; }};
}

TEST_F(BundleCache, AMissingTableStopsNoOtherFromLoading) {
    // One entry for each of the 31 master bundles. A bundle whose path is missing here would not
    // be checked below.
    const MasterStatic statics[] = {
        StaticOf<MasterData::Skill>("Master/Skill/skill"),
        StaticOf<MasterData::Item>("Master/Item/item"),
        StaticOf<MasterData::Chara>("Master/Chara/chara"),
        StaticOf<MasterData::ModelInfo>("Master/Equip/equip"),
        StaticOf<MasterData::AreaDetail>("Master/Field/Area/areaDetail"),
        StaticOf<MasterData::MapInfo>("Master/Map/mapInfo"),
        StaticOf<MasterData::FieldName>("Master/Field/fieldName"),
        StaticOf<MasterData::Wealth>("Master/Wealth/wealth"),
        StaticOf<MasterData::AreaInfo>("Master/Field/Area/areaInfo"),
        StaticOf<MasterData::Degree>("Master/Degree/degree"),
        StaticOf<MasterData::NPCTalk>("Master/NPC/npcTalk"),
        StaticOf<MasterData::GateInfo>("Master/Gate/gateInfo"),
        StaticOf<MasterData::Tips>("Master/Tips/tips"),
        StaticOf<MasterData::Sound>("Master/Sound/soundList"),
        StaticOf<MasterData::AdventBattle>("Master/AdventBattle/adventbattle"),
        StaticOf<MasterData::ShopCategory>("Master/Shop/shop"),
        StaticOf<MasterData::MapFacility>("Master/WorldMap/mapFacility"),
        StaticOf<MasterData::Enemy>("Master/Enemy/enemy"),
        StaticOf<MasterData::DungeonInfo>("Master/Field/Dungeon/dungeonInfo"),
        StaticOf<MasterData::TownInfo>("Master/Field/Town/townInfo"),
        StaticOf<MasterData::FieldItem>("Master/Field/Item/fieldItem"),
        StaticOf<MasterData::Chat>("Master/Chat/chat"),
        StaticOf<MasterData::FairyRoute>("Master/Field/fairyRoute"),
        StaticOf<MasterData::ActiveSkillDir>("Master/Skill/activeskilldirection"),
        StaticOf<MasterData::SkillDir>("Master/Skill/skilldirection"),
        StaticOf<MasterData::AbnormalState>("Master/State/abnormalstate"),
        StaticOf<MasterData::AbnormalEffect>("Master/State/abnormalstateeffect"),
        StaticOf<MasterData::Zone>("Master/Zone/zone"),
        StaticOf<MasterData::ZoneEffect>("Master/Zone/zoneeffect"),
        StaticOf<MasterData::Quest>("Master/Quest/quest"),
        StaticOf<MasterData::Treasure>("Master/Treasure/treasure"),
    };
    Launch();
    ASSERT_TRUE(MasterData::LoadAssetBundle());
    // The first and last of each half of the load.
    for (const std::string missing : {"Master/Wealth/wealth", "Master/Treasure/treasure",
                                      "Master/Skill/activeskilldirection", "Master/Zone/zoneeffect"}) {
        // Without this, a table left from the load before would pass for one loaded now.
        for (const MasterStatic& table : statics) table.clear();
        while (Bundles::IsExistObjectRefs(missing)) Bundles::Unload(missing, true);
        EXPECT_FALSE(MasterData::LoadAssetBundle()) << missing;
        for (const MasterStatic& table : statics)
            EXPECT_EQ(table.loaded(), table.path != missing) << missing << " missing, " << table.path;
        // The test does not load the missing bundle itself: once nothing is under way, the next
        // attempt finds it.
        ASSERT_TRUE(StepUntil(Bundles::IsLoadAll));
        ASSERT_TRUE(MasterData::LoadAssetBundle()) << missing << " comes back once its bundle is loaded";
    }
}
