#include "kit/fk_Renderer.h"

#ifdef _WIN32
#include <windows.h>  // the Windows GL headers need its APIENTRY and WINGDIAPI
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "kit/fk_Block.h"
#include "kit/fk_Line.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Sphere.h"
#include "kit/fk_TexturePlane.h"

namespace {

constexpr int kMaxLights = 8;

void setColor(GLenum face, GLenum what, const fk_Color& c) {
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(face, what, v);
}

void applyMaterial(const fk_Material& m) {
    setColor(GL_FRONT_AND_BACK, GL_AMBIENT, m.getAmbient());
    setColor(GL_FRONT_AND_BACK, GL_DIFFUSE, m.getDiffuse());
    setColor(GL_FRONT_AND_BACK, GL_SPECULAR, m.getSpecular());
    setColor(GL_FRONT_AND_BACK, GL_EMISSION, m.getEmission());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.getShininess());
}

// The model's placement as an OpenGL matrix: columns right, up, -direction, position.
void multiplyPlacement(const fk_MatrixAdmin& m) {
    const fk_Vector r = m.getRightVec(), u = m.getUpvec(), d = m.getVec(), p = m.getPosition();
    const double s = m.getScale();
    const GLdouble matrix[16] = {r.x * s,  r.y * s,  r.z * s,  0.0, u.x * s, u.y * s, u.z * s, 0.0,
                                 -d.x * s, -d.y * s, -d.z * s, 0.0, p.x,     p.y,     p.z,     1.0};
    glMultMatrixd(matrix);
}

void drawBlock(const fk_Block& block) {
    const double x = 0.5 * block.getSize(0), y = 0.5 * block.getSize(1), z = 0.5 * block.getSize(2);
    // Each face counter-clockwise seen from outside, so back-face culling keeps it.
    static const int kFaces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},      // +x
        {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},  // -x
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},      // +y
        {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},  // -y
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},      // +z
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},  // -z
    };
    static const GLdouble kNormals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                            {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3dv(kNormals[f]);
        for (const auto& c : kFaces[f]) glVertex3d(c[0] * x, c[1] * y, c[2] * z);
    }
    glEnd();
}

void drawLines(const fk_Line& line, const fk_Model& model) {
    const fk_Color c = model.getLineColor();
    glDisable(GL_LIGHTING);
    glColor4f(c.r, c.g, c.b, c.a);
    glLineWidth(GLfloat(model.getWidth()));
    glBegin(GL_LINES);
    for (const auto& s : line.getSegments()) {
        glVertex3d(s.a.x, s.a.y, s.a.z);
        glVertex3d(s.b.x, s.b.y, s.b.z);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}

void drawTexturePlane(const fk_TexturePlane& plane, fk_TextureCache& textures) {
    float s = 0.0f, t = 0.0f;
    glEnable(GL_TEXTURE_2D);
    if (!textures.bind(plane, &s, &t)) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glDisable(GL_LIGHTING);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    // Drawn in front of the surface it lies on, and leaving that surface's depth for the rest.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    const double x = 0.5 * plane.getSize(0), z = 0.5 * plane.getSize(1);
    glBegin(GL_QUADS);  // counter-clockwise seen from above
    glNormal3d(0.0, 1.0, 0.0);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3d(-x, 0.0, -z);
    glTexCoord2f(0.0f, t);
    glVertex3d(-x, 0.0, z);
    glTexCoord2f(s, t);
    glVertex3d(x, 0.0, z);
    glTexCoord2f(s, 0.0f);
    glVertex3d(x, 0.0, -z);
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

bool isOpaque(const fk_Model& model) {
    if (model.getShape() != nullptr && model.getShape()->getType() == fk_ShapeType::Line) {
        return model.getLineColor().a >= 1.0f;
    }
    return model.getMaterial().getAlpha() >= 1.0f;
}

void setBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void setCamera(const fk_Model* camera) {
    if (camera == nullptr) return;
    const fk_Vector e = camera->getPosition(), d = camera->getVec(), u = camera->getUpvec();
    gluLookAt(e.x, e.y, e.z, e.x + d.x, e.y + d.y, e.z + d.z, u.x, u.y, u.z);
}

void setLights(const std::vector<fk_Model*>& lights) {
    for (int i = 0; i < kMaxLights; ++i) glDisable(GLenum(GL_LIGHT0 + i));
    int index = 0;
    for (const fk_Model* light : lights) {
        if (index == kMaxLights) break;
        const GLenum id = GLenum(GL_LIGHT0 + index++);
        const fk_Vector d = light->getVec();
        // A parallel light: OpenGL wants the direction toward the light, w = 0.
        const GLfloat position[4] = {GLfloat(-d.x), GLfloat(-d.y), GLfloat(-d.z), 0.0f};
        const fk_Material& m = light->getMaterial();
        const fk_Color &a = m.getAmbient(), &df = m.getDiffuse(), &s = m.getSpecular();
        const GLfloat ambient[4] = {a.r, a.g, a.b, 1.0f};
        const GLfloat diffuse[4] = {df.r, df.g, df.b, 1.0f};
        const GLfloat specular[4] = {s.r, s.g, s.b, 1.0f};
        glLightfv(id, GL_POSITION, position);
        glLightfv(id, GL_AMBIENT, ambient);
        glLightfv(id, GL_DIFFUSE, diffuse);
        glLightfv(id, GL_SPECULAR, specular);
        glEnable(id);
    }
}

}  // namespace

fk_Renderer::~fk_Renderer() {
    if (quadric_ != nullptr) gluDeleteQuadric(static_cast<GLUquadric*>(quadric_));
}

void fk_Renderer::draw(const fk_Scene& scene, int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double fovyDegrees = fk_Scene::fieldOfViewY(width, height) * 180.0 / M_PI;
    gluPerspective(fovyDegrees, double(width) / double(height > 0 ? height : 1), scene.getNear(),
                   scene.getFar());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    const fk_Color bg = scene.getBGColor();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);  // models may be scaled
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const bool blend = scene.getBlendStatus();

    setCamera(scene.getCamera());
    setLights(scene.getLightList());

    if (quadric_ == nullptr) quadric_ = gluNewQuadric();
    GLUquadric* quadric = static_cast<GLUquadric*>(quadric_);

    for (const fk_Model* model : scene.getDisplayList()) {
        const fk_Shape* shape = model->getShape();
        if (shape == nullptr) continue;
        glPushMatrix();
        multiplyPlacement(*model);
        applyMaterial(model->getMaterial());
        // Blending an opaque model gives the same picture; skipping it saves a framebuffer
        // read per pixel in a software renderer.
        setBlending(blend && !isOpaque(*model));
        glShadeModel(model->getSmoothMode() ? GL_SMOOTH : GL_FLAT);
        switch (shape->getType()) {
            case fk_ShapeType::Block:
                drawBlock(static_cast<const fk_Block&>(*shape));
                break;
            case fk_ShapeType::Sphere: {
                const auto& sphere = static_cast<const fk_Sphere&>(*shape);
                const int n = sphere.getDivision();
                gluQuadricNormals(quadric, model->getSmoothMode() ? GLU_SMOOTH : GLU_FLAT);
                glRotated(-90.0, 1.0, 0.0, 0.0);  // GLU puts the poles on z; ours are on y
                gluSphere(quadric, sphere.getRadius(), 4 * n, 2 * n);
                break;
            }
            case fk_ShapeType::Line:
                drawLines(static_cast<const fk_Line&>(*shape), *model);
                break;
            case fk_ShapeType::TexturePlane:
                drawTexturePlane(static_cast<const fk_TexturePlane&>(*shape), textures_);
                break;
            case fk_ShapeType::Light:
                break;
        }
        glPopMatrix();
    }
    textures_.sweep();
}
