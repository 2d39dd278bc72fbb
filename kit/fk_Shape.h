#pragma once

// What a model shows. Shapes are shared by reference: a model never owns its shape.
enum class fk_ShapeType { Block, Sphere, Light, Line, TexturePlane };

class fk_Shape {
  public:
    virtual ~fk_Shape() = default;
    fk_ShapeType getType() const { return type_; }

  protected:
    explicit fk_Shape(fk_ShapeType type) : type_(type) {}

  private:
    fk_ShapeType type_;
};
