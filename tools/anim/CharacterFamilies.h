#pragma once

// The character families the tests and the demo data use, on the standard biped skeleton's
// bone names ("Bip01 …"). Units are model units (the game scales characters by 0.1); y is
// up and the characters face +z. Each box's part id is its bone's index.

#include "tools/anim/CharacterWriter.h"

//! A person: pelvis, spine, neck and head, arms from the clavicles to the fingers, legs from
//! the thighs to the toes; 25 bones, 18 units tall. The legs stand apart with a gap of 0.7
//! between them. Its own clip is "Walk", 1 second: the legs swing.
Character BipedCharacter();

//! A second person with the biped's bone names but other proportions (longer legs) and a
//! bind pose whose arms hang down. Its own clip is "Casual", 2 seconds.
Character RivalCharacter();

//! The hunter's body: a person 61 units tall whose parts wear the material "body" (picture
//! "body") and a bag on its back the material "gunbag" (picture "gunbag"); a lady's legs are
//! a little shorter. 26 bones. Its own clip is "Idle", 2 seconds: the head turns.
Character HunterBodyCharacter(bool female);

//! Kneeling down (or with down false, standing up) over the seconds: the thighs lift and
//! the calves fold.
CharacterClip KneelClip(float seconds, bool down);

//! A four-legged body along +z: pelvis, spine, neck, head and tail; the hind legs are
//! thighs, calves and feet, the front legs upper arms, forearms and hands. 22 bones. Its
//! own clip is "Walk", 1.2 seconds.
Character FourLeggedCharacter();

//! First-person hands with a gun pointing along +z from the viewer at the origin; the
//! hands' material is "hand01" with a picture with alpha. 8 bones. Its own clip is "Idle",
//! 2 seconds.
Character HandsWithGunCharacter();

//! A clip of the hands' skeleton named name that lasts seconds: the right forearm dips
//! and comes back.
CharacterClip HandsClip(const std::string& name, float seconds);

//! The character with a bone under the root, without a box, for each bone the creatures'
//! hit zones are looked up by that it lacks, so that every name is found.
Character WithHitZoneBones(Character character);

//! A file of the skeleton's bones and the one clip, without meshes.
Character AnimationOnly(const Character& skeleton, const CharacterClip& clip);

//! The "Casual" clip of the rival's skeleton, 2 seconds: the head turns, the arms lift.
CharacterClip CasualClip();

//! A rotation about a unit axis by degrees, as glTF stores it (x, y, z, w).
std::array<float, 4> AxisRotation(float x, float y, float z, float degrees);
