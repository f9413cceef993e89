/*
 * Keeps typed arrays as text in the preferences and reads them back. Numeric kinds become a block
 * of one tag byte and four-byte components, stored as Base64; SetValue and GetValue build and read
 * it with the help of Layout. Bools are packed as bits behind a count, and strings follow a Base64
 * list of their lengths as plain text. The tag lets a reader refuse an array of another type. The
 * named functions further down choose the element type and the answer for a missing key.
 */
#include <bit>
#include <cstring>

#include "core/Log.h"
#include "core/io/Digest.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "platform/device/Preferences.h"

namespace pitfold::MigrateFromPreferencesToGameStates::LegacyPreferenceArrays {
namespace {

constexpr size_t ComponentBytes = 4;
// The tag byte and a four-byte count.
constexpr size_t BoolHeaderBytes = 5;
// Each length is stored in a single byte, which can hold no more than this.
constexpr size_t MaxStringLength = 255;

// The tag's number is the index and is not checked here, so a tag that comes from stored text must
// be checked first, as ShowArrayType does.
const char* NameOf(ArrayType type) {
    static constexpr const char* Names[] = {"Float", "Int32", "Bool", "String", "Vector2", "Vector3", "Quaternion", "Color"};
    return Names[size_t(type)];
}

/// The stored order is little-endian, as is every machine that this runs on.
static_assert(std::endian::native == std::endian::little);

// The value 1 is appended as the bytes 1, 0, 0, 0.
void PutComponent(std::string& block, uint32_t bits) {
    char bytes[ComponentBytes];
    std::memcpy(bytes, &bits, ComponentBytes);
    block.append(bytes, ComponentBytes);
}
// The caller makes sure that four bytes are left at `at`. Copying with memcpy matters here,
// because the tag byte shifts the components to offsets 1, 5, 9 and so on, where a direct read of
// an integer would be misaligned.
uint32_t TakeComponent(std::string_view block, size_t at) {
    uint32_t bits = 0;
    std::memcpy(&bits, block.data() + at, ComponentBytes);
    return bits;
}

// Text that is not Base64 throws, whereas the readers log a wrong size or tag and answer with an
// empty array.
std::string Decode(std::string_view key) {
    const std::optional<std::string> bytes = Digest::FromBase64(Preferences::GetString(key));
    if (!bytes) throw std::invalid_argument(fmt::format("{} does not hold Base64 text", key));
    return *bytes;
}

// A standard exception from encoding or storing becomes false, which the setters hand on as their
// own result.
bool Store(std::string_view key, std::string_view block) {
    try {
        Preferences::SetString(key, Digest::ToBase64(block));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// How each element type splits into four-byte components.
template <class T>
struct Layout;
template <>
struct Layout<float> {
    static constexpr ArrayType Tag = ArrayType::Float;
    static constexpr size_t Count = 1;
    static void Split(float value, uint32_t* out) { out[0] = std::bit_cast<uint32_t>(value); }
    static float Join(const uint32_t* in) { return std::bit_cast<float>(in[0]); }
};
template <>
struct Layout<int> {
    static constexpr ArrayType Tag = ArrayType::Int32;
    static constexpr size_t Count = 1;
    static void Split(int value, uint32_t* out) { out[0] = uint32_t(value); }
    static int Join(const uint32_t* in) { return int(in[0]); }
};
// Shared by the types that are made of floats. Their bit patterns are stored, not decimal text, so
// no rounding takes place.
template <class Vector, ArrayType TagValue, size_t Components>
struct FloatsLayout {
    static constexpr ArrayType Tag = TagValue;
    static constexpr size_t Count = Components;
    static void Split(const Vector& value, uint32_t* out) {
        for (size_t i = 0; i < Components; ++i) out[i] = std::bit_cast<uint32_t>(Component(value, i));
    }
    static Vector Join(const uint32_t* in) {
        Vector value{};
        for (size_t i = 0; i < Components; ++i) Component(value, i) = std::bit_cast<float>(in[i]);
        return value;
    }
    // Split calls this with a const value to read it, and Join writes through the reference that
    // it returns; remove_const sends both to the same branch. The branches also fix the stored
    // order, x, y, z, w for a quaternion, so changing them would scramble arrays that are already
    // stored.
    template <class V>
    static auto& Component(V& value, size_t i) {
        if constexpr (std::is_same_v<std::remove_const_t<V>, Color>)
            return i == 0 ? value.r : i == 1 ? value.g : i == 2 ? value.b : value.a;
        else if constexpr (std::is_same_v<std::remove_const_t<V>, Quat>)
            return i == 0 ? value.x : i == 1 ? value.y : i == 2 ? value.z : value.w;
        else
            return value[int(i)];
    }
};
template <>
struct Layout<Vec2> : FloatsLayout<Vec2, ArrayType::Vector2, 2> {};
template <>
struct Layout<Vec3> : FloatsLayout<Vec3, ArrayType::Vector3, 3> {};
template <>
struct Layout<Quat> : FloatsLayout<Quat, ArrayType::Quaternion, 4> {};
template <>
struct Layout<Color> : FloatsLayout<Color, ArrayType::Color, 4> {};

// Three Vec2 values make 1 + 3 * 2 * 4 = 25 bytes before Base64. An empty vector still stores its
// tag, so the key exists and reads back as an empty array.
template <class T>
bool SetValue(std::string_view key, const std::vector<T>& values) {
    std::string block(1, char(Layout<T>::Tag));
    for (const T& value : values) {
        // Room for the widest layouts, Quat and Color; narrower ones fill just the first Count
        // places.
        uint32_t components[4];
        Layout<T>::Split(value, components);
        for (size_t i = 0; i < Layout<T>::Count; ++i) PutComponent(block, components[i]);
    }
    return Store(key, block);
}

template <class T>
std::vector<T> GetValue(std::string_view key) {
    if (!Preferences::HasKey(key)) return {};
    const std::string block = Decode(key);
    constexpr size_t elementBytes = Layout<T>::Count * ComponentBytes;
    // What follows the tag must be whole elements. With the 12 bytes of a Vec3, a block of 25
    // bytes holds two, one of 21 is refused, and one of 1 is an empty array. The test for an empty
    // block comes first because size() - 1 would wrap around at zero.
    if (block.empty() || (block.size() - 1) % elementBytes != 0) {
        Log::Error("Corrupt preference file for {}", key);
        return {};
    }
    // The size alone cannot tell the types apart: eight bytes could be one Vec2 or two ints.
    if (ArrayType(uint8_t(block[0])) != Layout<T>::Tag) {
        Log::Error("{} is not a {} array", key, NameOf(Layout<T>::Tag));
        return {};
    }
    std::vector<T> values;
    // Starts behind the tag. The size check above guarantees that each step finds a full element.
    for (size_t at = 1; at < block.size(); at += elementBytes) {
        uint32_t components[4];
        for (size_t i = 0; i < Layout<T>::Count; ++i) components[i] = TakeComponent(block, at + i * ComponentBytes);
        values.push_back(Layout<T>::Join(components));
    }
    return values;
}

// The default stands in for a missing key alone; a stored array that is empty or refused comes
// back empty, whatever the size. A negative size counts as zero, since converting it to size_t
// would otherwise ask for an enormous vector.
template <class T>
std::vector<T> OrDefault(std::string_view key, std::vector<T> (*read)(std::string_view), T value, int size) {
    if (!Preferences::HasKey(key)) return std::vector<T>(size_t(std::max(size, 0)), value);
    return read(key);
}

// The fallback covers a missing key as well as an array that was empty or refused, since GetValue
// answers all of these with an empty vector.
template <class T>
T First(const std::vector<T>& values, T fallback) {
    return values.empty() ? fallback : values.front();
}

} // namespace

// The element types with a Layout differ just in the type that SetValue deduces from the vector.
// Bools and strings have formats of their own below.
bool SetIntArray(std::string_view key, const std::vector<int>& values) { return SetValue(key, values); }
bool SetFloatArray(std::string_view key, const std::vector<float>& values) { return SetValue(key, values); }
bool SetVector2Array(std::string_view key, const std::vector<Vec2>& values) { return SetValue(key, values); }
bool SetVector3Array(std::string_view key, const std::vector<Vec3>& values) { return SetValue(key, values); }
bool SetQuaternionArray(std::string_view key, const std::vector<Quat>& values) { return SetValue(key, values); }
bool SetColorArray(std::string_view key, const std::vector<Color>& values) { return SetValue(key, values); }

std::vector<int> GetIntArray(std::string_view key) { return GetValue<int>(key); }
std::vector<float> GetFloatArray(std::string_view key) { return GetValue<float>(key); }
std::vector<Vec2> GetVector2Array(std::string_view key) { return GetValue<Vec2>(key); }
std::vector<Vec3> GetVector3Array(std::string_view key) { return GetValue<Vec3>(key); }
std::vector<Quat> GetQuaternionArray(std::string_view key) { return GetValue<Quat>(key); }
std::vector<Color> GetColorArray(std::string_view key) { return GetValue<Color>(key); }

// Eight values share a byte, lowest bit first, with the byte count rounded up. Ten values take 5 +
// (10 + 7) / 8 = 7 bytes, and the value at index 9 is bit 1 of byte 6.
bool SetBoolArray(std::string_view key, const std::vector<bool>& values) {
    std::string block(BoolHeaderBytes + (values.size() + 7) / 8, '\0');
    block[0] = char(ArrayType::Bool);
    // Kept because the data bytes alone cannot tell ten values from sixteen: both fill two bytes.
    const uint32_t count = uint32_t(values.size());
    std::memcpy(block.data() + 1, &count, sizeof count);
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]) block[BoolHeaderBytes + i / 8] = char(uint8_t(block[BoolHeaderBytes + i / 8]) | 1u << (i % 8));
    return Store(key, block);
}

std::vector<bool> GetBoolArray(std::string_view key) {
    if (!Preferences::HasKey(key)) return {};
    const std::string block = Decode(key);
    // Comes before the tag and the count are read, as both reads rely on a full header.
    if (block.size() < BoolHeaderBytes) {
        Log::Error("Corrupt preference file for {}", key);
        return {};
    }
    if (ArrayType(uint8_t(block[0])) != ArrayType::Bool) {
        Log::Error("{} is not a boolean array", key);
        return {};
    }
    uint32_t count = 0;
    std::memcpy(&count, block.data() + 1, sizeof count);
    // The stored count cannot ask for more bits than the block holds.
    const size_t bits = std::min<size_t>(count, (block.size() - BoolHeaderBytes) * 8);
    // A count of 20 over two data bytes thus gives 16 values.
    std::vector<bool> values(bits);
    for (size_t i = 0; i < bits; ++i) values[i] = (uint8_t(block[BoolHeaderBytes + i / 8]) >> (i % 8) & 1) != 0;
    return values;
}

// The strings "ab" and "cde" are stored as the Base64 of the tag, 2 and 3, followed by "|abcde".
// Base64 has no '|', so the first one ends the lengths even if a string contains another.
bool SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    std::string lengths(1, char(ArrayType::String));
    std::string joined;
    for (const std::string& value : values) {
        // The limit counts bytes: 128 UTF-8 letters of two bytes each are already too long. One
        // such string stops the whole array from being stored, and the key keeps what it had.
        if (value.size() > MaxStringLength) {
            Log::Error("Strings cannot be longer than 255 characters when setting {}", key);
            return false;
        }
        lengths += char(uint8_t(value.size()));
        joined += value;
    }
    try {
        Preferences::SetString(key, Digest::ToBase64(lengths) + "|" + joined);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> GetStringArray(std::string_view key) {
    if (!Preferences::HasKey(key)) return {};
    const std::string text = Preferences::GetString(key);
    const size_t separator = text.find('|');
    // Base64 comes in groups of four characters, so even an empty array, with its tag alone, has
    // four before the separator.
    if (separator == std::string::npos || separator < 4) {
        Log::Error("Corrupt preference file for {}", key);
        return {};
    }
    const std::optional<std::string> lengths = Digest::FromBase64(std::string_view(text).substr(0, separator));
    if (!lengths) throw std::invalid_argument(fmt::format("{} does not hold Base64 text", key));
    if (lengths->empty() || ArrayType(uint8_t((*lengths)[0])) != ArrayType::String) {
        Log::Error("{} is not a string array", key);
        return {};
    }
    std::vector<std::string> values;
    size_t at = separator + 1;
    // Index 0 is the tag, so the lengths begin at 1.
    for (size_t i = 1; i < lengths->size(); ++i) {
        const size_t length = uint8_t((*lengths)[i]);
        // The last string may end exactly at the end of the text. If a length reaches beyond it,
        // the strings already read are dropped too, since the lengths and the text do not belong
        // together.
        if (at + length > text.size()) {
            Log::Error("Corrupt preference file for {}", key);
            return {};
        }
        values.push_back(text.substr(at, length));
        at += length;
    }
    return values;
}

// Of the two overloads named GetIntArray, the one that takes just a key fits the function pointer
// of OrDefault, so this does not call itself. The same holds for the other types below.
std::vector<int> GetIntArray(std::string_view key, int value, int size) { return OrDefault(key, GetIntArray, value, size); }
std::vector<float> GetFloatArray(std::string_view key, float value, int size) {
    return OrDefault(key, GetFloatArray, value, size);
}
std::vector<Vec2> GetVector2Array(std::string_view key, Vec2 value, int size) {
    return OrDefault(key, GetVector2Array, value, size);
}
std::vector<Vec3> GetVector3Array(std::string_view key, Vec3 value, int size) {
    return OrDefault(key, GetVector3Array, value, size);
}
std::vector<Quat> GetQuaternionArray(std::string_view key, Quat value, int size) {
    return OrDefault(key, GetQuaternionArray, value, size);
}
std::vector<Color> GetColorArray(std::string_view key, Color value, int size) {
    return OrDefault(key, GetColorArray, value, size);
}
std::vector<bool> GetBoolArray(std::string_view key, bool value, int size) {
    if (!Preferences::HasKey(key)) return std::vector<bool>(size_t(std::max(size, 0)), value);
    return GetBoolArray(key);
}
// With no key, a size of 3 gives three copies of the value.
std::vector<std::string> GetStringArray(std::string_view key, const std::string& value, int size) {
    if (!Preferences::HasKey(key)) return std::vector<std::string>(size_t(std::max(size, 0)), value);
    return GetStringArray(key);
}

// A single value is stored as an array of one, so the array readers can read it too, and
// GetVector2 takes the first element of a longer array.
bool SetVector2(std::string_view key, Vec2 value) { return SetValue<Vec2>(key, {value}); }
bool SetVector3(std::string_view key, Vec3 value) { return SetValue<Vec3>(key, {value}); }
bool SetQuaternion(std::string_view key, Quat value) { return SetValue<Quat>(key, {value}); }
bool SetColor(std::string_view key, Color value) { return SetValue<Color>(key, {value}); }

Vec2 GetVector2(std::string_view key) { return First(GetValue<Vec2>(key), Vec2(0, 0)); }
Vec3 GetVector3(std::string_view key) { return First(GetValue<Vec3>(key), Vec3(0, 0, 0)); }
Quat GetQuaternion(std::string_view key) { return First(GetValue<Quat>(key), Quat(1, 0, 0, 0)); }
Color GetColor(std::string_view key) { return First(GetValue<Color>(key), Color{0, 0, 0, 0}); }
// The caller's value is used when the key is missing. If the key is there but its array is empty
// or refused, the result is the fixed fallback of the reader above, not this value.
Vec2 GetVector2(std::string_view key, Vec2 value) { return Preferences::HasKey(key) ? GetVector2(key) : value; }
Vec3 GetVector3(std::string_view key, Vec3 value) { return Preferences::HasKey(key) ? GetVector3(key) : value; }
Quat GetQuaternion(std::string_view key, Quat value) { return Preferences::HasKey(key) ? GetQuaternion(key) : value; }
Color GetColor(std::string_view key, Color value) { return Preferences::HasKey(key) ? GetColor(key) : value; }

void ShowArrayType(std::string_view key) {
    if (!Preferences::HasKey(key)) return;
    const std::string text = Preferences::GetString(key);
    const size_t separator = text.find('|');
    // In a string array just the part before the '|' is Base64; the other kinds have no separator
    // and are decoded whole.
    const std::optional<std::string> block =
        Digest::FromBase64(separator == std::string::npos ? std::string_view(text) : std::string_view(text).substr(0, separator));
    // Leaves without a log line if there is no tag to read. The comparison with Color, the last
    // name in the table, keeps NameOf within its bounds.
    if (!block || block->empty() || uint8_t((*block)[0]) > uint8_t(ArrayType::Color)) return;
    Log::Info("{} is a {} array", key, NameOf(ArrayType(uint8_t((*block)[0]))));
}

} // namespace pitfold::MigrateFromPreferencesToGameStates::LegacyPreferenceArrays
