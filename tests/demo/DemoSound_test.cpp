#include "DemoSceneFixture.h"

#include "props/SoundProps.h"
#include "props/qTerrainObject.h"

TEST_F(DemoSceneTest, SoundPropertiesStartTheirSounds)
{
    // The camera stands by the cabin's camp fire; the other camp lies far beyond reach.
    qTerrainObject* fire = scene.FindObject("CampFire", 0);
    qTerrainObject* farFire = scene.FindObject("CampFire", 1);
    ASSERT_TRUE(fire && farFire);
    auto* loop = static_cast<SoundLoopProp*>(fire->FindPropByCreator(SoundLoopProp::Create));
    auto* farLoop = static_cast<SoundLoopProp*>(farFire->FindPropByCreator(SoundLoopProp::Create));
    ASSERT_TRUE(loop && farLoop);
    const AreaInstance& at = *fire->instance;
    scene.SetView({"fire", {at.x + 20, at.y + 6, at.z}, 0, 0});
    // The terrain updates before the camera in the frame tree, so it sees the camera's
    // place from the frame before.
    scene.Step(0.05f);
    scene.Step(0.05f);
    EXPECT_GE(loop->playId, 0) << scene.SoundLogText();
    EXPECT_TRUE(loop->sound->IsPlaying(loop->playId));
    EXPECT_EQ(farLoop->playId, -1);

    // The wind chimes ring while the viewer moves beside them and stop when it stands.
    qTerrainObject* chimes = scene.FindObject("WindChimes");
    ASSERT_NE(chimes, nullptr);
    auto* proximity = static_cast<SoundProxProp*>(chimes->FindPropByCreator(SoundProxProp::Create));
    ASSERT_NE(proximity, nullptr);
    const AreaInstance& near = *chimes->instance;
    for (float step : {10.0f, 11.0f, 12.0f})
    {
        scene.SetView({"chimes", {near.x + step, near.y + 6, near.z}, 0, 0});
        scene.Step(0.05f);
    }
    EXPECT_GE(proximity->playId, 0);
    scene.Step(0.05f);
    EXPECT_EQ(proximity->playId, -1);

    // Birds sing once their pause (at most 15 seconds) has run out.
    qTerrainObject* birds = scene.FindObject("BirdSong");
    ASSERT_NE(birds, nullptr);
    auto* song = static_cast<SoundRandProp*>(birds->FindPropByCreator(SoundRandProp::Create));
    ASSERT_NE(song, nullptr);
    const AreaInstance& tree = *birds->instance;
    scene.SetView({"birds", {tree.x + 5, tree.y, tree.z}, 0, 0});
    bool sang = false;
    for (int second = 0; second < 16 && !sang; ++second)
    {
        scene.Step(1.0f);
        sang = song->playId >= 0;
    }
    EXPECT_TRUE(sang);
}
