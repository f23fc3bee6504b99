#include "Scripts/Helpers/BlobShadow.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace game
{

void BlobShadow::Update()
{
    engine::Transform& transform = GetTransform();
    engine::RaycastHit hit;
    engine::Vector3 origin = transform.Position() + engine::Vector3::Up() * RayStartHeight;
    if (!engine::Physics::Raycast(origin, -engine::Vector3::Up(), RayLength, groundLayer, hit))
    {
        return;
    }
    transform.SetPosition(hit.point + offset);
    // The quad's forward axis goes into the ground, so its face looks up along the normal.
    transform.SetRotation(engine::Quaternion::LookRotation(-hit.normal, transform.Up()));
}

} // namespace game
