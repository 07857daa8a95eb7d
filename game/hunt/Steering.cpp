/*
 * Works out how far to turn an animal by adding up signed angles. FollowPath, Seek, Probe and
 * Wander leave their angles in members, while Avoid stores an obstacle whose angle is measured
 * later, in Combine. FollowPath and Seek take the size of their angle from AngleTo, through
 * scratchAngle, and choose the sign themselves. The wander heading, the obstacle side and the
 * weights from the two setters outlast Combine.
 */
#include "game/hunt/Steering.h"

#include "core/Random.h"
#include "game/platform/RotationHelpers.h"

#include <cmath>

namespace
{
//! The row with its y dropped, normalised; zero stays zero.
Vector3 Flat(float x, float z)
{
    const float length = std::sqrt(x * x + z * z);
    if (length == 0.0f)
        return {};
    return {x / length, 0.0f, z / length};
}

Vector3 HorizontalForward(const Matrix3& orientation)
{
    return Flat(orientation[6], orientation[8]);
}

Vector3 Normalised(const Vector3& v)
{
    const float length = Length(v);
    return length == 0.0f ? v : v * (1.0f / length);
}
}

float SteeringAcos(float dot)
{
    // Snapping keeps a dot that rounding pushed past 1 from giving NaN. It also makes a dead zone:
    // 0.98 is the cosine of about 0.2 radian, so smaller angles come out as 0.
    if (dot < -0.98f)
        dot = -1.0f;
    else if (dot > 0.98f)
        dot = 1.0f;
    return std::acos(dot);
}

void Steering::SetCreatureWeights()
{
    probeWeight = 1.0f;
    pathThreshold = 10.0f;
    pathWeight = 1.0f;
    seekWeight = 1.0f;
    avoidBaseWeight = 1.0f;
}

// Touches no other weight. Without SetCreatureWeights avoidBaseWeight stays 0, and an accepted
// obstacle then adds nothing to the turn.
void Steering::SetWanderWeights()
{
    wanderWeight = 1.0f;
    wanderJitter = 0.2f;
    wanderRadius = 0.8f;
}

float Steering::AngleTo(const Vector3& position, const Matrix3& orientation, float targetX, float targetZ)
{
    const Vector3 direction = Flat(targetX - position.x, targetZ - position.z);
    scratchAngle = SteeringAcos(Dot(direction, HorizontalForward(orientation)));
    return scratchAngle;
}

void Steering::FollowPath(const Vector3& position, const Matrix3& orientation, float speed, float startX, float startZ,
                          float endX, float endZ, float legLength)
{
    // The caller's leg length, never 0, is the divisor: a leg whose ends coincide then
    // measures no distance instead of dividing by its own zero length.
    const float length = legLength == 0.0f ? 1.0f : legLength;
    const float aheadX = position.x + orientation[6] * speed;
    const float aheadZ = position.z + orientation[8] * speed;
    const float legX = endX - startX, legZ = endZ - startZ;
    const float length2 = length * length;
    // When length is the leg's true length, length * |cross| is the distance from its line. For a
    // leg from (0, 0) to (0, 100) and a point ahead at (20, 50), cross is 2000 / 10000 = 0.2 and
    // the distance 20. along is then 0.5, which aims at (0, 50).
    const float cross = (legX * (startZ - aheadZ) - legZ * (startX - aheadX)) / length2;
    if (!(length * std::fabs(cross) > pathThreshold))
        return;
    const float along = ((aheadX - startX) * legX + (aheadZ - startZ) * legZ) / length2;
    AngleTo(position, orientation, startX + legX * along, startZ + legZ * along);
    pathAngle = cross > 0.0f ? -scratchAngle : scratchAngle;
}

void Steering::Seek(const Vector3& position, const Matrix3& orientation, const Vector3& target,
                    const Matrix3& targetOrientation, float speed)
{
    const float aimX = target.x + targetOrientation[6] * speed;
    const float aimZ = target.z + targetOrientation[8] * speed;
    AngleTo(position, orientation, aimX, aimZ);
    // The side test keeps the owner's negated height as its y, as the behaviour always had.
    const Vector3 toAim = Normalised(Vector3{aimX - position.x, -position.y, aimZ - position.z});
    const Vector3 right{orientation[0], orientation[1], orientation[2]};
    // Only the sign of the dot counts, so the height in toAim matters just when the x row has a y
    // of its own.
    seekAngle = Dot(toAim, right) < 0.0f ? -scratchAngle : scratchAngle;
}

int Steering::Probe(const Vector3& position, const Matrix3& orientation, float lookAhead, BlockingTest test,
                    void* argument)
{
    const Vector3 forward{orientation[6], orientation[7], orientation[8]};
    const Vector3 point = position + forward * lookAhead;
    Vector3 normal;
    if (!test || !test(point, &normal, argument))
        return 0;
    const Vector3 flat = Flat(normal.x, normal.z);
    const float angle = SteeringAcos(Dot(flat, HorizontalForward(orientation)));
    const Vector3 right{orientation[0], orientation[1], orientation[2]};
    if (Dot(flat, right) > 0.0f)
    {
        probeAngle = -angle;
        return -1;
    }
    probeAngle = angle;
    return 1;
}

bool Steering::Avoid(const Vector3& position, const Matrix4& world, float ownRadius, float range2,
                     const Vector3& obstaclePosition, float obstacleRadius)
{
    const float dx = obstaclePosition.x - position.x, dz = obstaclePosition.z - position.z;
    const float distance2 = dx * dx + dz * dz;
    // The first candidate of a frame is taken at any range; later ones must be nearer.
    if (obstacleDistance != -1.0f && (!(distance2 < obstacleDistance) || !(distance2 < range2)))
        return false;
    if (Dot(Flat(dx, dz), Flat(world[8], world[10])) < 0.0f)
        return false;
    Matrix4 inverse = world;
    InvertMatrix4(inverse);
    const Vector3 local = TransformPoint(obstaclePosition, inverse);
    // The inverse puts the obstacle in the owner's space, where x is the sideways offset: with
    // radii 2 and 3 an obstacle at 4.9 counts and one at 5 does not. Nothing is stored before this
    // test, so a refused obstacle leaves the accepted one in place.
    if (std::fabs(local.x) >= ownRadius + obstacleRadius)
        return false;
    // An offset of exactly 0 keeps the side from the obstacle accepted before.
    if (local.x > 0.0f)
        obstacleSide = 1;
    else if (local.x < 0.0f)
        obstacleSide = 0;
    obstaclePoint = obstaclePosition;
    avoidWeight = avoidBaseWeight;
    obstacleDistance = distance2;
    return true;
}

void Steering::Wander()
{
    // For Rand % 32000 from 0 to 31999 the step runs from -wanderJitter to just under
    // +wanderJitter; 16000 gives 0.
    wanderHeading += static_cast<float>(Rand() % 32000) * wanderJitter * 0.0000625f - wanderJitter;
    Matrix3 yaw;
    EulerMatrix3(yaw, 0.0f, wanderHeading, 0.0f);
    // The aim lies on a circle set 1.41421 ahead, which bounds the turn: a radius of 0.8 allows at
    // most asin(0.8 / 1.41421), about 0.6 radian.
    const Vector3 v =
        Normalised(Vector3{yaw[6], yaw[7], yaw[8]} * wanderRadius + Vector3{0.0f, 0.0f, 1.41421f});
    const float angle = SteeringAcos(v.z);
    wanderAngle = v.x < 0.0f ? -angle : angle;
}

float Steering::Combine(const Vector3& position, const Matrix3& orientation)
{
    const Vector3 forward = HorizontalForward(orientation);
    float avoid = 0.0f;
    if (avoidWeight > 0.0f)
    {
        // The obstacle's negated height as y, not the height difference, as it always was.
        const Vector3 away =
            Normalised(Vector3{position.x - obstaclePoint.x, -obstaclePoint.y, position.z - obstaclePoint.z});
        // At height 0 an obstacle dead ahead gives pi and one straight to the side pi / 2, so the
        // turn is strongest in front.
        avoid = SteeringAcos(Dot(away, forward));
        if (obstacleSide)
            avoid = -avoid;
    }
    float heading = 0.0f;
    if (headingWeight > 0.0f)
    {
        heading = SteeringAcos(Dot(forward, Normalised(headingVector)));
        if (headingSign > 0.0f)
            heading = -heading;
    }
    const float turn = pathWeight * pathAngle + probeWeight * probeAngle + wanderWeight * wanderAngle +
                       seekWeight * seekAngle + spareWeight * spareAngle + headingWeight * heading + avoidWeight * avoid;

    probeAngle = spareAngle = scratchAngle = pathAngle = seekAngle = wanderAngle = 0.0f;
    obstaclePoint = Vector3{};
    headingVector = Vector3{};
    // avoidWeight has to go with the point, or the next Combine would steer away from the cleared
    // point.
    headingSign = headingWeight = avoidWeight = 0.0f;
    obstacleDistance = -1.0f;
    return turn;
}
