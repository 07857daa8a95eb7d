// The outfitter's rules over a career record: buying, selling, refunds, the scope chooser,
// auto-equip and leaving; and a random walk over records with hostile item ids.
#include "ShopItems.h"
#include "game/hunt/CareerRecord.h"
#include "game/shell/OutfitterShop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>

namespace
{
using Pack = std::array<int32_t, 12>;
using Ammo = std::array<int32_t, 2>;

// Rows of the rule table start with this sum unless they set their own. It must cover their
// purchases, or they would be refused for lack of cash.
constexpr int32_t kStartCash = 5000;

// A copy of what a career record holds, kept in std::array so that a whole pack or ammunition pair
// compares with one EXPECT_EQ. The cash and the scopes are not part of it and are checked
// separately.
struct Equipment
{
    Pack pack;
    Ammo ammo;
    int32_t outfit;
};

// Copies by value, so a snapshot taken before a step stays as it was while the shop changes the
// record in place.
Equipment Held(const CareerRecord& career)
{
    Equipment held{};
    std::copy(std::begin(career.packItems), std::end(career.packItems), held.pack.begin());
    std::copy(std::begin(career.ammoItems), std::end(career.ammoItems), held.ammo.begin());
    held.outfit = career.outfit;
    return held;
}

// Overwrites all twelve pack slots, both ammunition slots and the outfit. No cash moves and no
// bought flag is touched, so the shop sees these items as carried in from outside.
void Give(CareerRecord& career, const Pack& pack, const Ammo& ammo, int32_t outfit)
{
    std::copy(pack.begin(), pack.end(), career.packItems);
    std::copy(ammo.begin(), ammo.end(), career.ammoItems);
    career.outfit = outfit;
}

// Puts the ids in the leading slots and -1, the empty mark, in the rest: PackOf({12, 27}) is 12,
// 27 and ten times -1. A -1 among the ids leaves a gap. More than twelve ids would write past the
// array.
Pack PackOf(std::initializer_list<int32_t> ids)
{
    Pack pack;
    pack.fill(-1);
    std::copy(ids.begin(), ids.end(), pack.begin());
    return pack;
}

class OutfitterShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillShopItems(items);
        career.cash = kStartCash;
        // Empty slots and outfit 6, which was not bought in the shop, so replacing it refunds half
        // its price.
        Give(career, PackOf({}), {-1, -1}, 6);
        shop.BeginVisit();
    }

    ItemList items;
    CareerRecord career;
    // Declared after career and items because members are built in declaration order and the shop
    // is constructed from both.
    OutfitterShop shop{career, items};
};

// One step on the shop with the record before it and the record, message and cash expected after
// it.
struct RuleCase
{
    const char* name;
    Pack pack;
    Ammo ammo;
    int32_t outfit;
    //! Bought-this-visit flags set before the step: ammunition slot 0, pack slot 0.
    bool ammo0Bought, pack0Bought;
    //! The step on the shop.
    std::function<OutfitterShop::Result(OutfitterShop&)> step;
    // Null when the step should give no message.
    const char* message;
    // Relative to the row's own starting cash: positive for a net refund, negative for a net
    // payment.
    int32_t cashChange;
    Pack packAfter;
    Ammo ammoAfter;
    int32_t outfitAfter;
    // Last and with a default, so a row can leave it out. The "too dear" row sets it to one less
    // than the price, the largest sum that must still be refused.
    int32_t cash = kStartCash;
};

OutfitterShop::Result Buy(OutfitterShop& shop, int32_t id, int32_t tab)
{
    return shop.Buy(id, tab);
}

// Gives a sale the same return type as a purchase so both fit the step field. The outcome is only
// a filler, as the table loop looks at the message alone; a failed sale is caught by the
// expectation here.
OutfitterShop::Result Sell(OutfitterShop& shop, int32_t slot)
{
    EXPECT_TRUE(shop.Sell(slot));
    return {OutfitterShop::Outcome::Bought, nullptr};
}
} // namespace

TEST_F(OutfitterShopTest, RulesOverTheRecord)
{
    // Each price is halved and rounded down on its own before the two are added. With two odd
    // prices that is one less than half of their sum.
    const int32_t half12 = ShopPrice(12) / 2, half30 = ShopPrice(30) / 2;
    // One row a rule, read across: before, the step, the message, the cash and the record after.
    // clang-format off
    const RuleCase cases[] = {
        {"selling a rifle with its ammunition refunds both by half and empties the slot", PackOf({12, 27}), {30, 28}, 6,
         false, false, [](OutfitterShop& s) { return Sell(s, 0); }, nullptr, half12 + half30, PackOf({-1, 27}),
         {-1, 28}, 6},
        {"selling what was bought in this visit refunds in full", PackOf({12}), {30, -1}, 6, true, true,
         [](OutfitterShop& s) { return Sell(s, 0); }, nullptr, ShopPrice(12) + ShopPrice(30), PackOf({}), {-1, -1}, 6},
        {"31 swaps with 30 in slot 0 and refunds it", PackOf({12}), {30, 28}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 31, 5); }, nullptr, half30 - ShopPrice(31), PackOf({12}), {31, 28}, 6},
        {"the partner in slot 1 gives way there", PackOf({12, 3}), {28, 30}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 31, 5); }, nullptr, half30 - ShopPrice(31), PackOf({12, 3}), {28, 31}, 6},
        {"ammunition goes into the first empty slot", PackOf({3, 12}), {28, -1}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 30, 5); }, nullptr, -ShopPrice(30), PackOf({3, 12}), {28, 30}, 6},
        {"a third gun is refused with free pack slots", PackOf({3, 13, 27}), {-1, -1}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 50, 4); }, "You can't bring more than 2\nguns or bows on a hunt", 0,
         PackOf({3, 13, 27}), {-1, -1}, 6},
        {"too dear", PackOf({}), {-1, -1}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 40, 4); }, "You can't afford this item", 0, PackOf({}), {-1, -1}, 6,
         ShopPrice(40) - 1},
        {"owned in the pack", PackOf({5, 27}), {-1, -1}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 27, 0); }, "You already own this item", 0, PackOf({5, 27}), {-1, -1}, 6},
        {"owned as the outfit", PackOf({}), {-1, -1}, 7, false, false, [](OutfitterShop& s) { return Buy(s, 7, 1); },
         "You already own this item", 0, PackOf({}), {-1, -1}, 7},
        {"ammunition without its weapon", PackOf({13}), {-1, -1}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 30, 5); }, "You need the corresponding\ngun or bow to purchase\nthat ammo.",
         0, PackOf({13}), {-1, -1}, 6},
        {"both ammunition slots in use", PackOf({12, 3}), {28, 29}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 30, 5); }, "You already own ammo.", 0, PackOf({12, 3}), {28, 29}, 6},
        {"ammunition of no weapon in the pack gives way", PackOf({12}), {28, 32}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 30, 5); }, nullptr, ShopPrice(28) / 2 - ShopPrice(30), PackOf({12}),
         {30, 32}, 6},
        {"the pack is full", PackOf({2, 4, 5, 10, 11, 14, 21, 22, 23, 24, 25, 26}), {-1, -1}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 27, 0); }, "Your pack is full.", 0,
         PackOf({2, 4, 5, 10, 11, 14, 21, 22, 23, 24, 25, 26}), {-1, -1}, 6},
        {"a gun without a scope entry goes straight into the first empty slot", PackOf({27, -1, 5}), {-1, -1}, 6, false,
         false, [](OutfitterShop& s) { return Buy(s, 3, 4); }, nullptr, -ShopPrice(3), PackOf({27, 3, 5}), {-1, -1}, 6},
        {"an older outfit is refunded by half", PackOf({}), {-1, -1}, 6, false, false,
         [](OutfitterShop& s) { return Buy(s, 8, 1); }, nullptr, ShopPrice(6) / 2 - ShopPrice(8), PackOf({}),
         {-1, -1}, 8},
        {"hostile ids: selling refunds nothing, an id past the list buys nothing", PackOf({500, -7, 27}), {99, -3}, 1234,
         false, false,
         [](OutfitterShop& s)
         {
             // The result is ignored, since this row only cares about the record: 500 leaves slot
             // 0 with no refund, and the neighbouring -7 stays untouched.
             s.Sell(0);
             return Buy(s, 77, 0);
         },
         nullptr, 0, PackOf({-1, -7, 27}), {99, -3}, 1234},
    };
    // clang-format on
    for (const RuleCase& rule : cases)
    {
        SCOPED_TRACE(rule.name);
        career.cash = rule.cash;
        Give(career, rule.pack, rule.ammo, rule.outfit);
        // All rows share one shop, so each starts a new visit before setting its flags. The order
        // matters: the flags describe purchases made within the visit that begins here.
        shop.BeginVisit();
        shop.ammoBought[0] = rule.ammo0Bought;
        shop.packBought[0] = rule.pack0Bought;
        const OutfitterShop::Result result = rule.step(shop);
        // Null becomes an empty string on both sides, so a missing message and an empty one count
        // as equal.
        EXPECT_STREQ(result.message != nullptr ? result.message : "", rule.message != nullptr ? rule.message : "");
        EXPECT_EQ(career.cash - rule.cash, rule.cashChange);
        const Equipment held = Held(career);
        EXPECT_EQ(held.pack, rule.packAfter);
        EXPECT_EQ(held.ammo, rule.ammoAfter);
        EXPECT_EQ(held.outfit, rule.outfitAfter);
    }
}

TEST_F(OutfitterShopTest, AnOutfitBoughtAndReplacedInOneVisitIsRefundedInFull)
{
    ASSERT_EQ(shop.Buy(7, OutfitterShop::kClothing).outcome, OutfitterShop::Outcome::Bought);
    ASSERT_EQ(shop.Buy(9, OutfitterShop::kClothing).outcome, OutfitterShop::Outcome::Bought);
    EXPECT_EQ(career.outfit, 9);
    // Outfit 6 came from outside and brings half, while 7 is paid and refunded at the same price
    // and cancels out. What remains is half of 6 minus the price of 9.
    EXPECT_EQ(career.cash, kStartCash + ShopPrice(6) / 2 - ShopPrice(7) + ShopPrice(7) - ShopPrice(9));
}

TEST_F(OutfitterShopTest, ARifleWaitsForTheChooserAndTheScopeIsFree)
{
    // Item 27 takes slot 0, so the rifle must land in slot 1, which is the slot sold further down.
    Give(career, PackOf({27}), {-1, -1}, 6);
    const OutfitterShop::Result result = shop.Buy(59, OutfitterShop::kWeapons);
    EXPECT_EQ(result.outcome, OutfitterShop::Outcome::ChooseScope);
    EXPECT_EQ(shop.pendingScopeRifle, 59);
    // Until a scope is chosen the purchase is only pending: neither the cash nor the pack may
    // change.
    EXPECT_EQ(career.cash, kStartCash);
    EXPECT_EQ(Held(career).pack, PackOf({27}));

    EXPECT_EQ(shop.ChooseScope(2).outcome, OutfitterShop::Outcome::Bought);
    EXPECT_EQ(Held(career).pack, PackOf({27, 59}));
    // Scopes are stored by scope entry, not by item id or pack slot; rifle 59 has entry 13.
    EXPECT_EQ(career.scopes[13], 2);
    EXPECT_EQ(career.cash, kStartCash - ShopPrice(59));
    EXPECT_EQ(shop.pendingScopeRifle, -1);
    // Bought in this visit: sold back at full price, with nothing else touched.
    EXPECT_TRUE(shop.Sell(1));
    EXPECT_EQ(career.cash, kStartCash);
    EXPECT_EQ(shop.ChooseScope(1).outcome, OutfitterShop::Outcome::Refused) << "no rifle waits any more";
    EXPECT_EQ(Held(career).pack, PackOf({27}));

    // The chooser opens whatever the pack holds; a full pack refuses the rifle there, free.
    const Pack full = PackOf({2, 4, 5, 10, 11, 14, 21, 22, 23, 24, 25, 26});
    Give(career, full, {-1, -1}, 6);
    const int32_t cash = career.cash;
    // This has to hold before going on, because ChooseScope also answers Refused when no rifle is
    // waiting.
    ASSERT_EQ(shop.Buy(12, OutfitterShop::kWeapons).outcome, OutfitterShop::Outcome::ChooseScope);
    const OutfitterShop::Result refused = shop.ChooseScope(1);
    EXPECT_EQ(refused.outcome, OutfitterShop::Outcome::Refused);
    EXPECT_STREQ(refused.message, "Your pack is full.");
    EXPECT_EQ(Held(career).pack, full);
    // Entry 1 belongs to rifle 12. The refused choice of scope 1 must not reach the record.
    EXPECT_EQ(career.scopes[1], 0);
    EXPECT_EQ(career.cash, cash);

    // The scope entries of the table, and none for other weapons.
    const std::pair<int32_t, int32_t> entries[] = {{12, 1},  {13, 2},  {17, 3}, {18, 4},
                                                   {59, 13}, {62, 14}, {3, -1}, {19, -1}};
    // An entry of -1 marks a weapon that skips the chooser, as the purchase of 3 in the rule table
    // does.
    for (const auto& [rifle, entry] : entries)
        EXPECT_EQ(OutfitterShop::ScopeEntry(rifle), entry) << rifle;
}

TEST_F(OutfitterShopTest, LeavingNeedsClothesAndAmmunitionForEveryWeapon)
{
    // Item 27 worn as the outfit does not count as clothing, just like -1. In the third row 30
    // fits weapon 12 but 32 belongs to 13, so weapon 3 has nothing to fire. Either kind of a pair
    // will do, so 31 and 29 serve 12 and 3. Item 27 in the pack needs no ammunition.
    const struct
    {
        Pack pack;
        Ammo ammo;
        int32_t outfit;
        // Null when the hunter may leave.
        const char* refusal;
    } cases[] = {
        {PackOf({12}), {30, -1}, -1, "You are not allowed to\nhunt unless fully clothed."},
        {PackOf({12}), {30, -1}, 27, "You are not allowed to\nhunt unless fully clothed."},
        {PackOf({12, 3}), {30, 32}, 6, "Each weapon must have\nappropriate ammo in\norder to hunt."},
        {PackOf({12, 3}), {31, 29}, 6, nullptr},
        {PackOf({66, 27}), {67, -1}, 9, nullptr},
        {PackOf({27}), {-1, -1}, 7, nullptr},
    };
    for (const auto& entry : cases)
    {
        Give(career, entry.pack, entry.ammo, entry.outfit);
        const char* refusal = shop.LeaveRefusal();
        EXPECT_STREQ(refusal != nullptr ? refusal : "", entry.refusal != nullptr ? entry.refusal : "");
    }
}

TEST_F(OutfitterShopTest, AutoEquipRefundsTheOutfitPaysTheKitAndRefusesAKitTooDear)
{
    Give(career, PackOf({}), {-1, -1}, 8);
    // The kit writes straight into the record and pays nothing; settling the cost is left to
    // AutoEquip.
    const auto kit = [&]
    {
        Give(career, PackOf({12, 27}), {30, -1}, 9);
        career.scopes[1] = 2;
    };
    const int32_t kitCost = ShopPrice(12) + ShopPrice(27) + ShopPrice(30) + ShopPrice(9);
    EXPECT_EQ(shop.AutoEquip(kit), nullptr);
    // The outfit worn before counts at its full price here, not at the half that Buy gives for an
    // outfit from outside the visit.
    EXPECT_EQ(career.cash, kStartCash + ShopPrice(8) - kitCost);
    // Everything counts as bought in this visit: selling the rifle gives its full price back.
    ASSERT_TRUE(shop.Sell(0));
    // Ammunition 30 goes with rifle 12, so both prices come back in full.
    EXPECT_EQ(career.cash, kStartCash + ShopPrice(8) - kitCost + ShopPrice(12) + ShopPrice(30));

    Give(career, PackOf({27}), {-1, -1}, 8);
    // The first kit left a 2 here. Without this reset the last check could not tell a clean
    // refusal from a leftover.
    career.scopes[1] = 0;
    // Together with the refund for outfit 8 this is exactly one short of the kit's cost.
    career.cash = kitCost - ShopPrice(8) - 1;
    EXPECT_STREQ(shop.AutoEquip(kit), "You can't afford this item");
    // A refusal must leave cash, pack, outfit and scope as they were, with nothing the kit writes
    // remaining.
    EXPECT_EQ(career.cash, kitCost - ShopPrice(8) - 1);
    EXPECT_EQ(Held(career).pack, PackOf({27}));
    EXPECT_EQ(career.outfit, 8);
    EXPECT_EQ(career.scopes[1], 0);
}

TEST_F(OutfitterShopTest, TheWeaponTableGivesAmmunitionPartnersAndLabels)
{
    // Several weapons share a pair of ammunition, such as 3, 48 and 49 with 28 and 29. Weapon 66
    // has a single kind, so its second place is -1.
    const struct
    {
        int32_t weapon, ammo0, ammo1;
        const char* label;
    } rows[] = {
        {3, 28, 29, "12-ga"},
        {48, 28, 29, "12g-d"},
        {49, 28, 29, "12g-t"},
        {12, 30, 31, ".243"},
        {13, 32, 33, ".270"},
        {17, 36, 37, ".338"},
        {18, 34, 35, ".30-06"},
        {19, 38, 39, "Recurve"},
        {20, 38, 39, "Compound"},
        {65, 38, 39, "Single-Cam"},
        {40, 41, 42, ".50 Calloway"},
        {50, 53, 54, "20-ga"},
        {51, 55, 56, ".22"},
        {52, 57, 58, ".44"},
        {59, 60, 61, "7mm"},
        {62, 63, 64, ".300"},
        {66, 67, -1, ".72 Brakewater"},
    };
    for (const auto& row : rows)
    {
        // Left unset on purpose of the check: AmmoOf has to fill both places, including the -1 of
        // a weapon with one kind.
        int32_t ammo[2];
        OutfitterShop::AmmoOf(row.weapon, ammo);
        EXPECT_EQ(ammo[0], row.ammo0) << row.weapon;
        EXPECT_EQ(ammo[1], row.ammo1) << row.weapon;
        EXPECT_STREQ(OutfitterShop::WeaponLabel(row.weapon), row.label);
        EXPECT_EQ(OutfitterShop::PartnerOf(row.ammo0), row.ammo1);
        // For weapon 66 the second id is -1, whose partner is -1 and not 67, so the way back is
        // checked only for real pairs.
        if (row.ammo1 >= 0)
        {
            EXPECT_EQ(OutfitterShop::PartnerOf(row.ammo1), row.ammo0);
        }
    }
    EXPECT_EQ(OutfitterShop::WeaponLabel(27), nullptr);
    EXPECT_EQ(OutfitterShop::PartnerOf(67), -1);
    EXPECT_EQ(OutfitterShop::PartnerOf(-1), -1);
}

// Random purchases and sales over records holding ids past the list and below -1: the cash
// always equals the start minus what entered the record plus what left it (full price for
// what this walk bought, half for the rest).
TEST_F(OutfitterShopTest, RandomWalksKeepTheCashAccount)
{
    // The fixed seed lets a failing walk be repeated with the same build.
    std::mt19937 random(57);
    for (int walk = 0; walk < 40; ++walk)
    {
        std::uniform_int_distribution<int32_t> anyId(-5, 90);
        Pack pack;
        // About a third of the slots get an id from -5 to 90, the others start empty.
        for (int32_t& id : pack)
            id = random() % 3 == 0 ? anyId(random) : -1;
        Give(career, pack, {anyId(random), anyId(random)}, anyId(random));
        // Between 4950 and 5900, so that walks can also run short of cash.
        career.cash = kStartCash + anyId(random) * 10;
        shop.BeginVisit();
        int32_t expected = career.cash;
        // What this walk put into each place, found from the record alone.
        std::array<bool, 15> mine{};
        for (int step = 0; step < 60; ++step)
        {
            const Equipment before = Held(career);
            // One step in three is a sale, the other two are purchases.
            const int action = random() % 3;
            // Slots run from -1 to 12, one beyond the pack at either end. The result is ignored
            // because such a sale, or one from an empty slot, may fail.
            if (action == 0)
                shop.Sell(random() % 14 - 1);
            else
            {
                const int32_t tab = random() % OutfitterShop::kTabs;
                const std::vector<int32_t> list = shop.TabItems(tab);
                // An empty list would make the modulo below divide by zero.
                ASSERT_FALSE(list.empty());
                const int32_t id = list[random() % list.size()];
                // The chooser is answered within the same step, so the comparison of before and
                // after spans the whole purchase.
                if (shop.Buy(id, tab).outcome == OutfitterShop::Outcome::ChooseScope)
                    shop.ChooseScope(random() % 3);
            }
            const Equipment after = Held(career);
            // Settles one place of the record. A rifle present at the start brings half when sold;
            // bought again it costs the full price and sets the flag, so the next sale brings the
            // full price.
            auto account = [&](int32_t was, int32_t now, bool& boughtHere)
            {
                if (was == now)
                    return;
                // Ids outside the list were never worth anything, so their removal adds nothing.
                if (was >= 0 && was < kShopItemCount)
                    expected += boughtHere ? ShopPrice(was) : ShopPrice(was) / 2;
                // Changed only after the refund above, which depends on how the old item got here.
                boughtHere = now >= 0;
                if (now >= 0)
                    expected -= ShopPrice(now);
            };
            // Every place is compared, not just the one acted on, because selling a weapon can
            // also remove its ammunition. Flags 0 to 11 are the pack, 12 and 13 the ammunition, 14
            // the outfit.
            for (size_t slot = 0; slot < 12; ++slot)
                account(before.pack[slot], after.pack[slot], mine[slot]);
            account(before.ammo[0], after.ammo[0], mine[12]);
            account(before.ammo[1], after.ammo[1], mine[13]);
            account(before.outfit, after.outfit, mine[14]);
            // Stops at the first mismatch, since the error would carry into every later step.
            ASSERT_EQ(career.cash, expected) << "walk " << walk << " step " << step;
        }
    }
}
