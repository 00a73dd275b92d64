/*
 * Answers ray, closest-point and overlap questions about simple shapes with closed formulas in
 * doubles, keeping no state between calls. Boxes in the ray, segment and triangle tests sit at the
 * origin along the axes, so points first go through Pose's ToLocal and results come back through
 * ToWorld; BoxBox takes two poses instead. The larger tests are built from the smaller: a
 * capsule's ray uses ClosestOnSegment and RaySphere, and SegmentTriangle uses RayTriangle,
 * ClosestOnTriangle and SegmentSegment. The four shape ray tests write their outputs on a hit
 * alone, while ClipToBox narrows its range as it goes.
 */
#include "platform/engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geometry {
namespace {

double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double Sq(const D3& a) { return Dot(a, a); }

}  // namespace

double Length(const D3& a) { return std::sqrt(Dot(a, a)); }

D3 Unit(const D3& a, const D3& fallback) {
    const double l = Length(a);
    // Written as !(l > 0) so that a NaN length takes the fallback too, as a plain l <= 0 would
    // not.
    if (!(l > 0) || !std::isfinite(l)) return fallback;
    return a * (1.0 / l);
}

Pose Pose::From(const D3& origin, double qx, double qy, double qz, double qw) {
    Pose p;
    p.origin = origin;
    const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A quaternion that can't be normalised keeps the origin and the identity axes.
    if (!(n > 0) || !std::isfinite(n)) return p;
    qx /= n, qy /= n, qz /= n, qw /= n;
    // The columns of the rotation matrix. A quarter turn about z, (0, 0, 0.7071, 0.7071), gives
    // axis[0] = (0, 1, 0): local x points along world y.
    p.axis[0] = D3(1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qz * qw), 2 * (qx * qz - qy * qw));
    p.axis[1] = D3(2 * (qx * qy - qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qx * qw));
    p.axis[2] = D3(2 * (qx * qz + qy * qw), 2 * (qy * qz - qx * qw), 1 - 2 * (qx * qx + qy * qy));
    return p;
}

// Dot products with the axes apply the transpose, which undoes DirToWorld because the axes are
// unit and perpendicular.
D3 Pose::DirToLocal(const D3& w) const { return D3(Dot(w, axis[0]), Dot(w, axis[1]), Dot(w, axis[2])); }
D3 Pose::ToLocal(const D3& w) const { return DirToLocal(w - origin); }
D3 Pose::DirToWorld(const D3& l) const { return axis[0] * l.x + axis[1] * l.y + axis[2] * l.z; }
D3 Pose::ToWorld(const D3& l) const { return origin + DirToWorld(l); }

// Cuts the range by the pair of planes on each axis in turn. With o.x = -5, d.x = 1 and x from -1
// to 1, a given [0, 100] becomes [4, 6]. On false, t0 and t1 may already have been changed.
bool ClipToBox(const D3& o, const D3& d, const D3& lo, const D3& hi, double& t0, double& t1) {
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the planes can't be divided by d[i]: from a point on a plane that
        // would be 0 / 0. It is either between them throughout or misses.
        if (d[i] == 0) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        double a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// The ray is inside the box from the last plane pair entered to the first one left, and the last
// entered gives the normal. From (-3, 0, 0) along +x at a box of half size 1, enter is 2, exit is
// 4 and the normal is (-1, 0, 0).
bool RayBox(const D3& o, const D3& d, double maxT, const D3& half, double& t, D3& n) {
    double enter = -std::numeric_limits<double>::infinity();
    double exit = std::numeric_limits<double>::infinity();
    int axis = -1;
    double sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        double a = (-half[i] - o[i]) / d[i], b = (half[i] - o[i]) / d[i];
        // Moving up an axis the ray enters by the low face, whose outward normal is negative; the
        // swap below means it moves down and enters by the high one.
        double s = -1;
        if (a > b) {
            std::swap(a, b);
            s = 1;
        }
        // The strict comparison lets the lower axis keep the normal when a ray meets an edge or
        // corner exactly.
        if (a > enter) {
            enter = a;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, b);
    }
    if (axis < 0 || enter > exit || enter < 0 || enter > maxT) return false;  // inside, behind or beyond
    t = enter;
    n = D3(0, 0, 0);
    n[axis] = sign;
    return true;
}

// Solves t * t + 2 * b * t + cc = 0, which needs a unit d, and takes the nearer root. From 5 away,
// straight at a sphere of radius 2: b = -5, cc = 21, disc = 4, so t = 3.
bool RaySphere(const D3& o, const D3& d, double maxT, const D3& c, double r, double& t, D3& n) {
    const D3 m = o - c;
    const double b = Dot(m, d), cc = Sq(m) - r * r;
    if (cc < 0 || b > 0) return false;  // inside, or outside and moving away
    const double disc = b * b - cc;
    if (disc < 0) return false;
    const double when = std::max(0.0, -b - std::sqrt(disc));
    if (when > maxT) return false;
    t = when;
    n = Unit(o + d * when - c, -d);
    return true;
}

// Takes the nearest of three hits: the side and a sphere at each end. A start inside is refused
// first, since such a ray could still meet the far sphere from outside it.
bool RayCapsule(const D3& o, const D3& d, double maxT, const D3& a, const D3& b, double r, double& t, D3& n) {
    if (Sq(o - ClosestOnSegment(o, a, b)) < r * r) return false;  // starts inside
    bool found = false;
    double best = maxT;
    // best shrinks with each hit taken, so the order of the candidates doesn't matter; a hit at
    // exactly maxT counts.
    auto take = [&](double when, const D3& normal) {
        if (when >= 0 && when <= best) {
            best = when;
            n = normal;
            found = true;
        }
    };
    const D3 axis = b - a;
    const double len2 = Sq(axis);
    if (len2 > 0) {
        // The side: the ray against the infinite cylinder, kept between the end caps.
        const D3 m = o - a;
        const double md = Dot(m, axis), dd = Dot(d, axis);
        // u and v are the parts of d and m across the axis, which turns the cylinder into a circle
        // of radius r in the quadratic below. qa is 0 for a ray along the axis, which can then
        // only meet the end spheres.
        const D3 u = d - axis * (dd / len2), v = m - axis * (md / len2);
        const double qa = Sq(u), qb = 2 * Dot(u, v), qc = Sq(v) - r * r;
        const double disc = qb * qb - 4 * qa * qc;
        if (qa > 0 && disc >= 0) {
            const double when = (-qb - std::sqrt(disc)) / (2 * qa);
            const double along = (md + dd * when) / len2;
            if (along >= 0 && along <= 1) {
                const D3 p = o + d * when;
                take(when, Unit(p - (a + axis * along), -d));
            }
        }
    }
    double when;
    D3 normal;
    // The half of each sphere that lies within the cylinder needs no special case: a ray gets
    // there through the side first, at a smaller distance.
    if (RaySphere(o, d, best, a, r, when, normal)) take(when, normal);
    if (RaySphere(o, d, best, b, r, when, normal)) take(when, normal);
    if (found) t = best;
    return found;
}

// Möller-Trumbore: u and v are the weights of v1 and v2 at the point met, so the point is inside
// when neither is negative and their sum is at most 1. Both sides of the triangle are hit, as det
// may have either sign.
bool RayTriangle(const D3& o, const D3& d, double maxT, const D3& v0, const D3& v1, const D3& v2, double& t, D3& n) {
    const D3 e1 = v1 - v0, e2 = v2 - v0;
    const D3 p = Cross(d, e2);
    const double det = Dot(e1, p);
    // det is 0 when the ray runs parallel to the plane or the triangle has no area.
    if (det == 0 || !std::isfinite(det)) return false;
    const double inv = 1.0 / det;
    const D3 s = o - v0;
    const double u = Dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    const D3 q = Cross(s, e1);
    const double v = Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    const double when = Dot(e2, q) * inv;
    if (when < 0 || when > maxT) return false;
    D3 normal = Unit(Cross(e1, e2), -d);
    if (Dot(normal, d) > 0) normal = -normal;
    t = when;
    n = normal;
    return true;
}

// A point inside comes back unchanged, so its distance is 0. The half sizes must not be negative,
// as std::clamp needs its bounds in order.
D3 ClosestOnBox(const D3& p, const D3& half) {
    return D3(std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y), std::clamp(p.z, -half.z, half.z));
}

D3 ClosestOnSegment(const D3& p, const D3& a, const D3& b) {
    const D3 ab = b - a;
    const double l2 = Sq(ab);
    if (!(l2 > 0)) return a;
    return a + ab * Clamp01(Dot(p - a, ab) / l2);
}

// Finds which region p projects into: a corner, an edge or the face. The order matters, as each
// edge test relies on the corners before it having been ruled out.
D3 ClosestOnTriangle(const D3& p, const D3& a, const D3& b, const D3& c) {
    const D3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const D3 bp = p - b;
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const double vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab, so the quotient is the fraction along the edge. With ab
    // = (2, 0, 0) and p = a + (0.5, -1, 0), d1 = 1 and d3 = -3 give 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const D3 cp = p - c;
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denom = va + vb + vc;
    if (!(denom != 0)) return a;
    return a + ab * (vb / denom) + ac * (vc / denom);
}

// Solves for the closest points of the two infinite lines, then clamps to the segments. Either
// segment may be a single point, which the first branches handle to avoid dividing by a zero a or
// e.
double SegmentSegment(const D3& p0, const D3& p1, const D3& q0, const D3& q1, D3& onP, D3& onQ) {
    const D3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = Sq(d1), e = Sq(d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a <= 0 && e <= 0) {
        // both points
    } else if (a <= 0) {
        t = Clamp01(f / e);
    } else {
        const double c = Dot(d1, r);
        if (e <= 0) {
            s = Clamp01(-c / a);
        } else {
            const double b = Dot(d1, d2), denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and t follows from
            // it.
            s = denom > 0 ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            // Once t is clamped, the earlier s no longer fits it and is solved again for that end
            // of q.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
    return Sq(onP - onQ);
}

double SegmentBox(const D3& p0, const D3& p1, const D3& half, D3& onSegment, D3& onBox) {
    // The squared distance along the segment is convex and quadratic between the parameters where a
    // coordinate crosses a face's plane: minimise it on each piece.
    const D3 d = p1 - p0;
    double breaks[8];
    int count = 0;
    breaks[count++] = 0;
    breaks[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (double side : {-half[i], half[i]}) {
            const double s = (side - p0[i]) / d[i];
            // The ends are already in the list, so only crossings strictly between them are added:
            // two ends and up to two on each of three axes fill the array.
            if (s > 0 && s < 1) breaks[count++] = s;
        }
    }
    // At most eight: an insertion sort (std::sort on this array trips gcc's bounds warning at -O2).
    for (int i = 1; i < count; ++i) {
        const double v = breaks[i];
        int j = i;
        for (; j > 0 && breaks[j - 1] > v; --j) breaks[j] = breaks[j - 1];
        breaks[j] = v;
    }
    double bestS = 0, best = std::numeric_limits<double>::infinity();
    auto eval = [&](double s) {
        const D3 p = p0 + d * s;
        const double v = Sq(p - ClosestOnBox(p, half));
        if (v < best) {
            best = v;
            bestS = s;
        }
    };
    for (int k = 0; k + 1 < count; ++k) {
        const double s0 = breaks[k], s1 = breaks[k + 1];
        eval(s0);
        // No coordinate crosses a face's plane within a piece, so its midpoint tells which faces
        // the whole piece lies beyond.
        const double mid = (s0 + s1) * 0.5;
        const D3 pm = p0 + d * mid;
        double num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            double face;
            if (pm[i] > half[i]) face = half[i];
            else if (pm[i] < -half[i]) face = -half[i];
            else continue;
            num += (p0[i] - face) * d[i];
            den += d[i] * d[i];
        }
        // The derivative is zero at -num / den. From (0, 4, 0) to (4, 0, 0) past a box of half
        // size 1, the middle piece has num = -16 and den = 32, so s = 0.5 and the squared distance
        // is 2. When den is 0 the distance is constant over the piece, and its start was enough.
        if (den > 0) eval(std::clamp(-num / den, s0, s1));
    }
    // The loop evaluates the start of each piece, which leaves the last end.
    eval(1);
    onSegment = p0 + d * bestS;
    onBox = ClosestOnBox(onSegment, half);
    return best;
}

// If the two don't cross, the closest pair includes an end of the segment or an edge of the
// triangle, so those five candidates are enough.
double SegmentTriangle(const D3& p0, const D3& p1, const D3& a, const D3& b, const D3& c, D3& onSegment,
                       D3& onTriangle) {
    // Crossing the triangle: distance 0.
    {
        const D3 d = p1 - p0;
        const double len = Length(d);
        double t;
        D3 n;
        // RayTriangle needs a unit direction and answers in lengths, hence t / len to get back to
        // a fraction. It refuses a segment lying in the triangle's plane, which is left to the
        // candidates below.
        if (len > 0 && RayTriangle(p0, d * (1.0 / len), len, a, b, c, t, n)) {
            onSegment = onTriangle = p0 + d * (t / len);
            return 0;
        }
    }
    double best = std::numeric_limits<double>::infinity();
    auto take = [&](double v, const D3& s, const D3& tr) {
        if (v < best) {
            best = v;
            onSegment = s;
            onTriangle = tr;
        }
    };
    for (const D3* p : {&p0, &p1}) {
        const D3 q = ClosestOnTriangle(*p, a, b, c);
        take(Sq(*p - q), *p, q);
    }
    const D3* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        D3 s, e;
        const double dist = SegmentSegment(p0, p1, *v[i], *v[(i + 1) % 3], s, e);
        take(dist, s, e);
    }
    return best;
}

bool BoxBox(const Pose& pa, const D3& a, const Pose& pb, const D3& b) {
    // Separating axes: the faces of each and the cross products of their edges.
    double R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(pa.axis[i], pb.axis[j]);
            // The small addition covers nearly parallel edges, whose cross product is almost zero:
            // without it, rounding alone could make such an axis seem to separate the boxes.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-12;
        }
    }
    const D3 tw = pb.origin - pa.origin;
    const D3 t(Dot(tw, pa.axis[0]), Dot(tw, pa.axis[1]), Dot(tw, pa.axis[2]));
    for (int i = 0; i < 3; ++i) {
        const double ra = a[i], rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        // Strictly greater, so touching boxes overlap: two aligned boxes of half size 1 touch at
        // centres 2 apart and separate at 2.1.
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const double ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j], rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is edge i of pa crossed with edge j of pb; the box's own edge along i or j
            // adds nothing to its reach there.
            const double ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            const double rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool BoxTriangle(const D3& h, const D3& v0, const D3& v1, const D3& v2) {
    const D3 f[3] = {v1 - v0, v2 - v1, v0 - v2};
    const D3 axes[3] = {D3(1, 0, 0), D3(0, 1, 0), D3(0, 0, 1)};
    // The axis needn't be unit, since the corners' projections and the box's reach r scale
    // together.
    auto separates = [&](const D3& ax) {
        const double p0 = Dot(v0, ax), p1 = Dot(v1, ax), p2 = Dot(v2, ax);
        const double r = h.x * std::fabs(ax.x) + h.y * std::fabs(ax.y) + h.z * std::fabs(ax.z);
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    for (const D3& e : axes) {
        if (separates(e)) return false;
    }
    if (separates(Cross(f[0], f[1]))) return false;
    for (const D3& e : axes) {
        for (const D3& g : f) {
            const D3 ax = Cross(e, g);
            // An edge parallel to a box axis gives a cross product near zero, whose direction is
            // mere rounding, so it is skipped.
            if (Sq(ax) > 1e-24 && separates(ax)) return false;
        }
    }
    return true;
}

bool HasArea(const D3& a, const D3& b, const D3& c) {
    const D3 e1 = b - a, e2 = c - a, e3 = c - b;
    // The cross product's length is the longest edge times the height over it, so dividing by that
    // edge squared gives height over length, whatever the triangle's size.
    const double cross = Length(Cross(e1, e2));
    const double longest = std::max({Sq(e1), Sq(e2), Sq(e3)});
    // The area against the longest edge: a sliver whose height is a millionth of its length is a line.
    return std::isfinite(cross) && longest > 0 && cross > 1e-6 * longest;
}

}  // namespace engine::geometry
