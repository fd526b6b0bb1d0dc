// The Pommlet scene: ellipsoids in plush, skin and felt, lit by one soft key light with sky and bounce light.
#include "PommletScene.h"

#include "Hash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Draws the figure by sending parallel rays down the z axis into a short list of ellipsoids and
// one rim tube. The constructor fills the list, and Render reads it without changing it: it keeps
// the nearest HIT of each ray, asks Albedo for the painted colour, then adds key light, ambient
// light and gloss. Occluded sends the shadow and ambient rays back through the same list. The
// jitter and grain are hashed from pixel, sample and position, so equal arguments give equal
// pictures.
struct V3 {
    double x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
V3 Mul(V3 a, V3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
double Dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Normalise(V3 a)
{
    const double len = std::sqrt(Dot(a, a));
    // A zero vector comes back unchanged instead of being divided by zero.
    return len > 0 ? a * (1.0 / len) : a;
}
V3 Mix(V3 a, V3 b, double t)
{
    return a * (1 - t) + b * t;
}
// Eases from 0 at e0 to 1 at e1 with no slope at either end; e0 and e1 must differ.
// SmoothStep(0.8, 3.4, 2.1) has t = 0.5 and gives 0.5.
double SmoothStep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// MAT_PLUSH is 0, the default nMaterial of a SCENE_SHAPE, and Albedo handles it in its default
// branch.
enum {
    MAT_PLUSH,
    MAT_SKIN,
    MAT_EAR,
    MAT_FOOT,
    MAT_POMPOM,
};

// Hashed, not drawn from a generator, so every run draws the same grain.
double Random(uint32_t a, uint32_t b, uint32_t c)
{
    // The nesting makes the order of the arguments matter. Dividing by 2^32 brings a 32-bit hash
    // into 0 up to, but not including, 1.
    return Hash(a * 0x9E3779B1U ^ Hash(b * 0x85EBCA77U ^ Hash(c + 0x27D4EB2FU))) / 4294967296.0;
}

double LatticeValue(int x, int y, int z)
{
    // Negative coordinates wrap to large unsigned values, which is well defined, so the lattice
    // carries on across zero.
    return Random(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z));
}

// Smooth value noise in 0..1 for the pile of the fabric.
double ValueNoise(V3 p)
{
    // Floor, not a plain cast, which would round towards zero: -0.3 must fall in cell -1 with
    // fraction 0.7, or the noise would break at zero.
    const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const double tx = SmoothStep(0, 1, p.x - fx), ty = SmoothStep(0, 1, p.y - fy), tz = SmoothStep(0, 1, p.z - fz);
    double v[2][2];
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k)
            v[j][k] = LatticeValue(ix, iy + j, iz + k) * (1 - tx) + LatticeValue(ix + 1, iy + j, iz + k) * tx;
    const double a = v[0][0] * (1 - ty) + v[1][0] * ty;
    const double b = v[0][1] * (1 - ty) + v[1][1] * ty;
    return a * (1 - tz) + b * tz;
}

// The hit functions leave nShape at -1, and Render fills it in. For a rim, q.x holds the position
// across the tube instead of a point on a sphere.
struct HIT {
    double t = 0;
    V3 p; // point in the scene
    V3 n; // unit normal facing the ray
    V3 q; // point on the shape's unit sphere, in its own turned frame
    int nShape = -1;
    bool bInside = false;
};

bool InOpening(const SCENE_SHAPE& s, V3 p)
{
    // The cut is an elliptical cylinder along z, but only in front of oCut. With oCut = 3, the
    // hood's front wall is open at its centre while its back wall stays.
    if (!s.bOpening || p.z <= s.oCut)
        return false;
    const double u = (p.x - s.ox) / s.orx, v = (p.y - s.oy) / s.ory;
    return u * u + v * v < 1;
}

// Nearest crossing beyond tMin of the ray o + t d with an ellipsoid, skipping any cut-away part.
bool HitEllipsoid(const SCENE_SHAPE& s, V3 o, V3 d, double tMin, HIT& hit)
{
    // Turns the ray into the ellipsoid's frame and divides by the radii, so the test becomes one
    // against a unit sphere. The direction is not normalised again, so t still measures along the
    // original ray and can be compared between shapes.
    const double c = std::cos(s.dAngle), sn = std::sin(s.dAngle);
    const V3 rel = o - V3{s.cx, s.cy, s.cz};
    const V3 lo{(c * rel.x + sn * rel.y) / s.rx, (-sn * rel.x + c * rel.y) / s.ry, rel.z / s.rz};
    const V3 ld{(c * d.x + sn * d.y) / s.rx, (-sn * d.x + c * d.y) / s.ry, d.z / s.rz};
    const double qa = Dot(ld, ld), qb = 2 * Dot(lo, ld), qc = Dot(lo, lo) - 1;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return false;
    const double root = std::sqrt(disc);
    // qa is positive, so the nearer crossing comes first and the loop may return the first one
    // that passes.
    const double ts[2] = {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)};
    for (int i = 0; i < 2; ++i) {
        const double t = ts[i];
        if (t <= tMin)
            continue;
        const V3 p = o + d * t;
        // A crossing in the opening doesn't count, so the ray goes on and may meet the far wall
        // from inside.
        if (InOpening(s, p))
            continue;
        const V3 q = lo + ld * t;
        // The normal of an ellipsoid is the sphere point divided by the radii once more, then
        // turned back into the scene. Using q itself would only be right for equal radii.
        const V3 ln{q.x / s.rx, q.y / s.ry, q.z / s.rz};
        V3 n = Normalise(V3{c * ln.x - sn * ln.y, sn * ln.x + c * ln.y, ln.z});
        // The second crossing is where the ray leaves the shape, so the outward normal is flipped
        // to face the ray.
        if (i == 1)
            n = n * -1.0;
        hit = HIT{t, p, n, q, -1, i == 1};
        return true;
    }
    return false;
}

// The rolled edge of the hood's opening: a tube that follows the hood's surface, seen from the front only.
bool HitRim(const SCENE_SHAPE& s, const SCENE_SHAPE& parent, V3 o, HIT& hit)
{
    // Takes no direction: the result holds only for rays going straight along -z, as Render's
    // camera rays do. Shadow rays must not come here.
    const double dx = o.x - s.cx, dy = o.y - s.cy;
    const double rho = std::sqrt((dx / s.rx) * (dx / s.rx) + (dy / s.ry) * (dy / s.ry));
    // At the exact centre there is no outward direction and 1 / rho would divide by zero.
    if (rho <= 0)
        return false;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // rho is 1 on the ellipse. At 13.6 units right of the centre with rx = 12.6, rho is 1.079 and
    // along is 1.0, inside a tube of radius 1.9.
    const double along = dist * (1 - 1 / rho); // signed distance from the opening's edge, outwards positive
    if (std::abs(along) >= s.rz)
        return false;
    // The hood's surface height above the nearest edge point carries the tube.
    const double ex = s.cx + dx / rho, ey = s.cy + dy / rho;
    const double u = (ex - parent.cx) / parent.rx, v = (ey - parent.cy) / parent.ry;
    // The max keeps the root real if the edge point lies outside the parent's outline. The tube's
    // centre sits 0.6 radii below the surface, so with rz = 1.9 its crest stands 0.76 above the
    // hood.
    const double zc = parent.cz + parent.rz * std::sqrt(std::max(0.0, 1 - u * u - v * v)) - 0.6 * s.rz;
    const double h = std::sqrt(s.rz * s.rz - along * along);
    const V3 radial = Normalise(V3{dx, dy, 0});
    hit.p = V3{o.x, o.y, zc + h};
    // The ray direction is (0, 0, -1), so the drop in z is the ray length, comparable with the t
    // of HitEllipsoid.
    hit.t = o.z - hit.p.z;
    hit.n = Normalise(V3{radial.x * along, radial.y * along, h});
    hit.q = V3{along / s.rz, 0, 0};
    hit.bInside = false;
    return true;
}

// Stops at the first blocker, since only yes or no is needed. Rims are skipped, and the hood's
// opening lets light through because HitEllipsoid leaves it out. The start distance of 0.02 helps
// keep a surface from shadowing itself.
bool Occluded(const std::vector<SCENE_SHAPE>& shapes, V3 o, V3 d, double tMax)
{
    HIT h;
    for (const SCENE_SHAPE& s : shapes)
        if (s.bOccludes && s.nKind == SCENE_SHAPE::ELLIPSOID && HitEllipsoid(s, o, d, 0.02, h) && h.t < tMax)
            return true;
    return false;
}

SCENE_SHAPE Ellipsoid(int nMaterial, double cx, double cy, double cz, double rx, double ry, double rz,
                      double dAngle = 0)
{
    // Fields not set here keep their defaults: an ellipsoid without an opening that casts shadows.
    SCENE_SHAPE s;
    s.nMaterial = nMaterial;
    s.cx = cx, s.cy = cy, s.cz = cz;
    s.rx = rx, s.ry = ry, s.rz = rz;
    s.dAngle = dAngle;
    return s;
}

// Colour of a decal-free surface and the decals painted on skin, ears and soles.
V3 Albedo(const SCENE_SHAPE& s, const HIT& hit, double dFeatures, double& gloss, double& recess)
{
    // Both outputs are reset on each call. gloss scales the highlight, and recess darkens the
    // ambient and front light. Later features paint over earlier ones.
    gloss = 0;
    recess = 1;
    const V3 p = hit.p;
    switch (s.nMaterial) {
    case MAT_SKIN: {
        V3 a{1.0, 0.78, 0.62};
        // Rosy cheeks.
        for (double cx : {20.6, 37.4}) {
            const double dd = std::hypot(p.x - cx, (p.y - 30.4) * 1.2);
            // Full strength, 0.7, within 0.8 units, fading to nothing at 3.4; the factor 1.2 on y
            // makes the patch wider than it is high.
            a = Mix(a, V3{0.98, 0.45, 0.45}, 0.7 * (1 - SmoothStep(0.8, 3.4, dd)));
        }
        // Eyes: dark, glossy, with a catch light up and to the left. Bigger features stay centred on the
        // eyes and the mouth, and the catch lights are left out where they would only grey the eyes.
        const double k = dFeatures;
        for (double ex : {23.7, 34.3}) {
            const double u = (p.x - ex) / (2.3 * k), v = (p.y - 26.5) / (2.9 * k);
            const double r2 = u * u + v * v;
            if (r2 < 1) {
                gloss = 1;
                a = Mix(V3{0.10, 0.055, 0.04}, V3{0.015, 0.012, 0.015}, SmoothStep(0.2, 1.0, r2));
                // Skips only the catch lights; the dark colour and the gloss are already set.
                if (k > 1.3)
                    continue;
                if (std::hypot(p.x - (ex - 0.7 * k), p.y - (26.5 - 1.0 * k)) < 0.8 * k)
                    a = V3{1.6, 1.6, 1.6};
                else if (std::hypot(p.x - (ex + 0.75 * k), p.y - (26.5 + 1.2 * k)) < 0.38 * k)
                    a = V3{0.6, 0.6, 0.65};
            }
        }
        // A small nose and a smile.
        {
            const double u = (p.x - 29) / (1.05 * k), v = (p.y - 29.6) / (0.7 * k);
            if (u * u + v * v < 1) {
                a = V3{0.80, 0.45, 0.42};
                gloss = 0.4;
            }
        }
        {
            const double dd = std::hypot(p.x - 29, p.y - (29.7 + 0.3 * (k - 1)));
            // A small picture's smile is a pixel thick at least.
            if (p.y > 30.6 + 0.4 * (k - 1) && std::abs(dd - 2.3 * k) < 0.42 * k * k)
                a = V3{0.62, 0.27, 0.27};
        }
        return a;
    }
    case MAT_EAR: {
        V3 a{0.93, 0.92, 0.90};
        const double u = hit.q.x / 0.52, v = (hit.q.y - 0.12) / 0.74;
        // q is in the ear's own turned frame, so the pink patch tilts with the ear. It shows on
        // the front only and fades into the plush colour at its edge.
        if (hit.q.z > 0 && u * u + v * v < 1) {
            a = Mix(V3{0.97, 0.68, 0.70}, a, SmoothStep(0.55, 1.0, u * u + v * v));
            recess = 0.8;
        }
        return a;
    }
    case MAT_FOOT: {
        V3 a{0.93, 0.92, 0.90};
        if (hit.q.z > 0.2) {
            const double u = hit.q.x / 0.58, v = (hit.q.y - 0.22) / 0.46;
            bool bPad = u * u + v * v < 1;
            for (double bx : {-0.45, 0.0, 0.45}) {
                // Three toe pads above the main pad. As y grows downwards, the middle one at -0.5
                // sits slightly lower than the outer two at about -0.61.
                const double tu = (hit.q.x - bx) / 0.2, tv = (hit.q.y + 0.5 + std::abs(bx) * 0.25) / 0.2;
                bPad = bPad || tu * tu + tv * tv < 1;
            }
            if (bPad) {
                a = V3{0.93, 0.62, 0.64};
                recess = 0.92;
            }
        }
        return a;
    }
    case MAT_POMPOM:
        return V3{0.99, 0.78, 0.80};
    default:
        // The darker, cooler colour is for plush hit from inside, such as the hood's back wall
        // behind its opening.
        return hit.bInside ? V3{0.80, 0.80, 0.82} : V3{0.93, 0.92, 0.90};
    }
}

} // namespace

CPommletScene::CPommletScene(int nContent, double dFeatures, bool bPile) : m_dFeatures(dFeatures), m_bPile(bPile)
{
    // The hood with its opening, the face inside it and the rolled edge around it.
    SCENE_SHAPE hood = Ellipsoid(MAT_PLUSH, 29, 23, 0, 19.8, 16.8, 15);
    hood.bOpening = true;
    // The rim below repeats this centre and these radii, so change both together or the rolled
    // edge leaves the opening.
    hood.ox = 29, hood.oy = 25.6, hood.orx = 12.6, hood.ory = 10.6, hood.oCut = 3;
    // Paired parts mirror about x = 29, with opposite angles where they are turned.
    m_shapes.push_back(Ellipsoid(MAT_EAR, 14.6, 10.2, -3, 5.6, 9.2, 4.6, -0.36));
    m_shapes.push_back(Ellipsoid(MAT_EAR, 43.4, 10.2, -3, 5.6, 9.2, 4.6, 0.36));
    m_shapes.push_back(hood);
    SCENE_SHAPE rim;
    rim.nKind = SCENE_SHAPE::RIM;
    rim.nMaterial = MAT_PLUSH;
    rim.cx = 29, rim.cy = 25.6, rim.rx = 12.6, rim.ry = 10.6, rim.rz = 1.9;
    rim.bOccludes = false;
    // Takes the last shape added, so the hood must be pushed directly before the rim. Here that is
    // index 2, after the two ears.
    rim.nParent = static_cast<int>(m_shapes.size()) - 1;
    m_shapes.push_back(rim);
    // One unit larger each way than the opening, so from the front the skin fills it with no gap
    // at the rim.
    m_shapes.push_back(Ellipsoid(MAT_SKIN, 29, 25.8, 1, 13.6, 11.6, 11));
    if (nContent == SCENE_HEAD)
        return;

    // Seated: body and tummy, arms resting on the lap, legs forward with the soles towards us.
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 29, 51, -2, 21, 15.8, 14));
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 29, 53, 2, 15, 11.5, 12));
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 11.4, 48.5, 3, 5.3, 9.8, 5.3, -0.35));
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 46.6, 48.5, 3, 5.3, 9.8, 5.3, 0.35));
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 16.2, 56.8, 8, 4.4, 4, 4.2));
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 41.8, 56.8, 8, 4.4, 4, 4.2));
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 20, 60, 6, 7.4, 6.6, 10));
    m_shapes.push_back(Ellipsoid(MAT_PLUSH, 38, 60, 6, 7.4, 6.6, 10));
    m_shapes.push_back(Ellipsoid(MAT_FOOT, 19, 63, 15, 6.1, 6.3, 3.5));
    m_shapes.push_back(Ellipsoid(MAT_FOOT, 39, 63, 15, 6.1, 6.3, 3.5));
    m_shapes.push_back(Ellipsoid(MAT_POMPOM, 29, 38.6, 12, 3, 3, 3));
}

std::vector<SCENE_PIXEL> CPommletScene::Render(double x0, double y0, double dScale, int nWidth, int nHeight,
                                               int nSamples) const
{
    // y points down, so this light comes from above, from the left and from the viewer's side.
    const V3 keyDir = Normalise(V3{-0.5, -0.8, 0.75});
    const V3 keyColour{1.00, 0.97, 0.92};
    const V3 skyColour{0.86, 0.90, 1.00};
    const V3 groundColour{0.92, 0.86, 0.80};
    std::vector<SCENE_PIXEL> pixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));

    for (int py = 0; py < nHeight; ++py) {
        for (int px = 0; px < nWidth; ++px) {
            V3 sum;
            int nCovered = 0;
            for (int sy = 0; sy < nSamples; ++sy) {
                for (int sx = 0; sx < nSamples; ++sx) {
                    // Distinct for every pixel as long as the picture is at most 1000 pixels wide;
                    // beyond that, pixels would share random numbers.
                    const uint32_t nPixel = static_cast<uint32_t>(py * 1000 + px);
                    const uint32_t nSample = static_cast<uint32_t>(sy * nSamples + sx);
                    // One ray per cell of the sample grid, placed at random within it: with
                    // nSamples = 4 and sx = 2, jx lies between 0.5 and 0.75.
                    const double jx = (sx + Random(nPixel, nSample, 1)) / nSamples;
                    const double jy = (sy + Random(nPixel, nSample, 2)) / nSamples;
                    // Dividing by dScale turns pixels into scene units. z = 100 is in front of
                    // every shape; the soles reach furthest, to 18.5.
                    const V3 origin{x0 + (px + jx) / dScale, y0 + (py + jy) / dScale, 100};
                    const V3 down{0, 0, -1};

                    HIT best;
                    best.t = 1e9;
                    for (size_t i = 0; i < m_shapes.size(); ++i) {
                        const SCENE_SHAPE& s = m_shapes[i];
                        HIT h;
                        const bool bHit = s.nKind == SCENE_SHAPE::RIM
                                              ? HitRim(s, m_shapes[static_cast<size_t>(s.nParent)], origin, h)
                                              : HitEllipsoid(s, origin, down, 0, h);
                        if (bHit && h.t < best.t) {
                            best = h;
                            // Must follow the copy, which brings in -1 from the hit function.
                            best.nShape = static_cast<int>(i);
                        }
                    }
                    if (best.nShape < 0)
                        continue;
                    ++nCovered;

                    const SCENE_SHAPE& shape = m_shapes[static_cast<size_t>(best.nShape)];
                    double gloss = 0, recess = 1;
                    V3 albedo = Albedo(shape, best, m_dFeatures, gloss, recess);
                    V3 n = best.n;
                    if (m_bPile && (shape.nMaterial == MAT_PLUSH || shape.nMaterial == MAT_EAR ||
                                    shape.nMaterial == MAT_FOOT || shape.nMaterial == MAT_POMPOM)) {
                        // The pile: a little grain in the colour and a little ruffle in the normal.
                        const double dFreq = shape.nMaterial == MAT_POMPOM ? 2.2 : 1.3;
                        // Centred on zero, so the grain shifts the colour by at most 4 percent
                        // either way.
                        const double g = ValueNoise(best.p * dFreq) - 0.5;
                        albedo = albedo * (1 + 0.08 * g);
                        const double dRuffle = shape.nMaterial == MAT_POMPOM ? 0.5 : 0.15;
                        // The offsets read the noise elsewhere, so x and y ruffle independently.
                        // best.n stays smooth for the ray starts and the ambient hemisphere.
                        n = Normalise(n + V3{ValueNoise(best.p * dFreq + V3{17, 0, 0}) - 0.5,
                                             ValueNoise(best.p * dFreq + V3{0, 31, 0}) - 0.5, 0} *
                                              dRuffle);
                    }

                    // A soft key light: jitter its direction a little per ray for soft shadow edges.
                    const double a1 = 2 * std::numbers::pi * Random(nPixel, nSample, 3);
                    // The square root spreads the points evenly over the disc; without it they
                    // would crowd at the centre.
                    const double r1 = 0.14 * std::sqrt(Random(nPixel, nSample, 4));
                    const V3 lightDir = Normalise(keyDir + V3{std::cos(a1) * r1, std::sin(a1) * r1, 0});
                    const V3 start = best.p + best.n * 0.04;
                    const double wrap = shape.nMaterial == MAT_SKIN ? 0.35 : 0.2;
                    // Wrapped light reaches a little past the edge of the lit side. At a dot
                    // product of -0.2, skin still gets 0.11 while plush gets 0.
                    double diffuse = std::max(0.0, (Dot(n, lightDir) + wrap) / (1 + wrap));
                    if (diffuse > 0 && Occluded(m_shapes, start, lightDir, 60))
                        diffuse *= 0.18;

                    // Ambient light darkens in the folds: two rays into the hemisphere above the surface.
                    double open = 0;
                    for (uint32_t k = 0; k < 2; ++k) {
                        // Each use of Random has its own third argument: 1 and 2 place the ray, 3
                        // and 4 the light, 5 to 8 these two rays. Sharing one would tie the
                        // effects together.
                        const double u1 = Random(nPixel, nSample, 5 + 2 * k), u2 = Random(nPixel, nSample, 6 + 2 * k);
                        const double phi = 2 * std::numbers::pi * u1, sr = std::sqrt(u2);
                        // Any axis not nearly parallel to the normal will do. Taking the normal's
                        // part out of a parallel one would leave almost nothing to normalise.
                        V3 t1 = std::abs(best.n.x) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0};
                        t1 = Normalise(t1 - best.n * Dot(t1, best.n));
                        const V3 t2{best.n.y * t1.z - best.n.z * t1.y, best.n.z * t1.x - best.n.x * t1.z,
                                    best.n.x * t1.y - best.n.y * t1.x};
                        // Taking the root of u2 favours directions near the normal, as diffuse
                        // light does, so the rays need no extra weights.
                        const V3 dir = Normalise(t1 * (std::cos(phi) * sr) + t2 * (std::sin(phi) * sr) +
                                                 best.n * std::sqrt(std::max(0.0, 1 - u2)));
                        if (!Occluded(m_shapes, start, dir, 9))
                            open += 0.5;
                    }
                    // Each sample gives 0.25, 0.625 or 1 for zero, one or two open rays, before
                    // recess. Blockers further than 9 units don't count.
                    const double ao = (0.25 + 0.75 * open) * recess;
                    const V3 ambient = Mix(groundColour, skyColour, 0.5 - 0.5 * n.y);
                    const double front = 0.12 * std::max(0.0, n.z);

                    V3 colour = Mul(albedo, keyColour * (0.56 * diffuse) + ambient * (0.31 * ao) +
                                                V3{front, front, front} * ao);
                    if (gloss > 0) {
                        const V3 half = Normalise(lightDir + V3{0, 0, 1});
                        const double shine = std::pow(std::max(0.0, Dot(best.n, half)), 40) * gloss;
                        colour = colour + V3{shine, shine, shine} * 0.9;
                    }
                    sum = sum + colour;
                }
            }
            SCENE_PIXEL& out = pixels[static_cast<size_t>(py) * static_cast<size_t>(nWidth) + static_cast<size_t>(px)];
            out.coverage = static_cast<double>(nCovered) / (nSamples * nSamples);
            if (nCovered > 0) {
                // Averages over the rays that hit, not all rays, so edge pixels keep the figure's
                // full colour. With 4 hits of 16, coverage is 0.25 and the colour is the mean of
                // those four.
                const V3 c = sum * (1.0 / nCovered);
                // Gentle film-like roll-off and display gamma: pale, soft highlights.
                const auto tone = [](double v) {
                    v = std::max(0.0, v);
                    // Maps 0 to 0 and 1 to 1, and lifts 0.22 to about 0.77. Brighter input goes
                    // above 1, hence the min below.
                    return std::pow(v / (v + 0.22) * 1.22, 1 / 1.9);
                };
                out.r = std::min(1.0, tone(c.x));
                out.g = std::min(1.0, tone(c.y));
                out.b = std::min(1.0, tone(c.z));
            }
        }
    }
    return pixels;
}
