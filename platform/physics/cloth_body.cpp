/*
 * Defines the destructor where btSoftBody is complete, as unique_ptr requires.
 */
#include "platform/physics/cloth_body.h"

#include <BulletSoftBody/btSoftBody.h>

namespace cv {

ClothBody::ClothBody() = default;
ClothBody::~ClothBody() = default;

}  // namespace cv
