/*
 * Applies opacity across a material's colours and fills the shared predefined materials, which
 * hold default greys until then.
 */
#include "kit/fk_Material.h"

void fk_Material::setAlpha(float alpha) {
    alpha_ = alpha;
    // alpha_ is kept as well because colours set later take it, so setters may run in either
    // order.
    ambient_.a = diffuse_.a = specular_.a = emission_.a = alpha;
}

namespace fk_Materials {
fk_Material Yellow, Red, DarkGreen, Blue, WhiteLight;
}

namespace {

fk_Material withDiffuse(float r, float g, float b) {
    fk_Material m;
    m.setDiffuse(r, g, b);
    return m;
}

}  // namespace

void fk_InitMaterial() {
    using namespace fk_Materials;
    Yellow = withDiffuse(0.8f, 0.6f, 0.0f);
    Red = withDiffuse(0.7f, 0.0f, 0.0f);
    DarkGreen = withDiffuse(0.0f, 0.5f, 0.0f);
    Blue = withDiffuse(0.0f, 0.0f, 0.7f);
    WhiteLight = withDiffuse(0.8f, 0.8f, 0.8f);
    WhiteLight.setSpecular(0.1f, 0.1f, 0.1f);
}
