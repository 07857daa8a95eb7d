#pragma once

#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"
#include "core/qList.h"

//! A node of the scene graph: orientation, position and scale relative to its parent, the
//! world matrix that results, a name and the children, newest first. A frame does not own
//! its children: destroying it leaves them alive as roots. Whoever creates a frame deletes it.
class qFrame
{
public:
    static constexpr int kNameSize = 256;

    //! Rows are the frame's x (right), y (up) and z (forward) axes relative to the parent.
    Matrix3 orientation;
    Vector3 position;
    //! Per-axis scale, applied before the rotation.
    Vector3 scale{1.0f, 1.0f, 1.0f};
    //! Result of the last Update; its fourth row is the world position.
    Matrix4 world;
    char name[kNameSize] = {};
    //! Free text from a model file; owned and freed by the visual that loads it.
    char* userText = nullptr;
    //! Scaled local matrix of the last Update.
    Matrix4 local;
    qFrame* parent = nullptr;
    qList<qFrame> children;

    qFrame() = default;
    qFrame(const qFrame&) = delete;
    qFrame& operator=(const qFrame&) = delete;
    //! Detaches itself, then every child (the children become roots and are not deleted).
    virtual ~qFrame();

    //! Rebuilds the local and world matrices from orientation, position, scale and the
    //! parent's world matrix as last computed; returns the world matrix. The frame itself
    //! ignores the time step; derived classes use it.
    virtual const Matrix4* Update(float timeStep);
    //! Update on this frame, then UpdateTree on each child, newest first.
    virtual void UpdateTree(float timeStep);
    //! Moves this frame to the head of newParent's children; nothing when newParent is
    //! already the parent. Null detaches; a parent inside this frame's own subtree is refused.
    virtual void SetParent(qFrame* newParent);
    //! Unlinks the frame from its parent, if any.
    virtual void Detach();
    virtual qFrame* GetParent() const { return parent; }
    //! The child at index from the head (0 = newest); null past the end.
    virtual qFrame* GetChild(int index) const { return children.GetAt(index); }
    //! The first direct child whose name equals name without regard to case; null when none.
    virtual qFrame* FindChild(const char* childName) const;
    virtual int GetChildCount() const { return children.count; }
};
