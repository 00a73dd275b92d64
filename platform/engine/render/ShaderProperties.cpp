#include "platform/engine/render/ShaderProperties.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/engine/Debug.h"
#include "platform/engine/render/Texture.h"

namespace engine {

namespace {

// Blocks may be filled off the main thread (materials of loaded assets): each thread takes a run
// of stamps at a time from the shared counter, so a stamp costs no locked instruction.
std::uint64_t NextStamp() {
    constexpr std::uint64_t kRun = 1u << 16;
    static std::atomic<std::uint64_t> nextRun{1};
    thread_local std::uint64_t next = 0, end = 0;
    if (next == end) {
        next = nextRun.fetch_add(kRun, std::memory_order_relaxed);
        end = next + kRun;
    }
    return next++;
}

// Names ordered by length, then by their first and last eight bytes read as numbers, then by all
// of them: the short names shaders use are told apart without a call into the library. Any strict
// order serves, as nothing walks the names in order.
struct NameOrder {
    static std::uint64_t Word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    bool operator()(const std::string& a, const std::string& b) const noexcept {
        const std::size_t n = a.size();
        if (n != b.size()) return n < b.size();
        if (n < 8) {
            for (std::size_t i = 0; i < n; ++i) {
                if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
            }
            return false;
        }
        const std::uint64_t fa = Word(a.data()), fb = Word(b.data());
        if (fa != fb) return fa < fb;
        const std::uint64_t la = Word(a.data() + n - 8), lb = Word(b.data() + n - 8);
        if (la != lb) return la < lb;
        return n > 16 && std::memcmp(a.data(), b.data(), n) < 0;
    }
};

template <class T>
using NameMap = std::map<std::string, T, NameOrder>;

}  // namespace

struct ShaderProperties::Values {
    NameMap<float> floats;
    NameMap<Color> colors;
    NameMap<Vector4> vectors;
    NameMap<Matrix4x4> matrices;
    NameMap<std::shared_ptr<Texture>> textures;
    NameMap<std::vector<float>> floatArrays;
    NameMap<std::vector<Vector4>> vectorArrays;
    NameMap<std::vector<Matrix4x4>> matrixArrays;
    // A new stamp whenever a name is added, taken along by copies: sets with the same stamp hold
    // the same names in every map (0: none at all), so assigning one to the other compares none.
    std::uint64_t names = 0;

    bool empty() const {
        return floats.empty() && colors.empty() && vectors.empty() && matrices.empty() && textures.empty() &&
               floatArrays.empty() && vectorArrays.empty() && matrixArrays.empty();
    }
};

namespace {

// Calls f on each of the two sets' maps of one kind, kind by kind.
template <class Values, class F>
void EachMap(Values& to, const Values& from, F&& f) {
    f(to.floats, from.floats);
    f(to.colors, from.colors);
    f(to.vectors, from.vectors);
    f(to.matrices, from.matrices);
    f(to.textures, from.textures);
    f(to.floatArrays, from.floatArrays);
    f(to.vectorArrays, from.vectorArrays);
    f(to.matrixArrays, from.matrixArrays);
}

template <class Map, class V>
V Find(const Map& map, const std::string& name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

// The value of a name, added (and the names stamped anew) when the map lacks it.
template <class Map>
typename Map::mapped_type& Slot(std::uint64_t& names, Map& map, const std::string& name) {
    auto [it, added] = map.try_emplace(name);
    if (added) names = NextStamp();
    return it->second;
}

template <class T>
void StoreArray(std::uint64_t& names, NameMap<std::vector<T>>& map, const std::string& name,
                std::span<const T> values) {
    if (values.size() > ShaderProperties::kMaxArrayLength) {
        Debug::LogWarning("Shader property array " + name + " holds " + std::to_string(values.size()) +
                          " elements; only the first " + std::to_string(ShaderProperties::kMaxArrayLength) + " are kept");
        values = values.first(ShaderProperties::kMaxArrayLength);
    }
    Slot(names, map, name).assign(values.begin(), values.end());
}

template <class T>
const std::vector<T>& FindArray(const NameMap<std::vector<T>>& map, const std::string& name) {
    static const std::vector<T> empty;
    auto it = map.find(name);
    return it == map.end() ? empty : it->second;
}

// Same names in the same order: values are assigned in place (arrays keep their capacity);
// otherwise a plain copy.
template <class Map>
void AssignKeeping(Map& to, const Map& from) {
    const bool sameNames = to.size() == from.size() &&
                           std::equal(to.begin(), to.end(), from.begin(), [](const auto& a, const auto& b) { return a.first == b.first; });
    if (!sameNames) {
        to = from;
        return;
    }
    auto it = to.begin();
    for (const auto& [name, value] : from) (it++)->second = value;
}

// The same names, known from the stamps: values assigned in place.
template <class Map>
void AssignValues(Map& to, const Map& from) {
    auto it = to.begin();
    for (const auto& entry : from) (it++)->second = entry.second;
}

}  // namespace


ShaderProperties::ShaderProperties(const ShaderProperties& other)
    : values_(other.values_ ? std::make_shared<Values>(*other.values_) : nullptr), stamp_(other.stamp_) {}

ShaderProperties::ShaderProperties() noexcept = default;

// The values move with their stamp; what is left behind is empty, with the stamp of a block never
// written (no draw shares the values of such a block).
ShaderProperties::ShaderProperties(ShaderProperties&& other) noexcept
    : values_(std::move(other.values_)), stamp_(other.stamp_) {
    other.stamp_ = 0;
}

ShaderProperties& ShaderProperties::operator=(ShaderProperties&& other) noexcept {
    if (this == &other) return *this;
    values_ = std::move(other.values_);
    stamp_ = other.stamp_;
    other.values_.reset();
    other.stamp_ = 0;
    return *this;
}

ShaderProperties::~ShaderProperties() = default;

ShaderProperties::Values& ShaderProperties::Writable() {
    stamp_ = NextStamp();
    if (!values_) values_ = std::make_shared<Values>();
    else if (values_.use_count() > 1) values_ = std::make_shared<Values>(*values_);
    return *values_;
}

void ShaderProperties::ShareValuesOf(const ShaderProperties& other) {
    values_ = other.values_;
    stamp_ = other.stamp_;
}

void ShaderProperties::DropSharedValues() {
    if (values_ && values_.use_count() > 1) {
        values_.reset();
        stamp_ = NextStamp();
    }
}

ShaderProperties& ShaderProperties::operator=(const ShaderProperties& other) {
    if (this == &other) return *this;
    if (!other.values_) {
        // The holder is kept, emptied: the next assignment fills it without a new one.
        if (values_) {
            if (values_.use_count() > 1) values_.reset();
            else *values_ = Values();
        }
        stamp_ = other.stamp_;
        return *this;
    }
    if (values_ == other.values_) {
        stamp_ = other.stamp_;
        return *this;
    }
    Values& to = Writable();
    const Values& from = *other.values_;
    if (to.names == from.names) {
        EachMap(to, from, [](auto& t, const auto& f) { AssignValues(t, f); });
    } else {
        EachMap(to, from, [](auto& t, const auto& f) { AssignKeeping(t, f); });
        to.names = from.names;
    }
    stamp_ = other.stamp_;
    return *this;
}

void ShaderProperties::SetFloat(const std::string& name, float v) {
    Values& to = Writable();
    Slot(to.names, to.floats, name) = v;
}
void ShaderProperties::SetColor(const std::string& name, const Color& c) {
    Values& to = Writable();
    Slot(to.names, to.colors, name) = c;
}
void ShaderProperties::SetVector(const std::string& name, const Vector4& v) {
    Values& to = Writable();
    Slot(to.names, to.vectors, name) = v;
}
void ShaderProperties::SetMatrix(const std::string& name, const Matrix4x4& m) {
    Values& to = Writable();
    Slot(to.names, to.matrices, name) = m;
}
void ShaderProperties::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    Values& to = Writable();
    Slot(to.names, to.textures, name) = std::move(t);
}

const ShaderProperties::Values& ShaderProperties::Read() const {
    static const Values* none = new Values();  // never destroyed: readable until the process ends
    return values_ ? *values_ : *none;
}

float ShaderProperties::GetFloat(const std::string& name) const { return Find(Read().floats, name, 0.0f); }
Color ShaderProperties::GetColor(const std::string& name) const { return Find(Read().colors, name, Color::clear()); }
Vector4 ShaderProperties::GetVector(const std::string& name) const { return Find(Read().vectors, name, Vector4::zero()); }
Matrix4x4 ShaderProperties::GetMatrix(const std::string& name) const {
    return Find(Read().matrices, name, Matrix4x4::zero());
}
std::shared_ptr<Texture> ShaderProperties::GetTexture(const std::string& name) const {
    return Find(Read().textures, name, std::shared_ptr<Texture>());
}

void ShaderProperties::SetFloatArray(const std::string& name, std::span<const float> values) {
    Values& to = Writable();
    StoreArray(to.names, to.floatArrays, name, values);
}
void ShaderProperties::SetVectorArray(const std::string& name, std::span<const Vector4> values) {
    Values& to = Writable();
    StoreArray(to.names, to.vectorArrays, name, values);
}
void ShaderProperties::SetMatrixArray(const std::string& name, std::span<const Matrix4x4> values) {
    Values& to = Writable();
    StoreArray(to.names, to.matrixArrays, name, values);
}
const std::vector<float>& ShaderProperties::GetFloatArray(const std::string& name) const {
    return FindArray(Read().floatArrays, name);
}
const std::vector<Vector4>& ShaderProperties::GetVectorArray(const std::string& name) const {
    return FindArray(Read().vectorArrays, name);
}
const std::vector<Matrix4x4>& ShaderProperties::GetMatrixArray(const std::string& name) const {
    return FindArray(Read().matrixArrays, name);
}

bool ShaderProperties::Has(const std::string& name) const {
    const Values& v = Read();
    return v.floats.count(name) || v.colors.count(name) || v.vectors.count(name) || v.matrices.count(name) ||
           v.textures.count(name) || v.floatArrays.count(name) || v.vectorArrays.count(name) ||
           v.matrixArrays.count(name);
}

bool ShaderProperties::empty() const { return !values_ || values_->empty(); }

void ShaderProperties::Clear() {
    values_.reset();
    stamp_ = NextStamp();
}

}  // namespace engine
