#pragma once

// A small terrain whose objects carry real keyword properties, with the steps of the
// terrain's frame that run their hooks: the update list, the near update, and the drawing
// of one object with its pre- and post-render hooks.

#include "patch/TerrainWorld.h"
#include "props/qTerrainObject.h"

#include <gtest/gtest.h>

#include <vector>

class PropWorld : public ::testing::Test
{
protected:
    // 64 × 64 samples 2 units apart: the map spans -64..64 in x and z.
    TerrainWorld world{64, 64};

    void SetUp() override;
    //! Every class-wide value the hosts set goes back to its start value.
    void TearDown() override;

    //! A library entry whose model is a square of half size 1 at height 2, with the lines.
    int16_t Entry(std::vector<const char*> lines, float half = 1.0f, float top = 2.0f);
    //! An object of the entry at the point; null when it is refused.
    qTerrainObject* Place(int16_t entry, float x = 0.0f, float y = 0.0f, float z = 0.0f, float scale = 1.0f);
    //! An object of a new entry with the lines.
    qTerrainObject* PlaceWith(std::vector<const char*> lines, float x = 0.0f, float z = 0.0f);

    //! The object's first property of class T, or null.
    template <class T> static T* Prop(const qTerrainObject* object)
    {
        return static_cast<T*>(object->FindPropByCreator(&T::Create));
    }

    //! The visual the object is drawn with (its library visual).
    static qVisual* VisualOf(const qTerrainObject* object);
    //! Draws the object as the terrain does: its visual in the object's transform, the
    //! pre-render hooks, the draw (remembered in drawnMesh and drawnWorld), then the
    //! post-render hooks in the transform again.
    void Draw(qTerrainObject* object, float frameTime);
    //! The update step of the terrain's frame: every object of the update list, whose
    //! hooks may remove their own object.
    void UpdateListed(float frameTime);

    //! How many nodes of the terrain's update list hold the object.
    int Listed(const qTerrainObject* object) const;
    //! Moves the camera and starts a new device frame.
    void CameraAt(float x, float y, float z, float farClip = 100.0f);

    const qMesh* drawnMesh = nullptr;
    Matrix4 drawnWorld;
};

//! Whether the registry lists the item.
template <class T> bool Lists(const qList<T>& registry, const T* item)
{
    for (const qListNode<T>* node = registry.head; node != nullptr; node = node->next)
        if (node->item == item)
            return true;
    return false;
}

//! The registry's items, head first.
template <class T> std::vector<const T*> Items(const qList<T>& registry)
{
    std::vector<const T*> items;
    for (const qListNode<T>* node = registry.head; node != nullptr; node = node->next)
        items.push_back(node->item);
    return items;
}
