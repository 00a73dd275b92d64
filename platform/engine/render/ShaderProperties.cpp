#include "platform/engine/render/ShaderProperties.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/Debug.h"
#include "platform/engine/render/Texture.h"

namespace engine {

struct ShaderProperties::Values {
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Matrix4x4> matrices;
    std::map<std::string, std::shared_ptr<Texture>> textures;
    std::map<std::string, std::vector<float>> floatArrays;
    std::map<std::string, std::vector<Vector4>> vectorArrays;
    std::map<std::string, std::vector<Matrix4x4>> matrixArrays;

    bool empty() const {
        return floats.empty() && colors.empty() && vectors.empty() && matrices.empty() && textures.empty() &&
               floatArrays.empty() && vectorArrays.empty() && matrixArrays.empty();
    }
};

namespace {

template <class Map, class V>
V Find(const Map& map, const std::string& name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

template <class T>
void StoreArray(std::map<std::string, std::vector<T>>& map, const std::string& name, std::span<const T> values) {
    if (values.size() > ShaderProperties::kMaxArrayLength) {
        Debug::LogWarning("Shader property array " + name + " holds " + std::to_string(values.size()) +
                          " elements; only the first " + std::to_string(ShaderProperties::kMaxArrayLength) + " are kept");
        values = values.first(ShaderProperties::kMaxArrayLength);
    }
    auto& stored = map[name];
    stored.assign(values.begin(), values.end());
}

template <class T>
const std::vector<T>& FindArray(const std::map<std::string, std::vector<T>>& map, const std::string& name) {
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

}  // namespace

namespace {

// Blocks may be filled off the main thread (materials of loaded assets).
std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

ShaderProperties::ShaderProperties(const ShaderProperties& other)
    : values_(other.values_ ? std::make_shared<Values>(*other.values_) : nullptr), stamp_(other.stamp_) {}

ShaderProperties::ShaderProperties() noexcept = default;

// The values move with their stamp; what is left behind is empty, and stamped anew.
ShaderProperties::ShaderProperties(ShaderProperties&& other) noexcept
    : values_(std::move(other.values_)), stamp_(other.stamp_) {
    other.stamp_ = NextStamp();
}

ShaderProperties& ShaderProperties::operator=(ShaderProperties&& other) noexcept {
    if (this == &other) return *this;
    values_ = std::move(other.values_);
    stamp_ = other.stamp_;
    other.values_.reset();
    other.stamp_ = NextStamp();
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
    AssignKeeping(to.floats, from.floats);
    AssignKeeping(to.colors, from.colors);
    AssignKeeping(to.vectors, from.vectors);
    AssignKeeping(to.matrices, from.matrices);
    AssignKeeping(to.textures, from.textures);
    AssignKeeping(to.floatArrays, from.floatArrays);
    AssignKeeping(to.vectorArrays, from.vectorArrays);
    AssignKeeping(to.matrixArrays, from.matrixArrays);
    stamp_ = other.stamp_;
    return *this;
}

void ShaderProperties::SetFloat(const std::string& name, float v) { Writable().floats[name] = v; }
void ShaderProperties::SetColor(const std::string& name, const Color& c) { Writable().colors[name] = c; }
void ShaderProperties::SetVector(const std::string& name, const Vector4& v) { Writable().vectors[name] = v; }
void ShaderProperties::SetMatrix(const std::string& name, const Matrix4x4& m) { Writable().matrices[name] = m; }
void ShaderProperties::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    Writable().textures[name] = std::move(t);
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
    StoreArray(Writable().floatArrays, name, values);
}
void ShaderProperties::SetVectorArray(const std::string& name, std::span<const Vector4> values) {
    StoreArray(Writable().vectorArrays, name, values);
}
void ShaderProperties::SetMatrixArray(const std::string& name, std::span<const Matrix4x4> values) {
    StoreArray(Writable().matrixArrays, name, values);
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
