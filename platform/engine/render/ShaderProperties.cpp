#include "platform/engine/render/ShaderProperties.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/render/Texture.h"

namespace engine {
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

ShaderProperties& ShaderProperties::operator=(const ShaderProperties& other) {
    if (this == &other) return *this;
    AssignKeeping(floats_, other.floats_);
    AssignKeeping(colors_, other.colors_);
    AssignKeeping(vectors_, other.vectors_);
    AssignKeeping(matrices_, other.matrices_);
    AssignKeeping(textures_, other.textures_);
    AssignKeeping(floatArrays_, other.floatArrays_);
    AssignKeeping(vectorArrays_, other.vectorArrays_);
    AssignKeeping(matrixArrays_, other.matrixArrays_);
    return *this;
}

float ShaderProperties::GetFloat(const std::string& name) const { return Find(floats_, name, 0.0f); }
Color ShaderProperties::GetColor(const std::string& name) const { return Find(colors_, name, Color::clear()); }
Vector4 ShaderProperties::GetVector(const std::string& name) const { return Find(vectors_, name, Vector4::zero()); }
Matrix4x4 ShaderProperties::GetMatrix(const std::string& name) const { return Find(matrices_, name, Matrix4x4::zero()); }
std::shared_ptr<Texture> ShaderProperties::GetTexture(const std::string& name) const {
    return Find(textures_, name, std::shared_ptr<Texture>());
}

void ShaderProperties::SetFloatArray(const std::string& name, std::span<const float> values) { StoreArray(floatArrays_, name, values); }
void ShaderProperties::SetVectorArray(const std::string& name, std::span<const Vector4> values) { StoreArray(vectorArrays_, name, values); }
void ShaderProperties::SetMatrixArray(const std::string& name, std::span<const Matrix4x4> values) { StoreArray(matrixArrays_, name, values); }
const std::vector<float>& ShaderProperties::GetFloatArray(const std::string& name) const { return FindArray(floatArrays_, name); }
const std::vector<Vector4>& ShaderProperties::GetVectorArray(const std::string& name) const { return FindArray(vectorArrays_, name); }
const std::vector<Matrix4x4>& ShaderProperties::GetMatrixArray(const std::string& name) const { return FindArray(matrixArrays_, name); }

bool ShaderProperties::Has(const std::string& name) const {
    return floats_.count(name) || colors_.count(name) || vectors_.count(name) || matrices_.count(name) ||
           textures_.count(name) || floatArrays_.count(name) || vectorArrays_.count(name) || matrixArrays_.count(name);
}

bool ShaderProperties::empty() const {
    return floats_.empty() && colors_.empty() && vectors_.empty() && matrices_.empty() && textures_.empty() &&
           floatArrays_.empty() && vectorArrays_.empty() && matrixArrays_.empty();
}

void ShaderProperties::Clear() { *this = ShaderProperties(); }

}  // namespace engine
