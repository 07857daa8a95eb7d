#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class ItemList;
struct CareerRecord;

//! The outfitter's rules over the career record's equipment and the item list: buying,
//! selling, the free scope, the refunds by the bought-this-visit flags and whether the hunter
//! may leave. No display: the screen asks and shows the answers.
class OutfitterShop
{
public:
    static constexpr int kPackSlots = 12;
    static constexpr int kAmmoSlots = 2;
    static constexpr int kTabs = 6;
    //! Categories, which are also the tabs.
    static constexpr int32_t kCamping = 0, kClothing = 1, kOptics = 2, kHunting = 3, kWeapons = 4, kAmmo = 5;
    //! The area map, left out of the custom map's list.
    static constexpr int32_t kAreaMapItem = 2;
    //! The record's area in the custom map.
    static constexpr int32_t kCustomMapArea = -1;

    OutfitterShop(CareerRecord& career, const ItemList& items) : career(career), items(items) {}

    //! A new visit: every bought-this-visit flag clear, nothing pending, paying on.
    void BeginVisit();

    enum class Outcome
    {
        Bought,
        //! A rifle that takes a scope waits for ChooseScope.
        ChooseScope,
        //! Refused: the message says why and nothing changed.
        Refused
    };
    struct Result
    {
        Outcome outcome = Outcome::Refused;
        //! The refusal's text; null otherwise.
        const char* message = nullptr;
    };
    //! Buys the item from the tab's list.
    Result Buy(int32_t id, int32_t tab);
    //! The chooser's answer for the pending rifle: 0 no scope, 1 the 4X, 2 the 6X scope. The
    //! rifle goes into the first empty pack slot and is paid; the scope is free. Refused
    //! without a message when no rifle waits.
    Result ChooseScope(int32_t choice);
    //! Sells pack slot n: its refund, and for a weapon its ammunition out of both slots with
    //! theirs. False for an empty slot or n outside the pack.
    bool Sell(int32_t slot);
    //! Auto-equip for the area: the worn outfit is refunded in full, equip fills the record,
    //! then every item of it is paid and counts as bought in this visit. A kit dearer than
    //! the cash is refused (its text returned) and the equipment and cash stay as they were.
    const char* AutoEquip(const std::function<void()>& equip);
    //! Null when the hunter may leave, else the reason.
    const char* LeaveRefusal() const;

    //! The items of a tab, in id order; the custom map's camping list has no area map.
    std::vector<int32_t> TabItems(int32_t tab) const;
    //! The first scroll position of a tab: 0 for all, the custom map's area map being left out
    //! of its list rather than scrolled past.
    int32_t ScrollFloor(int32_t tab) const;
    //! The largest scroll position of a tab (never below its floor).
    int32_t ScrollCeiling(int32_t tab) const;

    //! A sale's refund: the full price for an item bought in this visit, half otherwise; none
    //! while not paying.
    int32_t Refund(int32_t id, bool boughtThisVisit) const;
    bool IsWeapon(int32_t id) const;
    //! The two ammunition ids of a weapon; -1 for none.
    static void AmmoOf(int32_t weapon, int32_t out[2]);
    //! Whether the ammunition fits the weapon.
    static bool Fits(int32_t weapon, int32_t ammo);
    //! The other ammunition id of the same weapons, or -1.
    static int32_t PartnerOf(int32_t ammo);
    //! The label drawn on a weapon's pack slot; null for anything else.
    static const char* WeaponLabel(int32_t weapon);
    //! The record's scope entry of a rifle that takes a scope; -1 for any other item.
    static int32_t ScopeEntry(int32_t rifle);

    CareerRecord& career;
    const ItemList& items;
    uint8_t paying = 1;
    uint8_t packBought[kPackSlots] = {};
    uint8_t outfitBought = 0;
    uint8_t ammoBought[kAmmoSlots] = {};
    //! The rifle waiting for the scope chooser, or -1.
    int32_t pendingScopeRifle = -1;

private:
    bool Owns(int32_t id) const;
    int32_t FirstEmptyPackSlot() const;
    bool PackHoldsWeaponFor(int32_t ammo) const;
    //! The price of the id, paid while paying.
    void Pay(int32_t id);
    //! The id into ammunition slot n, refunding what it held.
    void PutAmmo(int32_t n, int32_t id);
    Result BuyAmmo(int32_t id);
};
