// CPommletScene: the Pommlet as a small scene of shaded ellipsoids, rendered to soft pixels for our pictures.
#pragma once

#include <vector>

// One rendered pixel: colour in 0..1 (not premultiplied) and the share of the pixel the figure covers.
struct SCENE_PIXEL {
    double r = 0;
    double g = 0;
    double b = 0;
    double coverage = 0;
};

// Scene units are pixels of the 58 x 71 piece: x to the right, y downwards, z towards the viewer.
struct SCENE_SHAPE {
    enum { ELLIPSOID, RIM };
    int nKind = ELLIPSOID;
    int nMaterial = 0;
    double cx = 0, cy = 0, cz = 0; // centre
    double rx = 1, ry = 1, rz = 1; // radii; a rim uses rx, ry for its ellipse and rz for its tube
    double dAngle = 0;             // turn about the view axis, radians
    // A hood's opening: the part in front of zCut inside this ellipse (view axis) is cut away.
    bool bOpening = false;
    double ox = 0, oy = 0, orx = 0, ory = 0, oCut = 0;
    bool bOccludes = true; // casts shadows and darkens its neighbours
    int nParent = -1;      // a rim follows the surface of this shape
};

class CPommletScene {
public:
    // Which parts to show: the whole seated figure, or only the head (face, hood and ears) for the icon.
    enum { SCENE_FIGURE = 0, SCENE_HEAD = 1 };

    // dFeatures > 1 draws the eyes, nose and smile bigger and bolder, for pictures too small to show them at
    // their true size; bPile false leaves out the fabric's grain, which only speckles a small picture.
    explicit CPommletScene(int nContent, double dFeatures = 1, bool bPile = true);

    // Renders the window starting at (x0, y0) in scene units, dScale pixels per unit, with
    // nSamples x nSamples rays per pixel.
    std::vector<SCENE_PIXEL> Render(double x0, double y0, double dScale, int nWidth, int nHeight, int nSamples) const;

private:
    std::vector<SCENE_SHAPE> m_shapes;
    double m_dFeatures = 1;
    bool m_bPile = true;
};
