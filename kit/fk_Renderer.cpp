#include "kit/fk_Renderer.h"

#ifdef _WIN32
#include <windows.h>  // the Windows GL headers need its APIENTRY and WINGDIAPI
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/fk_Block.h"
#include "kit/fk_Line.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Sphere.h"
#include "kit/fk_TexturePlane.h"

// OpenGL 1.3's texture combine, for a texture mixed over the lit colour; the Windows headers
// stop at 1.1.
#ifndef GL_COMBINE
#define GL_COMBINE 0x8570
#define GL_COMBINE_RGB 0x8571
#define GL_COMBINE_ALPHA 0x8572
#define GL_INTERPOLATE 0x8575
#define GL_PRIMARY_COLOR 0x8577
#define GL_SOURCE0_RGB 0x8580
#define GL_SOURCE1_RGB 0x8581
#define GL_SOURCE2_RGB 0x8582
#define GL_SOURCE0_ALPHA 0x8588
#define GL_OPERAND0_RGB 0x8590
#define GL_OPERAND1_RGB 0x8591
#define GL_OPERAND2_RGB 0x8592
#define GL_OPERAND0_ALPHA 0x8598
#endif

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
        if (f == 2 && block.getTopOpen()) continue;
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

// The plane's rectangle, counter-clockwise seen from above, its image's far corner at (s, t).
void drawPlaneQuad(const fk_TexturePlane& plane, float s, float t) {
    const double x = 0.5 * plane.getSize(0), z = 0.5 * plane.getSize(1);
    glBegin(GL_QUADS);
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
}

// The image unlit over what was drawn, each texel its own colour where its alpha is one half
// or more.
void drawImageOver(const fk_TexturePlane& plane, float s, float t) {
    glDisable(GL_LIGHTING);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    // Drawn in front of the surface it lies on, and leaving that surface's depth for the rest.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    drawPlaneQuad(plane, s, t);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_LIGHTING);
}

// The image mixed over the lit colour in the texture unit by the texel's alpha, in one fill.
void drawLitImage(const fk_TexturePlane& plane, float s, float t) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    drawPlaneQuad(plane, s, t);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// How a lit surface's image is drawn. A small one is looked at texel by texel each drawing: with
// every texel shown it needs no lit colour at all, and one textured face unlit is the cheapest
// fill (a quad a texel costs each small triangle's set-up and the blocks its edges cut, more than
// the texture's fetch); with some texels left out and none between, a quad a texel, flat, still
// beats the texture mixed over the lit colour, which is how the rest are drawn.
constexpr int kMostTexelsLookedAt = 32 * 32;
enum class LitImageDrawing { kMixedOverLit, kOpaqueFace, kTexelQuads };

LitImageDrawing litImageDrawing(const fk_TexturePlane& plane) {
    const int w = plane.getWidth(), h = plane.getHeight();
    if (w == 0 || h == 0 || w * h > kMostTexelsLookedAt) return LitImageDrawing::kMixedOverLit;
    const std::vector<uint8_t>& rgba = plane.getPixels();
    bool opaque = true;
    for (size_t k = 3; k < rgba.size(); k += 4) {
        if (rgba[k] != 0 && rgba[k] != 255) return LitImageDrawing::kMixedOverLit;
        opaque = opaque && rgba[k] == 255;
    }
    return opaque ? LitImageDrawing::kOpaqueFace : LitImageDrawing::kTexelQuads;
}

// The image as quads on one lattice, so that no edge of one ends inside another's: the
// surface's lit colour where a texel is left out, then each shown texel's own colour unlit.
void drawTexelQuads(const fk_TexturePlane& plane) {
    const int w = plane.getWidth(), h = plane.getHeight();
    const uint8_t* rgba = plane.getPixels().data();
    const double x0 = -0.5 * plane.getSize(0), z0 = -0.5 * plane.getSize(1);
    const double dx = plane.getSize(0) / w, dz = plane.getSize(1) / h;
    for (const bool shown : {false, true}) {
        if (shown) glDisable(GL_LIGHTING);
        glBegin(GL_QUADS);
        glNormal3d(0.0, 1.0, 0.0);
        for (int v = 0; v < h; ++v) {
            const double za = z0 + v * dz, zb = z0 + (v + 1) * dz;
            for (int u = 0; u < w; ++u) {
                const uint8_t* t = rgba + (size_t(v) * size_t(w) + size_t(u)) * 4;
                if ((t[3] != 0) != shown) continue;
                if (shown) glColor3ub(t[0], t[1], t[2]);
                const double xa = x0 + u * dx, xb = x0 + (u + 1) * dx;
                glVertex3d(xa, 0.0, za);  // counter-clockwise seen from above
                glVertex3d(xa, 0.0, zb);
                glVertex3d(xb, 0.0, zb);
                glVertex3d(xb, 0.0, za);
            }
        }
        glEnd();
    }
    glEnable(GL_LIGHTING);
}

// Whether the current context's texture unit combines: OpenGL 1.3, or the extension before it
// (Windows' own OpenGL 1.1 has neither).
bool contextCombines() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version != nullptr && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
        (major > 1 || (major == 1 && minor >= 3))) {
        return true;
    }
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr &&
           std::strstr(extensions, "GL_ARB_texture_env_combine") != nullptr;
}

// Each texel its own colour on the face, unlit; the face writes depth as any face does.
void drawOpaqueImage(const fk_TexturePlane& plane, float s, float t) {
    glDisable(GL_LIGHTING);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawPlaneQuad(plane, s, t);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_LIGHTING);
}

void drawTexturePlane(const fk_TexturePlane& plane, fk_TextureCache& textures, bool combines) {
    const LitImageDrawing drawing =
        plane.getLitSurface() ? litImageDrawing(plane) : LitImageDrawing::kMixedOverLit;
    if (drawing == LitImageDrawing::kTexelQuads) {
        drawTexelQuads(plane);
        return;
    }
    float s = 0.0f, t = 0.0f;
    glEnable(GL_TEXTURE_2D);
    const bool bound = textures.bind(plane, &s, &t);
    if (plane.getLitSurface()) {
        if (bound && drawing == LitImageDrawing::kOpaqueFace) {
            drawOpaqueImage(plane, s, t);
            glDisable(GL_TEXTURE_2D);
            return;
        }
        if (bound && combines) {
            drawLitImage(plane, s, t);
            glDisable(GL_TEXTURE_2D);
            return;
        }
        // Without combine, the surface and then the image over it: the same picture, two fills.
        // The image lies at the surface's very depth, which its offset alone may not beat.
        glDisable(GL_TEXTURE_2D);
        drawPlaneQuad(plane, s, t);
        if (!bound) return;
        glEnable(GL_TEXTURE_2D);
        glDepthFunc(GL_LEQUAL);
        drawImageOver(plane, s, t);
        glDepthFunc(GL_LESS);
        glDisable(GL_TEXTURE_2D);
        return;
    } else if (!bound) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    drawImageOver(plane, s, t);
    glDisable(GL_TEXTURE_2D);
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
            case fk_ShapeType::TexturePlane: {
                const auto& plane = static_cast<const fk_TexturePlane&>(*shape);
                if (plane.getLitSurface() && combines_ < 0) combines_ = contextCombines() ? 1 : 0;
                drawTexturePlane(plane, textures_, combines_ == 1);
                break;
            }
            case fk_ShapeType::Light:
                break;
        }
        glPopMatrix();
    }
    textures_.sweep();
}
