#pragma once
// Forward declarations of the physics facility.

namespace cv {

struct PhysicsMaterial;
struct Collision;
class Collider;
struct SphereColliderDef;
class SphereCollider;
struct BoxColliderDef;
class BoxCollider;
struct RigidbodyDef;
class Rigidbody;
struct ClothSphereColliderPair;
struct ClothDef;
class Cloth;
struct PhysicsWorldDef;
class PhysicsWorld;

}  // namespace cv
