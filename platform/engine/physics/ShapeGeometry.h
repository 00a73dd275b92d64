#pragma once

namespace engine::geometry {

// Exact tests of rays, spheres, boxes, capsules and triangles in double precision. The collision
// library rounds boxes by a margin and casts rays iteratively; these give the answer the shapes give.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3() = default;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};
inline D3 operator+(const D3& a, const D3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3 operator-(const D3& a, const D3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3 operator-(const D3& a) { return {-a.x, -a.y, -a.z}; }
inline D3 operator*(const D3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double Dot(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 Cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const D3& a);
// `a` made unit; `fallback` when it has no length.
D3 Unit(const D3& a, const D3& fallback);

// A rigid placement: world = origin + axes * local (axes are the columns).
struct Pose {
    D3 origin;
    D3 axis[3] = {D3(1, 0, 0), D3(0, 1, 0), D3(0, 0, 1)};
    // From a rotation quaternion (x, y, z, w), normalised; the zero quaternion is no rotation.
    static Pose From(const D3& origin, double qx, double qy, double qz, double qw);
    D3 ToLocal(const D3& world) const;
    D3 DirToLocal(const D3& world) const;
    D3 ToWorld(const D3& local) const;
    D3 DirToWorld(const D3& local) const;
};

// A ray from `o` along the unit `d`, met within [0, maxT]. A ray that starts inside the shape does
// not meet it; one that starts on its surface pointing in meets it at 0. The normal is the surface's
// outward normal at the point met (for a triangle, the side facing the ray's origin).
bool RayBox(const D3& o, const D3& d, double maxT, const D3& half, double& t, D3& n);
bool RaySphere(const D3& o, const D3& d, double maxT, const D3& c, double r, double& t, D3& n);
bool RayCapsule(const D3& o, const D3& d, double maxT, const D3& a, const D3& b, double r, double& t, D3& n);
bool RayTriangle(const D3& o, const D3& d, double maxT, const D3& v0, const D3& v1, const D3& v2, double& t, D3& n);
// The segment from `o` along the unit `d` clipped to a box [lo, hi]: [t0, t1] within [t0, t1] given.
bool ClipToBox(const D3& o, const D3& d, const D3& lo, const D3& hi, double& t0, double& t1);

// Closest points.
D3 ClosestOnBox(const D3& p, const D3& half);
D3 ClosestOnSegment(const D3& p, const D3& a, const D3& b);
D3 ClosestOnTriangle(const D3& p, const D3& a, const D3& b, const D3& c);
// Squared distance between segments p0-p1 and q0-q1 and the closest points on each.
double SegmentSegment(const D3& p0, const D3& p1, const D3& q0, const D3& q1, D3& onP, D3& onQ);
// Squared distance between the segment p0-p1 and the box of half sizes `half` at the origin.
double SegmentBox(const D3& p0, const D3& p1, const D3& half, D3& onSegment, D3& onBox);
double SegmentTriangle(const D3& p0, const D3& p1, const D3& a, const D3& b, const D3& c, D3& onSegment, D3& onTriangle);

// Touching counts as overlapping. Boxes are given by pose and half sizes; the triangle in the
// box's own space.
bool BoxBox(const Pose& a, const D3& halfA, const Pose& b, const D3& halfB);
bool BoxTriangle(const D3& half, const D3& v0, const D3& v1, const D3& v2);

// True when a triangle has an area a normal can be taken from (not a sliver or a point).
bool HasArea(const D3& a, const D3& b, const D3& c);

}  // namespace engine::geometry
