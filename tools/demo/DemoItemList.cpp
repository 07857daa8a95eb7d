/*
 * Holds the demo's shop items in one constant table and derives two results from it: the text of
 * the item list, and the folders of the items marked as having their own. Both functions walk the
 * table from top to bottom, so their output follows its order. An item's id is nowhere stored or
 * written; it follows from the row's place alone. Inserting, removing or swapping rows therefore
 * changes the ids of other items, and new items belong at the end.
 */
#include "DemoItemList.h"

namespace
{
// One row of the table. Rows fill the fields by position, so a field added or moved here must be
// added or moved in the rows as well.
struct DemoItem
{
    // Must hold no comma, since the list text separates its fields with commas and quotes nothing.
    // The same goes for the folder.
    const char* name;
    int price;
    // Each row has a different folder. It need not resemble the name: the .22 Rifle uses
    // "Shotgun10" and the 7mm Rifle "Gun2506", so look a folder up by its row and do not derive it
    // from the name.
    const char* folder;
    int category; // 0 camping, 1 clothing, 2 optics, 3 hunting, 4 weapon, 5 ammunition
    // Set for the clothing and ammunition rows and for no others. It selects what
    // DemoItemListOwnFolders returns and does not appear in the list text.
    bool ownFolder;
    // May hold commas because it is written last: whatever follows the fourth comma of a line
    // belongs to it. It must hold no line break, which would start a new line and shift the ids
    // after it.
    const char* description;
};

// By item id: the line number is the id.
constexpr DemoItem kItems[] = {
    {"Binoculars 2X", 40, "Binoc2X", 2, false, "Light glasses for open country."},
    {"Binoculars 4X", 80, "Binoc4X", 2, false, "Stronger glasses, for long looks across a valley."},
    {"Area Map", 10, "Map1", 3, false, "The area's map, with marks for what you find."},
    {"12-ga Shotgun", 300, "Shotgun12", 4, false, "A pump shotgun for slugs or buckshot."},
    {"Radio", 60, "Radio", 3, false, "Calls the lodge."},
    {"Pup Tent", 90, "Tent1", 0, false, "Sleeps one, pitches fast."},
    {"Woodland Camo", 150, "Outfit1", 1, true, "Greens and browns for timber."},
    {"Winter Camo", 170, "Outfit2", 1, true, "Whites and greys, warm in snow."},
    {"Blaze Orange", 120, "Outfit3", 1, true, "Seen by hunters, not by deer."},
    {"Desert Camo", 160, "Outfit4", 1, true, "Tans for dry, open ground."},
    {"Dome Tent", 140, "Tent2", 0, false, "Sleeps two, stands in wind."},
    {"Cabin Tent", 200, "Tent3", 0, false, "Room to stand, heavy to carry."},
    {".243 Rifle", 450, "Gun243", 4, false, "A light, flat-shooting rifle."},
    {".270 Rifle", 500, "Gun270", 4, false, "For deer, sheep and pronghorn at range."},
    {"Canteen", 15, "Canteen", 0, false, "Holds ten drinks."},
    {"Range Finder 4X", 120, "RFinder4X", 2, false, "Tells the distance to what you see."},
    {"Range Finder 6X", 180, "RFinder6X", 2, false, "Tells the distance, farther out."},
    {".338 Rifle", 650, "Gun338", 4, false, "For elk, moose and bear."},
    {".30-06 Rifle", 550, "Gun3006", 4, false, "The all-round rifle."},
    {"Recurve Bow", 250, "Recurve", 4, false, "Quiet and simple, for close shots."},
    {"Compound Bow", 350, "Compound", 4, false, "Pulleys for an easier hold."},
    {"Cover Scent", 10, "CScent", 3, false, "Hides your smell, for a while."},
    {"Deer Call", 20, "DeerCall", 3, false, "A grunt that brings bucks closer."},
    {"Rattling Bag", 25, "RattBag", 3, false, "Sounds like two bucks fighting."},
    {"Whitetail Lure", 15, "WTLure", 3, false, "Draws whitetail by scent."},
    {"Mule Deer Lure", 15, "MDLure", 3, false, "Draws mule deer by scent."},
    {"Tree Stand", 110, "TStand", 3, false, "Up out of sight and scent."},
    {"GPS", 150, "GPS", 2, false, "Finds you, your marks and your truck."},
    {"12-ga Slugs", 20, "Ammo12Slug", 5, true, "Single heavy slugs."},
    {"12-ga Buckshot", 18, "Ammo12Buck", 5, true, "Nine pellets a shell."},
    {".243 100gr", 25, "Ammo243A", 5, true, "Twenty cartridges."},
    {".243 85gr", 25, "Ammo243B", 5, true, "Twenty cartridges, lighter bullets."},
    {".270 130gr", 28, "Ammo270A", 5, true, "Twenty cartridges."},
    {".270 150gr", 28, "Ammo270B", 5, true, "Twenty cartridges, heavier bullets."},
    {".30-06 150gr", 30, "Ammo3006A", 5, true, "Twenty cartridges."},
    {".30-06 180gr", 30, "Ammo3006B", 5, true, "Twenty cartridges, heavier bullets."},
    {".338 225gr", 35, "Ammo338A", 5, true, "Twenty cartridges."},
    {".338 250gr", 35, "Ammo338B", 5, true, "Twenty cartridges, heavier bullets."},
    {"Hunting Arrows", 30, "Arrows", 5, true, "A dozen field points."},
    {"Broadhead Arrows", 35, "Broadheads", 5, true, "A dozen broadheads."},
    {".50 Calloway", 400, "Calloway50", 4, false, "A muzzle-loader: one shot, then a long reload."},
    {".50 Round Balls", 20, "Ammo50A", 5, true, "Balls, patches and powder."},
    {".50 Conicals", 25, "Ammo50B", 5, true, "Conical bullets and powder."},
    {"Deer Decoy", 70, "Decoy", 3, false, "A standing doe, to calm the curious."},
    {"Feeder", 90, "Feeder", 3, false, "Corn that draws deer to one spot."},
    {"Turkey Decoy", 40, "DecoyTurkey", 3, false, "A hen, for gobblers."},
    {"Camera", 100, "Camera", 3, false, "Takes pictures, not game."},
    {"Hunting Blind", 130, "Blind", 0, false, "A tent to hide in."},
    {"12-ga Double", 420, "Shotgun12D", 4, false, "Two barrels, two quick shots."},
    {"12-ga Turkey Gun", 380, "Shotgun12T", 4, false, "A tight choke for turkey loads."},
    {"20-ga Shotgun", 280, "Shotgun20", 4, false, "A lighter shotgun."},
    {".22 Rifle", 150, "Shotgun10", 4, false, "For small game and varmints."},
    {".44 Rifle", 300, "Shotgun16", 4, false, "A lever gun for brush."},
    {"20-ga Slugs", 18, "Ammo20A", 5, true, "Single slugs."},
    {"20-ga Shot", 16, "Ammo20B", 5, true, "Small shot."},
    {".22 LR", 8, "Ammo22A", 5, true, "A box of fifty."},
    {".22 Magnum", 10, "Ammo22B", 5, true, "A box of fifty, faster."},
    {".44 240gr", 22, "Ammo44A", 5, true, "Twenty cartridges."},
    {".44 300gr", 24, "Ammo44B", 5, true, "Twenty cartridges, heavier bullets."},
    {"7mm Rifle", 600, "Gun2506", 4, false, "Flat and far."},
    {"7mm 140gr", 30, "Ammo7mmA", 5, true, "Twenty cartridges."},
    {"7mm 160gr", 30, "Ammo7mmB", 5, true, "Twenty cartridges, heavier bullets."},
    {".300 Rifle", 700, "Gun300", 4, false, "A magnum for the biggest game."},
    {".300 165gr", 32, "Ammo300A", 5, true, "Twenty cartridges."},
    {".300 180gr", 32, "Ammo300B", 5, true, "Twenty cartridges, heavier bullets."},
    {"Single-Cam Bow", 400, "SingleCam", 4, false, "One cam, smooth and quiet."},
    {".72 Brakewater", 450, "Brakewater72", 4, false, "A big-bore muzzle-loader."},
    {".72 Round Balls", 25, "Ammo72", 5, true, "Balls, patches and powder."},
    {"Pronghorn Decoy", 60, "DecoyPronghorn", 3, false, "A buck pronghorn, to start a fight."},
    {"All-Species Feeder", 110, "FeederAll", 3, false, "Draws every kind of game."},
    {"Elk Lure", 20, "LureElk", 3, false, "Draws elk by scent."},
    {"Bear Lure", 20, "LureBear", 3, false, "Draws bear by scent."},
    {"Pronghorn Call", 25, "CallPronghorn", 3, false, "A pronghorn's snort."},
    {"Moose Call", 30, "CallMoose", 3, false, "A cow moose's call."},
    {"Elk Call", 30, "CallElk", 3, false, "A bugle, for bulls in the rut."},
    {"Predator Call", 25, "CallPredator", 3, false, "A hurt rabbit, for coyote and cat."},
    {"Turkey Call", 20, "CallTurkey", 3, false, "A box call, yelps and clucks."},
};
// Stops the build when a row is lost or added by accident. It checks the count alone, so two
// swapped rows pass unnoticed. Raise the number together with any row added at the end.
static_assert(sizeof kItems / sizeof kItems[0] == 77);
} // namespace

// Writes one line per item, with no heading line, because an extra line would shift the ids. The
// first row becomes "Binoculars 2X,40,Binoc2X,2,Light glasses for open country." and every line,
// the last one included, ends in a carriage return and a line feed.
std::string DemoItemListText()
{
    std::string text;
    // The name is turned into a std::string first because two plain character pointers cannot be
    // joined with +; the rest of the chain then appends to that string.
    for (const DemoItem& item : kItems)
        text += std::string(item.name) + "," + std::to_string(item.price) + "," + item.folder + "," +
                std::to_string(item.category) + "," + item.description + "\r\n";
    return text;
}

// Gathers the folders of the marked rows in table order, 29 in all: the four outfits first, then
// the 25 kinds of ammunition. The strings are copies, so the caller may change them without
// touching the table.
std::vector<std::string> DemoItemListOwnFolders()
{
    std::vector<std::string> folders;
    // The folders come out without their ids, and a place in this result is not an item id:
    // "Ammo12Slug" is fifth here but stands much further down the table.
    for (const DemoItem& item : kItems)
        if (item.ownFolder)
            folders.push_back(item.folder);
    return folders;
}
