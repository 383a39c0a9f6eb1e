/*
 * Checks the sandbox server's rules for what characters wear: the main set, the sub slots, the
 * visual set, saved favourites and recommended equipment. The tests read a character's state, send
 * a changed set, and read again through new requests, so that what the server kept is checked and
 * not only its reply. An item's EC names the character wearing it and is 0 when nobody does, while
 * an ID of 0 in a set means an empty slot. Refused requests have to leave both sides of that
 * bookkeeping as they were.
 */
#include <map>

#include "game/assets/master/master_item.h"
#include "game/net/api/inventory_api.h"
#include "game/net/api/party_api.h"
#include "sandbox/server/sandbox_fixture.h"
#include "sandbox/server/store.h"

namespace {

using Items = InventoryList::Items;

constexpr int kAvatar = 1;

class Wardrobe : public SandboxTest {
protected:
    // The master tables are loaded here so that tests can work out levels and stats from the item
    // rows themselves, independently of the server's choice.
    Wardrobe() { EXPECT_TRUE(MasterData::LoadFromFolder()); }

    // Dereferences the reply without looking at ERR, so it is meant only for a character that the
    // player has.
    Ref<CharaDetail> Show(int df) { return m_device.Send<APIHomePartyMemberShow>({df}).API->CH; }
    Ref<InventoryList> Inventory() { return m_device.Send<APIHomeInventorySummary>().INV; }
    Ref<InventoryInfo> Item(int64_t id) { return Inventory()->Find(id, true); }
    // Gives back just the error code, for tests that look up the resulting state separately.
    int Choose(int df, Ref<EquipData> set) { return m_device.Send<APIHomePartyEquipChoose>({df, set}).ERR; }
    int ChooseSub(int df, List<Ref<SubEquip>> sub) { return m_device.Send<APIHomePartyEquipSubChoose>({df, sub}).ERR; }

    // An item of that category that nobody wears, in the rucksack or the container.
    Ref<InventoryInfo> Free(ECategory category, bool container = false) {
        // The container is searched only when asked for, because whether an item lies there or in
        // the rucksack decides whether it may be worn.
        const Ref<InventoryList> inventory = Inventory();
        return (container ? inventory->CON : inventory->RCK).Find([&](const auto& item) {
            return item->CATEG == static_cast<int>(category) && item->EC == 0;
        });
    }

    // A character of the party other than the avatar.
    int Companion() { return m_device.Send<APIHomePartyInfo>().PTY->MMB[1]->DF; }

    Device m_device = NewPlayer();
};

TEST_F(Wardrobe, ASetThatBreaksARuleIsRefusedAndChangesNothing) {
    // The baseline for every case: after each refusal the avatar's set must still equal this one.
    const Ref<CharaDetail> avatar = Show(kAvatar);
    const int companion = Companion();
    const Ref<CharaDetail> other = Show(companion);
    const Ref<InventoryInfo> accessory = Free(ECategory::eACCESSORY);
    const Ref<InventoryInfo> stored = Free(ECategory::eARMOR, true);
    // The companion must really hold a weapon; with an ID of 0 that case would ask to empty the
    // slot instead of taking another's item.
    ASSERT_TRUE(accessory && stored && other->EQU->WR != 0);

    // Names the character to dress and the single change that makes an otherwise valid set break a
    // rule.
    struct Case {
        const char* what;
        int df;
        std::function<void(EquipData&)> change;
    };
    // Each entry breaks one rule only, so a refusal points to that rule. The last leaves the set
    // alone and names an unknown character.
    const List<Case> cases{
        {"armour in the weapon slot", kAvatar, [&](EquipData& set) { set.WR = avatar->EQU->BD; }},
        {"another's weapon", kAvatar, [&](EquipData& set) { set.WR = other->EQU->WR; }},
        {"an item in the container", kAvatar, [&](EquipData& set) { set.BD = stored->ID; }},
        {"one accessory twice", kAvatar,
         [&](EquipData& set) {
             set.Set(EEquipPart::eACC1, accessory->ID);
             set.Set(EEquipPart::eACC2, accessory->ID);
         }},
        {"an item nobody has", kAvatar, [&](EquipData& set) { set.HD = 999'999; }},
        {"a character nobody has", 9999, [](EquipData&) {}},
    };
    for (const Case& each : cases) {
        // A deep copy keeps a case's change out of the baseline and out of the cases that follow.
        const Ref<EquipData> set = avatar->EQU->DeepCopy();
        each.change(*set);
        EXPECT_EQ(Choose(each.df, set), sandbox::Refusal::kNotAllowed) << each.what;
        EXPECT_EQ(Show(kAvatar)->EQU->GetArray(), avatar->EQU->GetArray()) << each.what;
    }
    // The companion must still be recorded as the wearer, since a refused attempt to take its
    // weapon must not clear that.
    EXPECT_EQ(Item(other->EQU->WR)->EC, companion);
}

// A visual set takes one flag a part, in the parts' order: above 0 shows the part; a part with no flag is hidden, and
// flags past the last part are dropped.
TEST_F(Wardrobe, AVisualSetTakesOneFlagAPartAndNoMore) {
    const Ref<CharaDetail> avatar = Show(kAvatar);
    // An avatar without a visual set of its own borrows the pieces it wears, as this test is only
    // about the flags.
    const Ref<EquipData> looks = avatar->CD_EQU ? avatar->CD_EQU->DeepCopy() : avatar->EQU->DeepCopy();
    // There are nine parts. In the first row 2 and 5 are both stored as 1; in the second, three
    // flags are filled up with six zeros; in the third, twelve are cut to nine; and an empty list
    // hides everything.
    const struct {
        List<int> sent;
        List<int> kept;
    } cases[] = {
        {{1, 0, 2, 0, 1, 0, 1, 0, 5}, {1, 0, 1, 0, 1, 0, 1, 0, 1}},
        {{0, 3, 1}, {0, 1, 1, 0, 0, 0, 0, 0, 0}},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {List<int>::Empty(), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto chosen = m_device.Send<APIHomePartyEquipChoose>({.DF = kAvatar, .EQU = looks, .CD_V = c.sent});
        ASSERT_EQ(chosen.ERR, 0) << c.sent.Count() << " flags";
        // The flags are read back with a new request, so the stored form is compared and not the
        // one that was sent.
        EXPECT_EQ(Show(kAvatar)->CD_V, c.kept) << c.sent.Count() << " flags";
    }
}

TEST_F(Wardrobe, AnItemWornSomewhereNewLeavesItsOldPlace) {
    const Ref<CharaDetail> avatar = Show(kAvatar);
    const int64_t armor = avatar->EQU->BD;
    const int64_t weapon = avatar->EQU->WR;

    // The armour goes into a sub slot and out of the main set. Each reply names what moved in the list where the
    // game now holds it, a sub slot's item among the worn ones.
    const auto isIn = [](const Items& list, int64_t id) {
        return list.Exists([&](auto& item) { return item->ID == id; });
    };
    // Puts the armour in sub slot 2 while it is still worn in the main set; the server has to
    // empty the old place by itself.
    const auto toSub = m_device.Send<APIHomePartyEquipSubChoose>({kAvatar, {MakeRef(SubEquip{armor, 2})}});
    ASSERT_EQ(toSub.ERR, 0);
    EXPECT_TRUE(isIn(toSub.INV->EQU, armor));
    Ref<CharaDetail> now = Show(kAvatar);
    EXPECT_EQ(now->EQU->BD, 0);
    EXPECT_EQ(now->GetSubEquip(2), armor);
    EXPECT_TRUE(Item(armor)->IsSubEquip());

    // Back into the main set, and out of the sub slot; the weapon taken off goes to the rucksack.
    const Ref<EquipData> set = now->EQU->DeepCopy();
    // Starts from the set as it is now, without armour, and makes both changes in one request: the
    // armour goes in and the weapon slot is emptied.
    set->BD = armor;
    set->WR = 0;
    const auto toMain = m_device.Send<APIHomePartyEquipChoose>({kAvatar, set});
    ASSERT_EQ(toMain.ERR, 0);
    EXPECT_TRUE(isIn(toMain.INV->EQU, armor));
    EXPECT_TRUE(isIn(toMain.INV->RCK, weapon));
    EXPECT_FALSE(isIn(toMain.INV->EQU, weapon));
    now = Show(kAvatar);
    EXPECT_EQ(now->EQU->BD, armor);
    // The sub list holds no entry at all afterwards, rather than one with an empty ID.
    EXPECT_TRUE(now->SUB.empty());
    EXPECT_EQ(Item(armor)->PLC, static_cast<int>(EStorageKind::eEQUIP));
    // A weapon taken off loses its wearer as well as its slot, otherwise it would count as worn
    // while lying in the rucksack.
    EXPECT_EQ(Item(weapon)->EC, 0);
    EXPECT_TRUE(Inventory()->RCK.Exists([&](const auto& item) { return item->ID == weapon; }));
}

TEST_F(Wardrobe, FavouriteSetsAreKeptPerCharacterAndNumber) {
    const Ref<CharaDetail> avatar = Show(kAvatar);
    // Always sends the avatar's current set, so only the character, number, name and kind vary
    // between the calls.
    const auto send = [&](int df, int no, Text name, int kind) {
        return m_device.Send<APIHomePartyEquipFavRegister>({df, no, avatar->EQU, name, nullptr, kind});
    };
    ASSERT_EQ(send(kAvatar, 2, "遠征用", static_cast<int>(EEquipKind::eMAIN)).ERR, 0);
    // The set itself was accepted a moment ago; here the number 6 is out of range, and in the next
    // call the name of fifteen characters is too long.
    EXPECT_EQ(send(kAvatar, 6, "多すぎ", 0).ERR, sandbox::Refusal::kNotAllowed);
    EXPECT_EQ(send(kAvatar, 1, "とても長いお気に入りの名前です", 0).ERR, sandbox::Refusal::kNotAllowed);

    const Ref<EquipFavoList> mine = m_device.Send<APIHomePartyEquipFavInfo>({kAvatar}).API;
    // A single entry shows that the two refused requests stored nothing.
    ASSERT_EQ(mine->FAV.Count(), 1);
    EXPECT_EQ(mine->FAV[0]->NO, 2);
    EXPECT_EQ(std::string(mine->FAV[0]->FAV_NAME), "遠征用");
    EXPECT_EQ(mine->FAV[0]->FAV_EQUIP->GetArray(), avatar->EQU->GetArray());
    EXPECT_TRUE(mine->CD.empty());
    // The companion has no favourites, so the set was stored for the avatar alone.
    EXPECT_TRUE(m_device.Send<APIHomePartyEquipFavInfo>({Companion()}).API->FAV.empty());

    // A favourite is addressed by character, number and kind together, the same three values under
    // which it was registered.
    const auto erased = m_device.Send<APIHomePartyEquipFavErase>({kAvatar, 2, static_cast<int>(EEquipKind::eMAIN)});
    EXPECT_EQ(erased.ERR, 0);
    EXPECT_TRUE(erased.API->FAV.empty());

    // A set of the looks is kept apart from those of the equipment; there is no kind beyond it.
    ASSERT_EQ(send(kAvatar, 1, "見た目", static_cast<int>(EEquipKind::eVISUAL)).ERR, 0);
    const Ref<EquipFavoList> looks = m_device.Send<APIHomePartyEquipFavInfo>({kAvatar}).API;
    EXPECT_TRUE(looks->FAV.empty());
    ASSERT_EQ(looks->CD.Count(), 1);
    EXPECT_EQ(std::string(looks->CD[0]->FAV_NAME), "見た目");
    EXPECT_EQ(send(kAvatar, 1, "その先", static_cast<int>(EEquipKind::eVISUAL) + 1).ERR, sandbox::Refusal::kNotAllowed);
    const auto unlooked = m_device.Send<APIHomePartyEquipFavErase>({kAvatar, 1, static_cast<int>(EEquipKind::eVISUAL)});
    EXPECT_EQ(unlooked.ERR, 0);
    EXPECT_TRUE(unlooked.API->CD.empty());
}

// A favourite set of sub-equipment names its slots from the first; a set with a slot before it, or with an item the
// player does not own, is refused and leaves the set kept before it.
TEST_F(Wardrobe, AFavouriteSubSetKeepsItsSlotsFromTheFirst) {
    const Ref<CharaDetail> avatar = Show(kAvatar);
    const int64_t armor = avatar->EQU->BD;
    const int64_t weapon = avatar->EQU->WR;
    // Every call uses number 1, and the place for a main set is null because this kind carries
    // only a list of sub slots.
    const auto send = [&](List<Ref<SubEquip>> sub) {
        return m_device
            .Send<APIHomePartyEquipFavRegister>({kAvatar, 1, nullptr, "控え", sub, static_cast<int>(EEquipKind::eSUB)})
            .ERR;
    };
    // Both pieces are worn in the main set at this time; saving a favourite only records them and
    // does not need them to be free.
    ASSERT_EQ(send({MakeRef(SubEquip{armor, 1}), MakeRef(SubEquip{weapon, 2})}), 0);
    // The sum of two owned IDs plus a million is larger than either of them, which gives an ID the
    // player should not have.
    const struct {
        const char* what;
        List<Ref<SubEquip>> sub;
    } refused[] = {
        {"a slot before the first", {MakeRef(SubEquip{armor, 0})}},
        {"an item not owned", {MakeRef(SubEquip{armor + weapon + 1'000'000, 1})}},
    };
    // These requests aim at the number already in use, so one that was wrongly accepted would
    // replace the set checked below.
    for (const auto& c : refused) EXPECT_EQ(send(c.sub), sandbox::Refusal::kNotAllowed) << c.what;

    const Ref<EquipFavoList> mine = m_device.Send<APIHomePartyEquipFavInfo>({kAvatar}).API;
    ASSERT_EQ(mine->SUB.Count(), 1);
    const List<Ref<SubEquip>>& kept = mine->SUB[0]->FAV_SUB;
    ASSERT_EQ(kept.Count(), 2);
    EXPECT_EQ(kept[0]->ID, armor);
    EXPECT_EQ(kept[0]->NO, 1);
    EXPECT_EQ(kept[1]->ID, weapon);
    EXPECT_EQ(kept[1]->NO, 2);
}

TEST_F(Wardrobe, TheRecommendedSubEquipmentFavoursTheStatAskedFor) {
    // Gives the defence an item has as sub-equipment at its own level, or -1 for anything that is
    // not equipment, so such items rank below a piece with a defence of 0.
    const auto defence = [](const Ref<InventoryInfo>& item) {
        const Ref<MasterItem> row = MasterData::Item->Load(item->DF);
        const bool equipment = row && row->CATEG >= ECategory::eWEAPON && row->CATEG <= ECategory::eACCESSORY;
        const Ref<EquipParam> param = equipment ? row->GetSubParam(item->STT->LV) : nullptr;
        return param ? param->SDEF : -1;
    };
    int best = -1;
    // Read before the request, because the recommended pieces are put on and so leave the
    // rucksack.
    const Ref<InventoryList> before = Inventory();
    for (const Ref<InventoryInfo>& item : before->RCK) best = std::max(best, defence(item));

    const auto reply = m_device.Send<APIHomePartyEquipRecommend>(
        {kAvatar, static_cast<int>(EEquipKind::eSUB), static_cast<int>(EquipStatusEnum::SDEF)});
    ASSERT_EQ(reply.ERR, 0);
    const Ref<CharaDetail> chara = reply.API->CH;
    // The recommendation fills as many sub slots as the character has.
    ASSERT_EQ(chara->SUB.Count(), chara->STT->SEL);
    const auto at = [&](int no) { return defence(Item(chara->GetSubEquip(no))); };
    // The first slot must hold the strongest piece from the rucksack, and the following two must
    // not increase.
    EXPECT_EQ(at(1), best);
    EXPECT_GE(at(1), at(2));
    EXPECT_GE(at(2), at(3));
    // The recommendation is not a mere proposal: a new request shows the same number of slots
    // filled, and the first piece is marked as worn in one.
    EXPECT_EQ(Show(kAvatar)->SUB.Count(), chara->SUB.Count());
    EXPECT_TRUE(Item(chara->GetSubEquip(1))->IsSubEquip());
}

// A beginner's avatar is at level 1, and its rucksack holds pieces that ask for levels it has yet to reach: no set,
// chosen or recommended, holds them.
TEST_F(Wardrobe, NoSetHoldsAnItemAboveTheMembersLevel) {
    {
        // The inner block closes the store before the next request is sent to the server.
        sandbox::Store store(DataFolder() / "sandbox/accounts.sqlite");
        const Ref<sandbox::Account> account = store.LoadAccount(m_device.userId);
        account->Avatar()->LV = 1;
        store.SaveAccount(*account);
    }
    // The level is read back through the server, and the assertion on it below confirms that the
    // edited account is the one being served.
    const int level = Show(kAvatar)->STT->LV;
    // A missing item or one without a master row counts as asking for level 0, so empty slots
    // never exceed the limit.
    const auto required = [](const Ref<InventoryInfo>& item) {
        const Ref<MasterItem> row = item ? MasterData::Item->Load(item->DF) : nullptr;
        return row ? row->EQU_BRD : 0;
    };
    const Items tooHigh = Inventory()->RCK.FindAll([&](const Ref<InventoryInfo>& item) {
        return item->CATEG >= static_cast<int>(ECategory::eWEAPON) &&
               item->CATEG <= static_cast<int>(ECategory::eACCESSORY) && required(item) > level;
    });
    ASSERT_EQ(level, 1);
    // With no piece above the level in the rucksack, the checks below would have nothing to rule
    // out.
    ASSERT_FALSE(tooHigh.empty());

    for (const EEquipKind kind : {EEquipKind::eMAIN, EEquipKind::eSUB}) {
        const auto reply = m_device.Send<APIHomePartyEquipRecommend>(
            {kAvatar, static_cast<int>(kind), static_cast<int>(EquipStatusEnum::ATK)});
        ASSERT_EQ(reply.ERR, 0);
        const List<int64_t> worn = reply.API->CH->GetAllEquip4Status();
        // At least one slot must be filled, as a recommendation that chose nothing would pass the
        // level check for free.
        EXPECT_TRUE(worn.Exists([](int64_t id) { return id != 0; }));
        for (const int64_t id : worn) EXPECT_LE(required(Item(id)), level) << static_cast<int>(kind) << " " << id;
    }

    const Ref<InventoryInfo> piece = tooHigh[0];
    // Read after the recommendations, since they changed what the avatar wears.
    const Ref<EquipData> before = Show(kAvatar)->EQU;
    const Ref<EquipData> set = before->DeepCopy();
    // Puts the piece in the slot that fits its category, so that its level is the only reason to
    // refuse it. An accessory goes to the first accessory slot, and at() would throw for a
    // category not listed.
    const std::map<ECategory, EEquipPart> slotOf{{ECategory::eWEAPON, EEquipPart::eWEAPON},
                                                 {ECategory::eSHIELD, EEquipPart::eSHILED},
                                                 {ECategory::eHELM, EEquipPart::eHELM},
                                                 {ECategory::eARMOR, EEquipPart::eARMOR},
                                                 {ECategory::eACCESSORY, EEquipPart::eACC1}};
    set->Set(slotOf.at(static_cast<ECategory>(piece->CATEG)), piece->ID);
    EXPECT_EQ(Choose(kAvatar, set), sandbox::Refusal::kNotAllowed);
    EXPECT_EQ(ChooseSub(kAvatar, {MakeRef(SubEquip{piece->ID, 1})}), sandbox::Refusal::kNotAllowed);
    EXPECT_EQ(Show(kAvatar)->EQU->GetArray(), before->GetArray());
    // The piece has no wearer after both refusals, neither through the main set nor through a sub
    // slot.
    EXPECT_EQ(Item(piece->ID)->EC, 0);
}

}  // namespace
