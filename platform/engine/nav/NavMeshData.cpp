/*
 * Reads, checks and writes the binary form of a navigation mesh. FromBytes runs Parse, which pulls
 * the fields through a bounds-checked Reader and ends in Validate, so an object is made from a
 * file only after both its length and its contents pass. Validate looks at a mesh by itself and
 * reports the first rule it breaks, with the index limits the path finding depends on. Serialize
 * writes the same fields in the order Parse reads them, so the two must change together.
 */
#include "platform/engine/nav/NavMeshData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Debug.h"

namespace engine {

namespace {

// The first four bytes of a file; Parse compares them before it reads the version.
constexpr char kMagic[4] = {'C', 'N', 'A', 'V'};
// The path finding's area table has 64 entries; an area number indexes it.
constexpr std::uint8_t kAreaCount = 64;
// A detail triangle's fourth byte holds two bits per edge; the low bit of each marks an edge on
// the polygon's boundary.
constexpr std::uint8_t kAnyBoundaryEdge = 0x01 | 0x04 | 0x10;

// A cursor over bytes it does not own: the string passed in must outlive it. Each read reports
// false when the data runs out, and the callers stop at the first false. Array reads may have
// filled part of their output by then.
class Reader {
public:
    explicit Reader(const std::string& bytes) : p_(bytes.data()), left_(bytes.size()) {}

    bool Bytes(void* out, std::size_t n) {
        // Comparing with what is left, before the pointer moves, keeps the cursor inside the
        // buffer for any `n`.
        if (n > left_) return false;
        std::memcpy(out, p_, n);
        p_ += n;
        left_ -= n;
        return true;
    }
    bool U32(std::uint32_t& v) {
        unsigned char b[4];
        if (!Bytes(b, 4)) return false;
        // Little-endian, put together byte by byte so that the host's own order plays no part: 01
        // 02 00 00 reads as 513.
        v = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        return true;
    }
    bool F32(float& v) {
        std::uint32_t u;
        if (!U32(u)) return false;
        // Copies the bit pattern, so NaN and infinity come through here and are left for Validate
        // to refuse.
        std::memcpy(&v, &u, 4);
        return true;
    }
    // A count of elements of `size` bytes each that must fit in what is left, so that nothing is
    // allocated for elements the file does not hold.
    bool Count(std::uint32_t& n, std::size_t each, std::size_t multiple = 1) {
        if (!U32(n)) return false;
        // The product is taken in 64 bits, as a large count times the element size would wrap in
        // 32. For vertices, 10 triples of 2-byte numbers need 10 * 3 * 2 = 60 bytes. The count
        // itself has been consumed even when the answer is false.
        return static_cast<std::uint64_t>(n) * multiple * each <= left_;
    }
    bool U16s(std::vector<std::uint16_t>& out, std::size_t n) {
        // Allocates before it reads, so Count must have accepted the size first; the same holds
        // for the other array readers.
        out.resize(n);
        for (auto& v : out) {
            unsigned char b[2];
            if (!Bytes(b, 2)) return false;
            v = static_cast<std::uint16_t>(b[0] | b[1] << 8);
        }
        return true;
    }
    bool U32s(std::vector<std::uint32_t>& out, std::size_t n) {
        out.resize(n);
        for (auto& v : out) {
            if (!U32(v)) return false;
        }
        return true;
    }
    bool F32s(std::vector<float>& out, std::size_t n) {
        out.resize(n);
        for (auto& v : out) {
            if (!F32(v)) return false;
        }
        return true;
    }
    bool U8s(std::vector<std::uint8_t>& out, std::size_t n) {
        out.resize(n);
        // An empty vector may have a null data pointer, so nothing is copied for zero bytes.
        return n == 0 || Bytes(out.data(), n);
    }
    std::size_t left() const { return left_; }

private:
    const char* p_;
    std::size_t left_;
};

// The counterpart of Reader: appends values in little-endian order whatever the host's own.
class Writer {
public:
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void F32(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void U16(std::uint16_t v) {
        out_.push_back(static_cast<char>(v & 0xff));
        out_.push_back(static_cast<char>(v >> 8));
    }
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Moves the buffer out, so this is the last call on a writer.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Takes the mesh as given, without checking it; FromBytes has it validated before it gets here.
NavMeshData::NavMeshData(std::string name, Mesh mesh) : EngineObject(std::move(name)), mesh_(std::move(mesh)) {}

// Returns the first broken rule, or nothing for a mesh that keeps them all. Later checks lean on
// earlier ones: cell sizes are known to be positive before they divide, and array lengths are
// matched before polygons are indexed.
std::optional<std::string> NavMeshData::Validate(const Mesh& m) {
    for (int i = 0; i < 3; ++i) {
        if (!Finite(m.bmin[i]) || !Finite(m.bmax[i]) || !(m.bmin[i] <= m.bmax[i])) return "bounds are not finite and ordered";
    }
    for (float v : {m.cellSize, m.cellHeight}) {
        if (!Finite(v) || !(v > 0.0f)) return "cell size is not a positive number";
    }
    for (float v : {m.walkableHeight, m.walkableRadius, m.walkableClimb}) {
        if (!Finite(v) || v < 0.0f) return "agent size is not a finite, non-negative number";
    }
    // The path finding quantises positions inside the bounds to 16 bits per axis.
    for (int i = 0; i < 3; ++i) {
        const float cell = i == 1 ? m.cellHeight : m.cellSize;
        // At a cell size of 0.2 this allows about 13107 units along x or z.
        if (!((m.bmax[i] - m.bmin[i]) / cell <= 65535.0f)) return "bounds span more than 65535 cells";
    }
    const std::size_t nvp = m.vertsPerPoly;
    // Checked before it serves as the stride through the polygon array.
    if (nvp < 3 || nvp > kMaxVertsPerPoly) return "vertices per polygon outside 3 to 6";
    if (m.verts.size() % 3 != 0) return "vertex array is not of triples";
    const std::size_t nverts = m.vertCount();
    // kNoIndex marks an unused slot, so no vertex or polygon may have it as its number.
    if (nverts < 3 || nverts >= kNoIndex) return "vertex count outside 3 to 65534";
    const std::size_t npolys = m.polyCount();
    if (npolys == 0 || npolys >= kNoIndex) return "polygon count outside 1 to 65534";
    if (m.polys.size() != npolys * nvp * 2 || m.areas.size() != npolys) return "polygon arrays of unequal length";

    for (std::size_t i = 0; i < m.verts.size(); ++i) {
        const std::size_t axis = i % 3;
        const float cell = axis == 1 ? m.cellHeight : m.cellSize;
        // Vertices are cell counts from bmin, and one cell beyond the bounds is tolerated because
        // the grid need not divide them evenly. Over a span of 20 with cells of 0.2, vertex 100
        // (20.0) passes and 102 (20.4) does not.
        if (static_cast<float>(m.verts[i]) * cell > m.bmax[axis] - m.bmin[axis] + cell) return "a vertex lies outside the bounds";
    }
    for (std::size_t p = 0; p < npolys; ++p) {
        // A row holds nvp vertex numbers, then nvp neighbours. With nvp = 6, a quad has four
        // numbers, two kNoIndex fillers and six neighbour entries, 12 in all.
        const std::uint16_t* poly = &m.polys[p * nvp * 2];
        std::size_t n = 0;
        while (n < nvp && poly[n] != kNoIndex) {
            if (poly[n] >= nverts) return "polygon " + std::to_string(p) + " names a vertex out of range";
            ++n;
        }
        if (n < 3) return "polygon " + std::to_string(p) + " has fewer than 3 vertices";
        for (std::size_t j = n; j < nvp; ++j) {
            // Readers stop at the first filler, so a number after one would be silently ignored;
            // it is refused instead.
            if (poly[j] != kNoIndex) return "polygon " + std::to_string(p) + " has a gap in its vertices";
        }
        for (std::size_t j = 0; j < nvp; ++j) {
            // All nvp slots are checked, those past the polygon's last edge included; a filler
            // with the top bit set passes as having no neighbour.
            const std::uint16_t nei = poly[nvp + j];
            // The top bit marks a border or tile portal (no inner neighbour); otherwise it is a
            // polygon number of this mesh.
            if (!(nei & 0x8000) && nei >= npolys) return "polygon " + std::to_string(p) + " names a neighbour out of range";
        }
        if (m.areas[p] >= kAreaCount) return "polygon " + std::to_string(p) + " has an area number above 63";
    }

    // Height detail is optional, but all or nothing: either each polygon has its four-number
    // entry, or all three detail arrays are empty.
    if (!m.detailMeshes.empty()) {
        if (m.detailMeshes.size() != npolys * 4) return "detail meshes do not match the polygons";
        if (m.detailVerts.size() % 3 != 0 || m.detailTris.size() % 4 != 0) return "detail arrays are not whole";
        const std::size_t ndverts = m.detailVerts.size() / 3;
        const std::size_t ndtris = m.detailTris.size() / 4;
        // The path finding counts a mesh's detail vertices with 16 bits.
        if (ndverts > kMaxDetailVerts) {
            return "more than " + std::to_string(kMaxDetailVerts) + " detail vertices (" + std::to_string(ndverts) + ")";
        }
        // Detail heights may stray a little from the bounds. With cells of 0.2 the tolerance is 1
        // + 2 * 0.2 = 1.4 units.
        const float slack = 1.0f + 2.0f * std::max(m.cellSize, m.cellHeight);
        for (std::size_t i = 0; i < m.detailVerts.size(); ++i) {
            const float v = m.detailVerts[i];
            const std::size_t axis = i % 3;
            if (!Finite(v) || v < m.bmin[axis] - slack || v > m.bmax[axis] + slack) return "a detail vertex lies outside the bounds";
        }
        for (std::size_t p = 0; p < npolys; ++p) {
            // Start and count of the vertices, then of the triangles. They are widened to 64 bits
            // so that a sum such as vb + nv cannot wrap past the range tests, as 4294967295 + 1
            // would in 32.
            const std::uint64_t vb = m.detailMeshes[p * 4 + 0];
            const std::uint64_t nv = m.detailMeshes[p * 4 + 1];
            const std::uint64_t tb = m.detailMeshes[p * 4 + 2];
            const std::uint64_t nt = m.detailMeshes[p * 4 + 3];
            const std::uint16_t* poly = &m.polys[p * nvp * 2];
            std::uint64_t polyVerts = 0;
            while (polyVerts < nvp && poly[polyVerts] != kNoIndex) ++polyVerts;
            // The first vertices of a detail mesh repeat the polygon's own; the path finding keeps
            // at most 255 further ones and 255 triangles per polygon.
            if (nv < polyVerts || nv - polyVerts > 255 || vb + nv > ndverts) return "detail mesh " + std::to_string(p) + " names vertices out of range";
            if (nt == 0 || nt > 255 || tb + nt > ndtris) return "detail mesh " + std::to_string(p) + " names triangles out of range";
            bool boundary = false;
            for (std::uint64_t t = tb; t < tb + nt; ++t) {
                const std::uint8_t* tri = &m.detailTris[t * 4];
                // One marked edge anywhere in the polygon's triangles is enough, so the flag
                // gathers over the whole loop and is read after it.
                boundary = boundary || (tri[3] & kAnyBoundaryEdge) != 0;
                for (int k = 0; k < 3; ++k) {
                    // Triangle corners are numbered within this polygon's own detail vertices,
                    // from 0 to nv - 1, not across the whole array.
                    if (tri[k] >= nv) return "detail triangle " + std::to_string(t) + " names a vertex out of range";
                }
                // The path finding's nearest-edge search needs three corners; on a triangle that
                // repeats one it finds no edge at all.
                if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) {
                    return "detail triangle " + std::to_string(t) + " repeats a vertex";
                }
            }
            // The path finding clamps a point to a polygon along the boundary edges of its
            // triangles; a polygon whose triangles mark none leaves it without an edge to read.
            if (!boundary) return "detail mesh " + std::to_string(p) + " marks no boundary edge";
        }
    } else if (!m.detailVerts.empty() || !m.detailTris.empty()) {
        return "detail vertices without detail meshes";
    }
    return std::nullopt;
}

// Returns the reason for refusal, or nothing on success. From the version check onward `m` is
// overwritten, so after a failure it may be partly filled and must not be used.
std::optional<std::string> NavMeshData::Parse(const std::string& bytes, Mesh& m) {
    if (bytes.size() > kMaxFileBytes) return "file larger than 32 MiB";
    Reader r(bytes);
    char magic[4];
    if (!r.Bytes(magic, 4) || std::memcmp(magic, kMagic, 4) != 0) return "not a navigation mesh file";
    std::uint32_t version = 0;
    if (!r.U32(version)) return "cut short";
    if (version != kVersion) return "unknown version " + std::to_string(version);
    // Clears what the caller's mesh held, so no old array survives into the new one.
    m = Mesh{};
    for (auto& v : m.bmin) {
        if (!r.F32(v)) return "cut short";
    }
    for (auto& v : m.bmax) {
        if (!r.F32(v)) return "cut short";
    }
    if (!r.F32(m.cellSize) || !r.F32(m.cellHeight) || !r.F32(m.walkableHeight) || !r.F32(m.walkableRadius) ||
        !r.F32(m.walkableClimb) || !r.U32(m.vertsPerPoly)) {
        return "cut short";
    }
    // Validate tests this again, but the size of a polygon record and the array lengths below are
    // worked out from it first.
    if (m.vertsPerPoly < 3 || m.vertsPerPoly > kMaxVertsPerPoly) return "vertices per polygon outside 3 to 6";
    std::uint32_t n = 0;
    // The order inside each condition matters: Count has to pass before the array is resized.
    if (!r.Count(n, 2, 3) || !r.U16s(m.verts, std::size_t{n} * 3)) return "cut short in the vertices";
    // One count covers three arrays: per polygon, 2 * nvp numbers of 2 bytes, 2 bytes of flags and
    // 1 of area. With nvp = 6 that is 24 + 2 + 1 = 27 bytes.
    if (!r.Count(n, 2 * 2 * m.vertsPerPoly + 2 + 1)) return "cut short in the polygons";
    const std::size_t npolys = n;
    if (!r.U16s(m.polys, npolys * m.vertsPerPoly * 2) || !r.U16s(m.flags, npolys) || !r.U8s(m.areas, npolys)) {
        return "cut short in the polygons";
    }
    if (!r.Count(n, 4, 4) || !r.U32s(m.detailMeshes, std::size_t{n} * 4)) return "cut short in the detail meshes";
    if (!r.Count(n, 4, 3) || !r.F32s(m.detailVerts, std::size_t{n} * 3)) return "cut short in the detail vertices";
    if (!r.Count(n, 1, 4) || !r.U8s(m.detailTris, std::size_t{n} * 4)) return "cut short in the detail triangles";
    // The arrays must use up the file exactly; left-over bytes mean the counts and the data
    // disagree.
    if (r.left() != 0) return "bytes after the end";
    return Validate(m);
}

// Returns null for refused bytes, after one log line with the name and the reason, so callers have
// to test the result.
std::shared_ptr<NavMeshData> NavMeshData::FromBytes(const std::string& name, const std::string& bytes) {
    Mesh mesh;
    if (auto fault = Parse(bytes, mesh)) {
        Debug::LogError("navigation mesh " + name + " refused: " + *fault);
        return nullptr;
    }
    return std::make_shared<NavMeshData>(name, std::move(mesh));
}

// Writes without checking, so the mesh should already have passed Validate. Any change of field,
// width or order has to be made in Parse as well.
std::string NavMeshData::Serialize(const Mesh& m) {
    Writer w;
    for (char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
    w.U32(kVersion);
    for (float v : m.bmin) w.F32(v);
    for (float v : m.bmax) w.F32(v);
    w.F32(m.cellSize);
    w.F32(m.cellHeight);
    w.F32(m.walkableHeight);
    w.F32(m.walkableRadius);
    w.F32(m.walkableClimb);
    w.U32(m.vertsPerPoly);
    w.U32(static_cast<std::uint32_t>(m.verts.size() / 3));
    for (auto v : m.verts) w.U16(v);
    // The polygon count comes from the flags, so they need one entry per polygon: Parse sizes the
    // polygon, flag and area arrays from this one number.
    w.U32(static_cast<std::uint32_t>(m.flags.size()));
    for (auto v : m.polys) w.U16(v);
    for (auto v : m.flags) w.U16(v);
    for (auto v : m.areas) w.U8(v);
    // Counts are in whole records (four numbers per detail mesh, three per vertex, four bytes per
    // triangle), and Parse multiplies them back.
    w.U32(static_cast<std::uint32_t>(m.detailMeshes.size() / 4));
    for (auto v : m.detailMeshes) w.U32(v);
    w.U32(static_cast<std::uint32_t>(m.detailVerts.size() / 3));
    for (auto v : m.detailVerts) w.F32(v);
    w.U32(static_cast<std::uint32_t>(m.detailTris.size() / 4));
    for (auto v : m.detailTris) w.U8(v);
    return w.take();
}

}  // namespace engine
