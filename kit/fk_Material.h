#pragma once

// An RGBA colour of 32-bit floats in 0 to 1.
struct fk_Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// Surface colours for lighting. A model keeps its own copy of its material.
// The defaults are the kit's: ambient and line grey 0.3, specular 0.2, no emission,
// shininess 17, opaque.
class fk_Material {
  public:
    fk_Material() = default;

    void setAlpha(float alpha);
    void setAmbient(float r, float g, float b) { ambient_ = color(r, g, b); }
    void setDiffuse(float r, float g, float b) { diffuse_ = color(r, g, b); }
    void setSpecular(float r, float g, float b) { specular_ = color(r, g, b); }
    void setEmission(float r, float g, float b) { emission_ = color(r, g, b); }
    void setShininess(float s) { shininess_ = s; }

    float getAlpha() const { return alpha_; }
    const fk_Color& getAmbient() const { return ambient_; }
    const fk_Color& getDiffuse() const { return diffuse_; }
    const fk_Color& getSpecular() const { return specular_; }
    const fk_Color& getEmission() const { return emission_; }
    float getShininess() const { return shininess_; }

  private:
    fk_Color color(float r, float g, float b) const { return {r, g, b, alpha_}; }

    float alpha_ = 1.0f;
    fk_Color ambient_{0.3f, 0.3f, 0.3f, 1.0f};
    fk_Color diffuse_{0.3f, 0.3f, 0.3f, 1.0f};
    fk_Color specular_{0.2f, 0.2f, 0.2f, 1.0f};
    fk_Color emission_{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess_ = 17.0f;
};

// The kit's predefined materials; they hold their values once fk_InitMaterial() has run.
namespace fk_Materials {
extern fk_Material Yellow;      // the floor: diffuse 0.8, 0.6, 0
extern fk_Material Red;         // the walls: diffuse 0.7, 0, 0
extern fk_Material DarkGreen;   // the start ball: diffuse 0, 0.5, 0
extern fk_Material Blue;        // the goal ball: diffuse 0, 0, 0.7
extern fk_Material WhiteLight;  // the light: diffuse 0.8, 0.8, 0.8, specular 0.1
}  // namespace fk_Materials

void fk_InitMaterial();
