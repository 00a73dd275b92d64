#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Vector4.h"
#include "platform/engine/math/Matrix4x4.h"

namespace engine {

class Texture;

// Named shader inputs as materials and property blocks hold them: floats, colours, vectors,
// matrices, textures and arrays of floats, vectors and matrices. An unset property reads as zero
// (clear for colours, none for textures, empty for arrays). A value type: copying it copies the
// arrays, so a recorded draw keeps what was set at the time of the draw. Copy-assigning over a
// block that holds the same names reuses its storage (no allocation): a kept draw record takes
// the next frame's block in place. The values live behind one pointer, set on the first write:
// an empty block is one word, cheap to move and to test, as most draw records' blocks are.
// Every change gives the block a new stamp, which a copy takes along: equal stamps mean equal
// values, so that the draw records of one frame that take the same block may share one set of
// values (a write to a shared set copies it first).
class ShaderProperties {
public:
    ShaderProperties() noexcept;
    ShaderProperties(const ShaderProperties& other);
    ShaderProperties(ShaderProperties&&) noexcept;
    ShaderProperties& operator=(const ShaderProperties& other);
    ShaderProperties& operator=(ShaderProperties&&) noexcept;
    ~ShaderProperties();

    // Arrays hold at most this many elements; longer ones are cut with one log line.
    static constexpr std::size_t kMaxArrayLength = 1023;

    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetColor(const std::string& name, const Color& c);
    Color GetColor(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& v);
    Vector4 GetVector(const std::string& name) const;
    void SetMatrix(const std::string& name, const Matrix4x4& m);
    Matrix4x4 GetMatrix(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    // Arrays are copied in whole (the first kMaxArrayLength elements).
    void SetFloatArray(const std::string& name, std::span<const float> values);
    const std::vector<float>& GetFloatArray(const std::string& name) const;
    void SetVectorArray(const std::string& name, std::span<const Vector4> values);
    const std::vector<Vector4>& GetVectorArray(const std::string& name) const;
    void SetMatrixArray(const std::string& name, std::span<const Matrix4x4> values);
    const std::vector<Matrix4x4>& GetMatrixArray(const std::string& name) const;

    // Any property of that name, of any kind.
    bool Has(const std::string& name) const;
    bool empty() const;
    void Clear();

    // The values' stamp (0: never written, or moved from); equal stamps, equal values.
    std::uint64_t stamp() const { return stamp_; }
    // Takes the other's values without a copy: both read them; a later write to either copies.
    void ShareValuesOf(const ShaderProperties& other);
    bool SharesValuesWith(const ShaderProperties& other) const { return values_ && values_ == other.values_; }
    // Lets go of the values when another holds them too, keeping what only this one holds.
    void DropSharedValues();

private:
    struct Values;
    Values& Writable();
    const Values& Read() const;  // an empty set when none was ever written

    std::shared_ptr<Values> values_;  // none until the first write
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
