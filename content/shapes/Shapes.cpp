/*
 * Pairs each shape's name with the function that builds it in the engine's shared mesh library,
 * passing functions rather than finished meshes.
 */
#include "content/shapes/Shapes.h"

#include "platform/render/mesh_library.h"

namespace shapes {

void RegisterAll() {
    cv::render::MeshLibrary& library = cv::render::meshes();
    library.add(kCourtFloor, CourtFloor);
    library.add(kBall, Ball);
    library.add(kRim, Rim);
    library.add(kBackboard, Backboard);
    library.add(kPole, Pole);
    library.add(kPlayer, Player);
    library.add(kPark, Park);
}

}  // namespace shapes
