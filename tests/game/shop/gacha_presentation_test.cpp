// How a draw is staged: the chances, the kinds and their looks, the receipt's words and the next price; then the
// presentation itself against a sandbox whose draw replies the test writes.
#include <gmock/gmock.h>

#include <map>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/equipment/equip_skill_list.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/party/skill_list_window.h"
#include "game/shop/gacha/gacha_dir_manager.h"
#include "game/shop/gacha/gacha_dir_multi.h"
#include "game/shop/gacha/gacha_dir_parts.h"
#include "game/shop/gacha/gacha_dir_single.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/shop/gacha/probability_calclator.h"
#include "support/road_fixture.h"

namespace {

using testing::ElementsAre;
using Result = ShopGachaLot::LotResult;
using Sell = GachaInfo::SellInfo;
using enum EGachaResultKind;

Ref<Result> Item(int quality, int materials = 1, int no = 1) {
    auto result = MakeRef(Result{.NO = no, .DF = 20010001, .ID = 5000 + no, .QTY = quality});
    for (int i = 0; i < materials; ++i) result->MAT.Add(MakeRef(ShopGachaLot::LotGetItem{.DF = 10010001}));
    return result;
}

Ref<Result> Chara(int candies = 0) {
    return MakeRef(Result{.NO = 9, .DF = 3, .WTH = candies});
}

TEST(GachaChances, AWeightedPickWalksTheTableInOrderAndAZeroTableGivesItsFirstKey) {
    // The log prints a problem once a process: from a log that remembers nothing yet, whatever tests before this one
    // printed.
    Log::Restart();
    Random::Seed(7);
    OrderedMap<EGachaResultKind, int> table = OrderedMap<EGachaResultKind, int>::Empty();
    table.Add(eHRARE, 70);
    table.Add(eCERTAIN_HRARE, 30);
    int certain = 0;
    for (int i = 0; i < 10000; ++i) certain += ProbabilityCalclator::DetermineFromDict(table) == eCERTAIN_HRARE;
    EXPECT_NEAR(certain, 3000, 200);

    OrderedMap<char, float> zeros = OrderedMap<char, float>::Empty();
    zeros.Add('A', 0);
    zeros.Add('B', 0);
    // All weights 0 draw 0, and 0 less 0 is no remainder: the head wins by the walk, not by the fallback that
    // reports a failed pick.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(zeros), 'A');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    OrderedMap<char, float> leading = OrderedMap<char, float>::Empty();
    leading.Add('A', 0);
    leading.Add('B', 10);
    int first = 0;
    for (int i = 0; i < 1000; ++i) first += ProbabilityCalclator::DetermineFromDict(leading) == 'A';
    EXPECT_LE(first, 1) << "a zero weight at the head wins only on exactly 0";

    // Weights that never bring the remainder to nought leave the walk without a key: the pick says so and gives the
    // first key.
    OrderedMap<char, float> negative = OrderedMap<char, float>::Empty();
    negative.Add('A', -10);
    negative.Add('B', 5);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ProbabilityCalclator::DetermineFromDict(negative), 'A');
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("抽選ができませんでした"));
}

TEST(GachaChances, APercentageCountsInTheDecimalsItIsWrittenWith) {
    Random::Seed(11);
    const auto share = [](float percent) {
        int hits = 0;
        for (int i = 0; i < 100000; ++i) hits += ProbabilityCalclator::DetectFromPercent(percent);
        return hits / 1000.0f;
    };
    // Counted in whole percents, 12.5 would hit 12 in 100 and a half percent never.
    EXPECT_NEAR(share(12.5f), 12.5f, 0.3f);
    EXPECT_NEAR(share(0.5f), 0.5f, 0.15f);
    EXPECT_NEAR(share(0.1f), 0.1f, 0.1f);
    EXPECT_EQ(share(100), 100);
    EXPECT_EQ(share(0), 0);
    EXPECT_TRUE(ProbabilityCalclator::DetectFromPercent(150));
}

TEST(GachaKinds, TopResultsAreSometimesCertainAndASettledDrawNever) {
    Random::Seed(3);
    std::map<EGachaResultKind, int> items, charas;
    for (int i = 0; i < 4000; ++i) {
        ++items[GachaDirUtil::GetResultKind(*Item(95))];
        ++charas[GachaDirUtil::GetResultKind(*Chara())];
    }
    EXPECT_NEAR(items[eCERTAIN_HRARE], 1200, 120);
    EXPECT_EQ(items[eHRARE] + items[eCERTAIN_HRARE], 4000);
    EXPECT_NEAR(charas[eCERTAIN_SRARE], 1200, 120);
    for (const int quality : {0, 29, 59, 79})
        EXPECT_EQ(GachaDirUtil::GetResultKind(*Item(quality)), eNORMAL) << quality;
    EXPECT_EQ(GachaDirUtil::GetResultKind(*Item(85)), eRARE);

    EXPECT_EQ(GachaDirUtil::GetResultKindNonCertain(*Item(100)), eHRARE);
    EXPECT_EQ(GachaDirUtil::GetResultKindNonCertain(*Item(85)), eRARE);
    EXPECT_EQ(GachaDirUtil::GetResultKindNonCertain(*Item(40)), eNORMAL);
    EXPECT_EQ(GachaDirUtil::GetResultKindNonCertain(*Chara()), eSRARE);
}

TEST(GachaKinds, EachKindHasItsGemAndSwirlAndEachResultItsEffect) {
    // Kind by kind: gem model, swirl.
    const std::vector<std::pair<int, int>> looks{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {0, 1}, {0, 2}, {0, 2}};
    for (int kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(GachaDirUtil::GetGemModel(static_cast<EGachaResultKind>(kind)), looks[kind].first) << kind;
        EXPECT_EQ(GachaDirUtil::GetUzuKind(static_cast<EGachaResultKind>(kind)), looks[kind].second) << kind;
    }
    EXPECT_EQ(GachaDirUtil::GetGemModel(static_cast<EGachaResultKind>(9)), 0);
    EXPECT_EQ(GachaDirUtil::GetUzuKind(static_cast<EGachaResultKind>(-1)), 0);

    EXPECT_EQ(GachaDirUtil::GetEffectKind(*Chara()), 3);
    EXPECT_EQ(GachaDirUtil::GetEffectKind(*Item(100)), 3);
    EXPECT_EQ(GachaDirUtil::GetEffectKind(*Item(95)), 2);
    EXPECT_EQ(GachaDirUtil::GetEffectKind(*Item(60)), 0);
    EXPECT_LT(GachaDirUtil::GetEffectKind(*Item(40)), 0) << "a C item shows no effect";
    EXPECT_TRUE(GachaDirUtil::IsRare(*Item(95)));
    EXPECT_FALSE(GachaDirUtil::IsRare(*Item(100))) << "only grade S plays the longer entrance";

    EXPECT_EQ(GachaDirUtil::GetRingKind({Item(60), Item(85), Item(60)}), 1);
    EXPECT_EQ(GachaDirUtil::GetRingKind({Item(60), Chara()}), 2);
    EXPECT_EQ(GachaDirUtil::GetRingKind({Item(95), Item(85)}), 2);
    EXPECT_EQ(GachaDirUtil::GetRingKind({Item(40)}), 0);
}

TEST(GachaReceipt, TheMessageNamesWhatCameBesidesTheMaterials) {
    const List<Ref<Result>> items{Item(60), Item(60), Item(60)};
    EXPECT_EQ(GachaDirManager::ReceiptMessage(items, 3), "材料を受け取りました。");
    EXPECT_EQ(GachaDirManager::ReceiptMessage(items, 1), "材料と装備を受け取りました。");
    EXPECT_EQ(GachaDirManager::ReceiptMessage({Item(60), Chara(), Chara(5)}, 1),
              "キャンディとキャラと材料を受け取りました。");
    EXPECT_EQ(GachaDirManager::ReceiptMessage({Item(60), Chara(5)}, 1), "キャンディと材料を受け取りました。");
}

TEST(GachaPrices, DrawingAgainOffersTheNextStepOfTheGroupWhileItCanBeDrawn) {
    GachaInfo::Data gacha;
    for (const int id : {13, 11, 12}) gacha.SELL.Add(MakeRef(Sell{.SELLID = id, .SELLGRPID = 4, .WL_LMT = 1}));
    gacha.SELL.Add(MakeRef(Sell{.SELLID = 21, .SELLGRPID = 5}));
    gacha.SELL[1]->WL_CNT = 1;  // 11 was just bought
    EXPECT_EQ(GachaDirMulti::NextPrice(gacha, gacha.SELL[1])->SELLID, 12);
    EXPECT_EQ(GachaDirButton::RetryComment(gacha, *gacha.SELL[2]), "2回目");
    EXPECT_EQ(GachaDirButton::RetryComment(gacha, *gacha.SELL[0]), "もう一度");
    EXPECT_EQ(GachaDirButton::RetryComment(gacha, *gacha.SELL[3]), "もう一度");
    for (const Ref<Sell>& sell : gacha.SELL) sell->WL_CNT = 1;
    EXPECT_EQ(GachaDirMulti::NextPrice(gacha, gacha.SELL[0])->SELLID, 13) << "the group is used up";
}

// --- The presentation, with draws that the test writes

class GachaPresentation : public RoadTest {
protected:
    void OpenGacha() {
        GoHome();
        Do("tap メニュー\ntap ガチャ\nwait 錬金術師の装備ガチャ\nseconds 1");
    }
    void AnswerDraw(List<Ref<Result>> results) {
        ShopGachaLotResponse reply;
        reply.ERR = 0;
        reply.API = MakeRef(ShopGachaLot{.LOT = std::move(results)});
        Proxy().Spoil("gacha/Lot", FaultProxy::Answer(MessagePack::Encode(reply)));
    }
    static int ShownSlots() {
        int shown = 0;
        for (const Handle<SceneObject>& slot : SceneObject::Find("Board")->Children()) shown += slot->IsActive();
        return shown;
    }
};

TEST_F(GachaPresentation, ABoardShowsOnlyTheSlotsOfItsResultsAndBreaksDownOnlyThose) {
    OpenGacha();
    AnswerDraw({Item(60, 1, 1), Item(60, 2, 2), Item(85, 1, 3)});
    Do("tap Prices/001\nwait Dialog_Common01\ntap OK\nwait MultiReceive\nseconds 1");
    EXPECT_EQ(ShownSlots(), 3);
    Do("tap すべて分解");
    const Handle<GachaDirMulti> board = SceneObject::FindFirst<GachaDirMulti>();
    EXPECT_EQ(board->GetDecomposeList().Count(), 3);
    // Its partner keeps every result as it came, and equips nothing.
    Do("tap すべて残す");
    EXPECT_EQ(board->GetDecomposeList().Count(), 0);
    Do("tap すべて分解");
    Do("tap MultiReceive\ntap はい\nwait 材料を受け取りました。\ntap OK\ngone Board");
}

// A character's slot on the board shows the character's parameters at level 1, as the window shows them for a
// character at that level.
TEST_F(GachaPresentation, ABoardsCharacterShowsItsParametersAtTheFirstLevel) {
    OpenGacha();
    AnswerDraw({Item(60, 1, 1), MakeRef(Result{.NO = 2, .DF = 7, .NEW = 1})});
    Do("tap Prices/001\nwait Dialog_Common01\ntap OK\nwait Buttons/OK 20\ntap Buttons/OK\nwait MultiReceive "
       "10\nseconds 1");
    const auto page = [] {
        std::string text;
        const Handle<SkillListWindow> window = SceneObject::FindFirst<SkillListWindow>();
        if (!window) return text;
        for (const Handle<Label>& label : window->Object()->FindDescendant("Page")->GetAllInChildren<Label>())
            if (!label->text.empty()) text += std::string(label->text) + " ";
        return text;
    };
    Do("tap Board/01\nseconds 1");
    const std::string shown = page();
    ASSERT_THAT(shown, testing::StartsWith("基本ステータス HP "));
    SceneObject::FindFirst<SkillListWindow>()->InitCharaParam(7, 1);
    Do("seconds 1");
    EXPECT_EQ(shown, page());
}

// A slot whose item breaks down into nothing offers no switch, and all to decompose leaves it kept, where its switch
// could be ticked and the item was kept all the same.
TEST_F(GachaPresentation, ABoardsItemThatCannotBeBrokenDownOffersNoSwitch) {
    OpenGacha();
    AnswerDraw({Item(60, 1, 1), Item(60, 0, 2)});
    Do("tap Prices/001\nwait Dialog_Common01\ntap OK\nwait MultiReceive\nseconds 1");
    const Handle<SceneObject> board = SceneObject::Find("Board");
    EXPECT_TRUE(board->FindChild("00/Content/Decompose")->IsActive());
    EXPECT_FALSE(board->FindChild("01/Content/Decompose")->IsActive());
    Do("tap すべて分解");
    EXPECT_TRUE(board->FindChild("00")->Get<GachaDirMultiItem>()->IsDecompose());
    EXPECT_FALSE(board->FindChild("01")->Get<GachaDirMultiItem>()->IsDecompose());
    Do("tap MultiReceive\ntap はい\nwait 材料と装備を受け取りました。\ntap OK\ngone Board");
}

// A board of ten known results takes its second and half a second a slot before its choices come; skipped in its
// first second it settles at once, every slot at its end, but a result that is new still opens its own card.
TEST_F(GachaPresentation, ASkippedBoardSettlesAtOnceSaveForTheCardOfANewResult) {
    const auto ten = [](int newSlot) {
        List<Ref<Result>> results = List<Ref<Result>>::Empty();
        for (int i = 1; i <= 10; ++i) results.Add(Item(60, 1, i));
        if (newSlot > 0) results[newSlot - 1]->NEW = 1;
        return results;
    };
    // A slot shows its switch to break the result down once its reveal has ended.
    const auto settled = [] {
        int slots = 0;
        for (int i = 0; i < 10; ++i) slots += UiDriver::Reads(fmt::format("Board/{:02}/Content", i), "分解") ? 1 : 0;
        return slots;
    };
    const auto receive = [&] {
        Do("tap すべて分解\ntap MultiReceive\ntap はい\nwait 材料を受け取りました。\ntap OK\ngone Board\nseconds 1");
    };
    // The opening before the board is skipped alike, so the board comes at once.
    const auto toBoard = [&] {
        Do("tap Prices/001\nwait Dialog_Common01\ntap OK\nwait スキップ\ntap スキップ\nwait Board");
    };
    OpenGacha();
    AnswerDraw(ten(0));
    toBoard();
    Do("seconds 0.3");
    EXPECT_FALSE(UiDriver::IsShown("MultiReceive"));
    EXPECT_EQ(settled(), 0);
    Do("tap スキップ");
    int frames = 0;
    for (; frames < 60 && !UiDriver::IsShown("MultiReceive"); ++frames) Do("frames 1");
    EXPECT_LE(frames, 6) << "the choices came so many frames after the skip";
    EXPECT_EQ(settled(), 10);
    receive();

    AnswerDraw(ten(0));
    toBoard();
    Do("seconds 3");
    EXPECT_FALSE(UiDriver::IsShown("MultiReceive")) << "unskipped, the reveal still runs";
    Do("wait MultiReceive 6");
    EXPECT_EQ(settled(), 10);
    receive();

    AnswerDraw(ten(4));
    toBoard();
    Do("seconds 0.3\ntap スキップ\nwait Single/Card 2");
    EXPECT_FALSE(UiDriver::IsShown("MultiReceive")) << "the new result's card comes first";
    EXPECT_EQ(settled(), 4) << "the slots up to the new one";
    Do("wait Buttons/OK 10\nseconds 1");
    EXPECT_FALSE(UiDriver::IsShown("MultiReceive")) << "the card waits for its OK";
    Do("tap Buttons/OK\nwait MultiReceive 1");
    EXPECT_EQ(settled(), 10);
    receive();
}

TEST_F(GachaPresentation, ANewCharacterWaitsOutOfSightUntilItsModelStandsAndIntroducesItself) {
    OpenGacha();
    AnswerDraw({MakeRef(Result{.NO = 1, .DF = 7, .NEW = 1})});
    Do("tap Prices/000\nwait Dialog_Common01\ntap OK\nwait Single/Card");
    const Handle<GachaDirSingle> single = SceneObject::FindFirst<GachaDirSingle>();
    const Handle<GachaModel> model = single->Model();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->IsLoaded() || model->Object()->Position() == GachaDirSingle::kParking);
    const Handle<SceneObject> root = SceneObject::Find("Single")->FindDescendant("Root");
    for (int frame = 0; frame < 300 && model->Object()->Parent() != root; ++frame) Do("frames 1");
    ASSERT_EQ(model->Object()->Parent(), root);
    EXPECT_TRUE(model->IsLoaded());
    EXPECT_EQ(model->Object()->LocalPosition(), Vec3(0));
    EXPECT_NEAR(model->Object()->LocalEuler().y, 180, 0.01f);
    EXPECT_GT(glm::dot(model->GetModelRoot()->Forward(), model->Object()->Forward()), 0.999f)
        << "turned to the camera once, by where it stands";
    EXPECT_EQ(model->Object()->Layer(), GachaDirSingle::kModelLayer);
    EXPECT_EQ(model->GetMakeCharaData()->charaId, 7);
    Do("wait CharaGet");
    EXPECT_TRUE(model->IsPlayDirection());
    Do("tap CharaGet\ngone Single/Card");
    EXPECT_FALSE(model) << "the model goes with the panel";

    AnswerDraw({Chara(5)});
    Do("seconds 1\ntap Prices/000\nwait Dialog_Common01\ntap OK\nwait CharaGet");
    EXPECT_FALSE(SceneObject::FindFirst<GachaDirSingle>()->Model()) << "an owned character comes as candies alone";
}

// A ten-draw left open by a quit comes back at home on the next start, its board already settled, and still takes the
// player's choice and its receipt.
TEST_F(GachaPresentation, ADrawLeftOpenByAQuitIsSettledAtHomeOnTheNextStart) {
    PlayEarlier(R"(
        include steps/first_login.steps
        tap メニュー
        tap ガチャ
        wait 錬金術師の装備ガチャ
        seconds 1
        tap Prices/001
        wait Dialog_Common01
        tap OK
        wait Board
    )");
    Do("include steps/login.steps\nwait 受取方法が確定していない*\ntap OK\nwait MultiReceive\nseconds 1");
    EXPECT_FALSE(UiDriver::IsShown("Retry")) << "the draw before the quit is not offered again";
    Do("tap すべて残す\ntap MultiReceive\nwait アイテムを受け取りますか？\ntap はい\ngone Board");
    EXPECT_EQ(Requests("gacha/Disassemble"), 1);
    EXPECT_FALSE(GameStateManager::Instance()->sGachaLotResult) << "the draw is settled";
}

// A draw that the server refuses says why and ends the presentation, back at the gacha's list.
TEST_F(GachaPresentation, ARefusedDrawSaysWhyAndGoesBackToTheList) {
    OpenGacha();
    Refuse("gacha/Lot", "混み合っています。");
    Do("tap Prices/000\nwait Dialog_Common01\ntap OK\nwait 混み合っています。\ntap OK");
    Do("wait 錬金術師の装備ガチャ\nwait Prices/000\nseconds 1");
    EXPECT_FALSE(SceneObject::FindFirst<GachaDirSingle>());
    EXPECT_TRUE(UiDriver::CanTap("Prices/000")) << "the list takes taps again";
}

// A draw again that the server refuses says why and ends the presentation, showing nothing of the draw before.
TEST_F(GachaPresentation, ARefusedDrawAgainSaysWhyAndShowsNothing) {
    OpenGacha();
    List<Ref<Result>> ten = List<Ref<Result>>::Empty();
    for (int i = 1; i <= 10; ++i) ten.Add(Item(60, 1, i));
    AnswerDraw(ten);
    Do("tap Prices/001\nwait Dialog_Common01\ntap OK\nwait Retry\nseconds 1");
    Refuse("gacha/Lot", "混み合っています。");
    Do("tap Retry\nwait Dialog_Common01\ntap OK\nwait アイテムを受け取りますか？\ntap はい");
    Do("wait 混み合っています。\ntap OK\ngone Board\nseconds 3");
    EXPECT_FALSE(UiDriver::IsShown("Board")) << "the refused draw plays nothing";
    EXPECT_EQ(Requests("gacha/Lot"), 2);
}

TEST_F(GachaPresentation, AfterAFailedReceiptADrawAgainIsNeitherSentNorPaid) {
    OpenGacha();
    List<Ref<Result>> ten = List<Ref<Result>>::Empty();
    for (int i = 1; i <= 10; ++i) ten.Add(Item(60, 1, i));
    AnswerDraw(ten);
    Do("tap Prices/001\nwait Dialog_Common01\ntap OK\nwait Retry\nseconds 1");
    Refuse("gacha/Disassemble", "混み合っています。");
    Do("tap Retry\nwait Dialog_Common01\ntap OK\nwait アイテムを受け取りますか？\ntap はい");
    Do("wait 混み合っています。\ntap OK\ngone Board\nseconds 2");
    EXPECT_EQ(Requests("gacha/Lot"), 1);
    EXPECT_EQ(Requests("gacha/Disassemble"), 1);
}

TEST_F(GachaPresentation, DeclingTheReceiveQuestionCancelsTheDrawAgain) {
    OpenGacha();
    List<Ref<Result>> ten = List<Ref<Result>>::Empty();
    for (int i = 1; i <= 10; ++i) ten.Add(Item(60, 1, i));
    AnswerDraw(ten);
    Do("tap Prices/001\nwait Dialog_Common01\ntap OK\nwait Retry\nseconds 1");
    Do("tap Retry\nwait Dialog_Common01\ntap OK\nwait アイテムを受け取りますか？\ntap いいえ\nseconds 1");
    EXPECT_FALSE(SceneObject::FindFirst<GachaDirMulti>()->IsRetry());
    EXPECT_EQ(Requests("gacha/Disassemble"), 0);
    Do("tap MultiReceive\ntap はい\ngone Board\nseconds 2");
    EXPECT_EQ(Requests("gacha/Lot"), 1);
}

TEST_F(GachaPresentation, AResultThatCannotBeBrokenDownOffersNoSwitchAndKeepsNoOldRows) {
    OpenGacha();
    AnswerDraw({Item(60, 3, 1)});
    Do("tap Prices/000\nwait Dialog_Common01\ntap OK\nwait SingleReceive/Receive\nseconds 1");
    EXPECT_TRUE(SceneObject::Find("SingleReceive")->FindDescendant("Decompose")->IsActive());
    Do("tap SingleReceive/Receive\ngone Single/Card\nseconds 2");

    AnswerDraw({Item(60, 0, 1)});
    Do("tap Prices/000\nwait Dialog_Common01\ntap OK\nwait SingleReceive/Receive\nseconds 1");
    EXPECT_FALSE(SceneObject::Find("SingleReceive")->FindDescendant("Decompose")->IsActive());
    EXPECT_TRUE(SceneObject::FindFirst<GachaDirSingle>()->GetDecomposeList().empty());
    Do("tap SingleReceive/Receive\ngone Single/Card");
}

// The card of a drawn item lists the skills that its quality gives: at 90 the sword's slash and its nimbleness.
TEST_F(GachaPresentation, AnItemsCardListsTheSkillsOfItsQuality) {
    OpenGacha();
    AnswerDraw({Item(90, 1, 1)});
    Do("tap Prices/000\nwait Dialog_Common01\ntap OK\nwait SingleReceive/Receive\nseconds 1");
    const Handle<SceneObject> skills =
        SceneObject::FindFirst<GachaDirSingle>()->Object()->FindChild("Card/ItemInfo/Skills");
    ASSERT_TRUE(skills);
    std::vector<std::string> shown;
    for (const Handle<EquipSkillItem>& row : skills->GetAllInChildren<EquipSkillItem>())
        if (row->Skill()) shown.push_back(std::string(row->Skill()->name));
    EXPECT_THAT(shown, ElementsAre("さざなみ斬り", "身軽"));
    Do("tap SingleReceive/Receive\ngone Single/Card");
}

// A material of the result is tapped for its detail: the bar holds the material's values, not an inventory item.
TEST_F(GachaPresentation, ATappedMaterialOfTheResultShowsItsDetail) {
    OpenGacha();
    AnswerDraw({Item(60, 2, 1)});
    Do("tap Prices/000\nwait Dialog_Common01\ntap OK\nwait SingleReceive/Receive\nseconds 1");
    const Handle<ItemBar> material = SceneObject::FindFirst<GachaDirSingle>()->GetAllInChildren<ItemBar>().Find(
        [](const Handle<ItemBar>& bar) { return bar->Object()->IsActiveInHierarchy(); });
    ASSERT_TRUE(material);
    ASSERT_FALSE(SceneObject::FindFirst<ItemDetailWindow>());
    Do("tap " + material->Object()->Path() + "\nseconds 1");
    const Handle<ItemDetailWindow> detail = SceneObject::FindFirst<ItemDetailWindow>();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->Object()->IsActiveInHierarchy());
    Do("wait 湖畔の丸石");
}

// The presentation plays its own music and gives back the one before it where it stood, and the voices of the
// characters drawn are loaded by its end.
TEST_F(GachaPresentation, TheMusicBeforeComesBackWhereItStoodAndTheDrawnCharactersVoicesAreLoaded) {
    OpenGacha();
    Sound_Manager& sound = *Sound_Manager::GetInst();
    // The home's waltz, a loop of some twenty seconds.
    const eMusicID before = eMusicID::MyRoom;
    sound.PlayMusic(before, true, 3.5f);
    // The shop's music fades out and the waltz is fetched before it starts where it was asked to.
    Game().WaitUntil([&] { return sound.GetNowMusicTime() >= 3.5f; }, "the waltz at 3.5 s", 10);
    sound.ReleaseSystemVoice(3);
    ASSERT_FALSE(sound.IsLoadedSystemVoice(3));
    AnswerDraw({Chara(5)});
    Do("tap Prices/000\nwait Dialog_Common01\ntap OK\nwait CharaGet");
    EXPECT_EQ(sound.GetPlayMusicID(), eMusicID::Town_Archaeologist);
    Do("tap CharaGet\ngone Single/Card\nseconds 0.5");
    EXPECT_EQ(sound.GetPlayMusicID(), before);
    EXPECT_GE(sound.GetNowMusicTime(), 3.5f) << "not from the start";
    Game().WaitUntil([&] { return sound.IsLoadedSystemVoice(3); }, "the drawn character's voice", 30);
}

// The swirl behind a result winds two arms of beads. Were the arms laid over each other, every bead of one would have a
// bead of the other just beside it, and the swirl would read as beads in doubled pairs: a bead's nearest neighbours
// are those on its own arm.
TEST(GachaSwirl, EachBeadIsNearerTheBeadsOfItsOwnArmThanThoseOfTheOther) {
    const Handle<SceneObject> swirl = Resources::LoadTemplate("UI/UI_Shop/GachaDirUzu")->FindChild("Tilt/Swirl");
    ASSERT_TRUE(swirl);
    const Ref<Mesh> mesh = swirl->Get<MeshRenderer>()->mesh;
    ASSERT_EQ(mesh->parts.Count(), 2);
    std::vector<std::vector<Vec3>> arms;
    for (const MeshPart& part : mesh->parts) {
        auto alone = MakeRef<Mesh>();
        alone->parts.Add(part);
        const std::span<const Mesh::Vertex> vertices = alone->Vertices();
        ASSERT_EQ(vertices.size() % part.count, 0u);
        const size_t perBead = vertices.size() / part.count;
        std::vector<Vec3>& beads = arms.emplace_back();
        for (size_t first = 0; first < vertices.size(); first += perBead) {
            Vec3 sum(0);
            for (size_t i = first; i < first + perBead; ++i) sum += vertices[i].position;
            beads.push_back(sum / float(perBead));
        }
    }
    const auto nearest = [](Vec3 bead, const std::vector<Vec3>& others) {
        float best = 1e9f;
        for (const Vec3& other : others)
            if (other != bead) best = std::min(best, glm::distance(bead, other));
        return best;
    };
    for (int arm = 0; arm < 2; ++arm)
        for (size_t i = 0; i < arms[arm].size(); ++i)
            EXPECT_LT(nearest(arms[arm][i], arms[arm]), nearest(arms[arm][i], arms[1 - arm]))
                << "bead " << i << " of arm " << arm;
}

// The lesson's free pull is received while its tutorial runs: no receipt is sent for it.
TEST(GachaLesson, TheFreePullOfTheLessonSendsNoReceipt) {
    TemporaryFolder folder;
    Playground ground({.folder = folder.Path(), .tutorials = "field"});
    FaultProxy proxy(ground.Sandbox().Address(), folder.Path() / "sandbox");
    Player player(ground);
    Settings::Set("api_url", proxy.ApiUrl());
    Settings::Set("web_url", proxy.WebUrl());
    player.Do(
        "include steps/to_title.steps\ntap \"タップしてスタート\"\ntap \"はじめる\"\ntap \"はい\"\nscene Academy");
    player.Do("include steps/academy_lessons.steps");
    EXPECT_TRUE(proxy.Exchanges("gacha/Disassemble").empty());
}

}  // namespace
