#pragma once

#include "core/Matrix3.h"
#include "core/Matrix4.h"
#include "core/Vector3.h"

#include <cstdint>

//! Turns the behaviours an animal wants this frame (follow its path leg, seek a point, keep
//! out of water, avoid the nearest obstacle, wander) into one yaw turn. The owner feeds the
//! behaviours, then Combine sums their weighted angles and clears them for the next frame.
//! Angles are radians about the vertical; a positive angle swings the forward row toward the
//! first (x) orientation row, which is what Creature::Turn does with it. Geometry is
//! horizontal (x, z) unless said otherwise.
class Steering
{
public:
    //! Answers whether the point is blocked (water) and then the ground's normal there.
    using BlockingTest = bool (*)(const Vector3& point, Vector3* normal, void* argument);

    Steering() = default;
    virtual ~Steering() = default;

    //! The weights creatures and the rival hunter use.
    void SetCreatureWeights();
    //! The weights ambient animals use.
    void SetWanderWeights();

    //! The angle between the horizontal forward and the direction to the target: scratch angle.
    float AngleTo(const Vector3& position, const Matrix3& orientation, float targetX, float targetZ);
    //! Steers back toward the leg from start to end once the point one second ahead strays
    //! more than the path threshold from the leg's line.
    void FollowPath(const Vector3& position, const Matrix3& orientation, float speed, float startX, float startZ,
                    float endX, float endZ, float legLength);
    //! Steers toward the target led along its own facing by speed.
    void Seek(const Vector3& position, const Matrix3& orientation, const Vector3& target,
              const Matrix3& targetOrientation, float speed);
    //! Tests the point lookAhead along the forward row; on a block turns away from the
    //! slope's normal: -1 when the normal points to the x row's side, +1 otherwise; 0 clear.
    int Probe(const Vector3& position, const Matrix3& orientation, float lookAhead, BlockingTest test, void* argument);
    //! Offers one obstacle of the frame; true when it becomes the one to avoid (the nearest
    //! in front that the owner would touch).
    bool Avoid(const Vector3& position, const Matrix4& world, float ownRadius, float range2,
               const Vector3& obstaclePosition, float obstacleRadius);
    //! A random walk of the wander heading.
    void Wander();
    //! The weighted sum of this frame's behaviours; clears them.
    float Combine(const Vector3& position, const Matrix3& orientation);

    float probeAngle = 0;
    float probeWeight = 0;
    //! A behaviour term no operation sets.
    float spareAngle = 0, spareWeight = 0;
    float scratchAngle = 0;
    float pathThreshold = 0;
    float pathAngle = 0, pathWeight = 0;
    float seekAngle = 0, seekWeight = 0;
    Vector3 obstaclePoint;
    //! Squared horizontal distance of the accepted obstacle; -1 for none this frame.
    float obstacleDistance = -1.0f;
    float avoidBaseWeight = 0;
    float avoidWeight = 0;
    //! 1 when the obstacle lies on the x row's side.
    uint8_t obstacleSide = 1;
    //! A further behaviour term no operation sets.
    Vector3 headingVector;
    float headingWeight = 0, headingSign = 0;
    float wanderAngle = 0, wanderWeight = 0;
    float wanderRadius = 0;
    float wanderJitter = 0;
    float wanderHeading = 0;
};

//! acos of a dot product, taken as exactly -1 below -0.98 and 1 above 0.98.
float SteeringAcos(float dot);
