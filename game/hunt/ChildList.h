#pragma once

#include "core/qList.h"
#include "qFrame/qFrame.h"

class qDevice;

//! A short-lived object a ChildList owns and drives (the flying arrows and bullets).
class ChildObject
{
public:
    virtual ~ChildObject() = default;
    //! Once per frame.
    virtual void Update() = 0;
    //! Draws it; false once it is finished, and the list then deletes it.
    virtual bool Draw(qDevice* device) = 0;
};

//! A scene frame owning short-lived objects, newest first: it updates them each frame, draws
//! them and deletes those that are finished, and deletes what is left when it goes.
class ChildList : public qFrame
{
public:
    ChildList() = default;
    //! Leaves its parent, then deletes every object still in the list.
    ~ChildList() override;

    //! Updates every object from the newest, then the frame.
    const Matrix4* Update(float seconds) override;
    //! Draws every object from the newest; one that answers false is deleted in the same
    //! walk, which goes on with the next. Always true.
    bool UpdateChildren(qDevice* device);
    //! The list owns the object from now on.
    void AddChild(ChildObject* object);
    void DeleteAll();

    const qList<ChildObject>& Objects() const { return objects; }

private:
    qList<ChildObject> objects;
};
