/*
 * Applies purchases, sales and the departure check straight to the career record's cash, pack,
 * outfit, ammunition and scopes. Buy picks its path by tab and category: clothing is swapped in
 * place, ammunition goes through BuyAmmo, and a rifle with a scope entry waits until ChooseScope
 * completes the purchase. The bought flags run parallel to the record's slots and decide what
 * Refund pays, so code that fills or empties a slot must keep its flag in step. Which ammunition
 * and scope entry belong to a weapon comes from two constant tables.
 */
#include "game/shell/OutfitterShop.h"

#include "game/hunt/CareerRecord.h"
#include "game/shell/ItemList.h"

#include <algorithm>
#include <iterator>

namespace
{
// A second ammunition id of -1 means the weapon takes one kind only.
struct WeaponRow
{
    int32_t weapon;
    int32_t ammo[2];
    const char* label;
};

// Weapons may share a pair, as 3, 48 and 49 share 28 and 29. PartnerOf stops at the first row that
// holds an id, so rows sharing ammunition must pair it the same way.
constexpr WeaponRow kWeaponTable[] = {
    {3, {28, 29}, "12-ga"},
    {48, {28, 29}, "12g-d"},
    {49, {28, 29}, "12g-t"},
    {12, {30, 31}, ".243"},
    {13, {32, 33}, ".270"},
    {17, {36, 37}, ".338"},
    {18, {34, 35}, ".30-06"},
    {19, {38, 39}, "Recurve"},
    {20, {38, 39}, "Compound"},
    {65, {38, 39}, "Single-Cam"},
    {40, {41, 42}, ".50 Calloway"},
    {50, {53, 54}, "20-ga"},
    {51, {55, 56}, ".22"},
    {52, {57, 58}, ".44"},
    {59, {60, 61}, "7mm"},
    {62, {63, 64}, ".300"},
    {66, {67, -1}, ".72 Brakewater"},
};

struct ScopeRow
{
    int32_t rifle, entry;
};
// The entry is an index into the record's scopes, not an item id. A rifle without a row here is
// bought without the scope chooser.
constexpr ScopeRow kScopeEntries[] = {{12, 1}, {13, 2}, {17, 3}, {18, 4}, {59, 13}, {62, 14}};

//! The row of a weapon in the table, or null.
const WeaponRow* RowOf(int32_t weapon)
{
    for (const WeaponRow& row : kWeaponTable)
        if (row.weapon == weapon)
            return &row;
    return nullptr;
}

constexpr const char* kCantAfford = "You can't afford this item";
constexpr const char* kAlreadyOwned = "You already own this item";
constexpr const char* kNeedWeapon = "You need the corresponding\ngun or bow to purchase\nthat ammo.";
constexpr const char* kAmmoFull = "You already own ammo.";
constexpr const char* kTwoGuns = "You can't bring more than 2\nguns or bows on a hunt";
constexpr const char* kPackFull = "Your pack is full.";
constexpr const char* kNotClothed = "You are not allowed to\nhunt unless fully clothed.";
constexpr const char* kNoAmmo = "Each weapon must have\nappropriate ammo in\norder to hunt.";
} // namespace

void OutfitterShop::BeginVisit()
{
    paying = 1;
    // With the flags clear, equipment carried over from an earlier visit sells at half price.
    std::fill(std::begin(packBought), std::end(packBought), 0);
    outfitBought = 0;
    std::fill(std::begin(ammoBought), std::end(ammoBought), 0);
    // A rifle still waiting was neither stored nor paid, so forgetting it needs no refund.
    pendingScopeRifle = -1;
}

void OutfitterShop::AmmoOf(int32_t weapon, int32_t out[2])
{
    const WeaponRow* row = RowOf(weapon);
    out[0] = row != nullptr ? row->ammo[0] : -1;
    out[1] = row != nullptr ? row->ammo[1] : -1;
}

bool OutfitterShop::Fits(int32_t weapon, int32_t ammo)
{
    const WeaponRow* row = RowOf(weapon);
    // An empty ammunition slot and the missing second kind of weapon 66 are both -1. Without the
    // ammo >= 0 test that weapon would count an empty slot as fitting ammunition.
    return row != nullptr && ammo >= 0 && (row->ammo[0] == ammo || row->ammo[1] == ammo);
}

int32_t OutfitterShop::PartnerOf(int32_t ammo)
{
    // Without this test -1 would match the second column of weapon 66 and return 67.
    if (ammo < 0)
        return -1;
    for (const WeaponRow& row : kWeaponTable)
    {
        if (row.ammo[0] == ammo)
            return row.ammo[1];
        if (row.ammo[1] == ammo)
            return row.ammo[0];
    }
    return -1;
}

const char* OutfitterShop::WeaponLabel(int32_t weapon)
{
    const WeaponRow* row = RowOf(weapon);
    return row != nullptr ? row->label : nullptr;
}

int32_t OutfitterShop::ScopeEntry(int32_t rifle)
{
    for (const ScopeRow& row : kScopeEntries)
        if (row.rifle == rifle)
            return row.entry;
    return -1;
}

bool OutfitterShop::IsWeapon(int32_t id) const
{
    const ItemInfo* info = items.Get(id);
    return info != nullptr && info->category == kWeapons;
}

int32_t OutfitterShop::Refund(int32_t id, bool boughtThisVisit) const
{
    if (!paying)
        return 0;
    const int32_t price = items.Price(id);
    // Integer division drops the odd unit: an item priced 75 and bought earlier gives back 37.
    return boughtThisVisit ? price : price / 2;
}

void OutfitterShop::Pay(int32_t id)
{
    if (paying)
        career.cash -= items.Price(id);
}

// Looks through the pack, the outfit and both ammunition slots. The id must be a real item, since
// -1 would match an empty slot; Buy looks the id up first.
bool OutfitterShop::Owns(int32_t id) const
{
    const auto& pack = career.packItems;
    const auto& ammo = career.ammoItems;
    return std::find(std::begin(pack), std::end(pack), id) != std::end(pack) || career.outfit == id ||
           std::find(std::begin(ammo), std::end(ammo), id) != std::end(ammo);
}

int32_t OutfitterShop::FirstEmptyPackSlot() const
{
    for (int32_t slot = 0; slot < kPackSlots; ++slot)
        if (career.packItems[slot] < 0)
            return slot;
    return -1;
}

bool OutfitterShop::PackHoldsWeaponFor(int32_t ammo) const
{
    return std::any_of(std::begin(career.packItems), std::end(career.packItems),
                       [&](int32_t id) { return IsWeapon(id) && Fits(id, ammo); });
}

void OutfitterShop::PutAmmo(int32_t n, int32_t id)
{
    // The old contents are refunded under their own flag, so this must come before the slot and
    // flag are overwritten. Replacing a 20 item from an earlier visit with a 30 one costs 30 - 10
    // = 20.
    career.cash += Refund(career.ammoItems[n], ammoBought[n] != 0);
    Pay(id);
    career.ammoItems[n] = id;
    if (paying)
        ammoBought[n] = 1;
}

OutfitterShop::Result OutfitterShop::BuyAmmo(int32_t id)
{
    if (!PackHoldsWeaponFor(id))
        return {Outcome::Refused, kNeedWeapon};
    const int32_t partner = PartnerOf(id);
    auto& slots = career.ammoItems;
    int32_t slot = -1;
    // The partner's slot is preferred over an empty one, so buying 29 while holding 28 replaces it
    // and leaves the other slot for a second weapon's ammunition.
    if (partner >= 0 && slots[0] == partner)
        slot = 0;
    else if (partner >= 0 && slots[1] == partner)
        slot = 1;
    else if (slots[0] < 0)
        slot = 0;
    else if (slots[1] < 0)
        slot = 1;
    else
    {
        // Ammunition that no weapon in the pack takes (left by an old record) cannot be
        // sold from its slot, so it gives way rather than block every purchase.
        for (int32_t n = 0; n < kAmmoSlots && slot < 0; ++n)
            if (!PackHoldsWeaponFor(slots[n]))
                slot = n;
    }
    if (slot < 0)
        return {Outcome::Refused, kAmmoFull};
    PutAmmo(slot, id);
    return {Outcome::Bought, nullptr};
}

OutfitterShop::Result OutfitterShop::Buy(int32_t id, int32_t tab)
{
    const ItemInfo* info = items.Get(id);
    if (info == nullptr)
        return {};
    // The full price must be in hand before any refund for a replaced outfit or ammunition is
    // counted.
    if (paying && info->price > career.cash)
        return {Outcome::Refused, kCantAfford};
    if (Owns(id))
        return {Outcome::Refused, kAlreadyOwned};
    // The tab argument, not the item's category, selects the clothing and ammunition paths, so the
    // caller must pass the tab the id was listed under.
    if (tab == kClothing)
    {
        // Refunded by the old outfit's flag, hence before outfitBought is set for the new one.
        if (career.outfit >= 0)
            career.cash += Refund(career.outfit, outfitBought != 0);
        career.outfit = id;
        outfitBought = 1;
        Pay(id);
        return {Outcome::Bought, nullptr};
    }
    if (tab == kAmmo)
        return BuyAmmo(id);
    if (info->category == kWeapons)
    {
        const auto weapons = std::count_if(std::begin(career.packItems), std::end(career.packItems),
                                           [&](int32_t held) { return IsWeapon(held); });
        if (weapons >= 2)
            return {Outcome::Refused, kTwoGuns};
        if (ScopeEntry(id) >= 0)
        {
            // Only the id is kept here; the pack slot, the payment and the bought flag wait for
            // ChooseScope.
            pendingScopeRifle = id;
            return {Outcome::ChooseScope, nullptr};
        }
    }
    const int32_t slot = FirstEmptyPackSlot();
    if (slot < 0)
        return {Outcome::Refused, kPackFull};
    career.packItems[slot] = id;
    Pay(id);
    packBought[slot] = 1;
    return {Outcome::Bought, nullptr};
}

OutfitterShop::Result OutfitterShop::ChooseScope(int32_t choice)
{
    const int32_t rifle = pendingScopeRifle;
    // Cleared before the checks, so a full pack also ends the wait and a second call finds no
    // rifle. Cash and the two-weapon limit were checked in Buy and are not checked again.
    pendingScopeRifle = -1;
    const int32_t entry = ScopeEntry(rifle);
    if (entry < 0)
        return {};
    const int32_t slot = FirstEmptyPackSlot();
    if (slot < 0)
        return {Outcome::Refused, kPackFull};
    // A choice outside the range is pulled in, so 5 is stored as 2.
    career.scopes[entry] = std::clamp(choice, 0, 2);
    career.packItems[slot] = rifle;
    Pay(rifle);
    packBought[slot] = 1;
    return {Outcome::Bought, nullptr};
}

bool OutfitterShop::Sell(int32_t slot)
{
    if (slot < 0 || slot >= kPackSlots || career.packItems[slot] < 0)
        return false;
    const int32_t id = career.packItems[slot];
    career.cash += Refund(id, packBought[slot] != 0);
    career.packItems[slot] = -1;
    packBought[slot] = 0;
    // Each matching ammunition slot is refunded by its own flag: a weapon from an earlier visit
    // can return half while its new ammunition returns the full price.
    if (IsWeapon(id))
        for (int32_t n = 0; n < kAmmoSlots; ++n)
            if (Fits(id, career.ammoItems[n]))
            {
                career.cash += Refund(career.ammoItems[n], ammoBought[n] != 0);
                career.ammoItems[n] = -1;
                ammoBought[n] = 0;
            }
    return true;
}

const char* OutfitterShop::AutoEquip(const std::function<void()>& equip)
{
    const CareerRecord before = career;
    // Credited before equip runs, because equip may replace the outfit. With 100 in cash and an
    // outfit of 40 the limit is 140: a kit of 130 leaves 10, and one of 150 is refused with the
    // cash back at 100.
    career.cash += items.Price(career.outfit);
    equip();
    int32_t cost = items.Price(career.outfit);
    for (int32_t id : career.ammoItems)
        cost += items.Price(id);
    for (int32_t id : career.packItems)
        cost += items.Price(id);
    if (paying && cost > career.cash)
    {
        // Paying regardless could leave the cash below zero, which ends a campaign.
        std::copy(std::begin(before.packItems), std::end(before.packItems), career.packItems);
        std::copy(std::begin(before.ammoItems), std::end(before.ammoItems), career.ammoItems);
        std::copy(std::begin(before.scopes), std::end(before.scopes), career.scopes);
        career.outfit = before.outfit;
        career.cash = before.cash;
        return kCantAfford;
    }
    if (paying)
        career.cash -= cost;
    outfitBought = 1;
    // Empty slots are flagged too, without effect: Sell refuses an empty slot, and a purchase into
    // one sets the flag anyway.
    std::fill(std::begin(packBought), std::end(packBought), 1);
    std::fill(std::begin(ammoBought), std::end(ammoBought), 1);
    return nullptr;
}

const char* OutfitterShop::LeaveRefusal() const
{
    const ItemInfo* outfit = items.Get(career.outfit);
    if (outfit == nullptr || outfit->category != kClothing)
        return kNotClothed;
    for (int32_t id : career.packItems)
    {
        if (!IsWeapon(id))
            continue;
        // One slot can serve two weapons: 28 satisfies both 3 and 48. A weapon without a row in
        // kWeaponTable fits nothing and would keep the hunter from leaving.
        if (!Fits(id, career.ammoItems[0]) && !Fits(id, career.ammoItems[1]))
            return kNoAmmo;
    }
    return nullptr;
}

std::vector<int32_t> OutfitterShop::TabItems(int32_t tab) const
{
    std::vector<int32_t> ids;
    for (int32_t id = 0; id < items.count; ++id)
    {
        if (items.items[id].category != tab)
            continue;
        if (id == kAreaMapItem && career.area == kCustomMapArea)
            continue;
        ids.push_back(id);
    }
    return ids;
}

int32_t OutfitterShop::ScrollFloor(int32_t) const
{
    return 0;
}

int32_t OutfitterShop::ScrollCeiling(int32_t tab) const
{
    // The 4 matches OutfitterScreen::kRows, so the last page is full: ten items scroll to 6, three
    // stay at 0. The size is cast first because an unsigned 3 - 4 would wrap.
    return std::max(ScrollFloor(tab), static_cast<int32_t>(TabItems(tab).size()) - 4);
}
