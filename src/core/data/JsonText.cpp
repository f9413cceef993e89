// Reading and writing Json as text. The JSON library does the lexing, in this one file, so nothing else pays for its
// header.
#include "core/data/Json.h"

#include <ostream>

#include <nlohmann/json.hpp>

namespace pitfold {
namespace {

using Library = nlohmann::json;

// Builds the tree from parser events, with a stack of open containers in place of recursion. A
// scalar goes straight into the innermost container, but a container goes into its parent only at
// its end event, when it is complete. Returning false from an event stops the parse.
class TreeBuilder final : public Library::json_sax_t {
public:
    bool null() override { return Put(nullptr); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(int64_t value) override { return Put(value); }
    // The library reports non-negative integers here, so a plain 5 takes this path too. One above
    // the int64_t range, such as 18446744073709551615, is kept as a rounded real.
    bool number_unsigned(uint64_t value) override {
        return Put(std::in_range<int64_t>(value) ? Json(value) : Json(double(value)));
    }
    bool number_float(double value, const std::string&) override { return Put(value); }
    bool string(std::string& value) override { return Put(std::move(value)); }
    bool binary(Library::binary_t&) override { return false; }
    bool start_object(size_t) override { return Open(Json::Object()); }
    bool start_array(size_t) override { return Open(Json::Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // The name waits in its own container until the value arrives, so an outer name survives while
    // a nested object is read.
    bool key(std::string& name) override {
        _open.back().key = std::move(name);
        return true;
    }

    bool parse_error(size_t, const std::string&, const Library::exception& error) override {
        // Drops the library's "[json.exception...]" tag, and keeps the quoted input short.
        constexpr size_t MaxLength = 200;
        const std::string_view message = error.what();
        _problem = message.substr(message.find("] ") + 2, MaxLength);
        return false;
    }

    Json TakeResult() { return std::move(_result); }

    // After a failure the stack still holds the containers that were open, and they spell out the
    // place. An unfinished item is not yet in its array, so the array's size is that item's index:
    // a fault in the third item of "list" gives "list[2]: ...".
    std::string DescribeProblem() const {
        constexpr size_t MaxSteps = 12;
        std::string path;
        for (const Container& open : std::span(_open).first(std::min(_open.size(), MaxSteps)))
            path +=
                open.value.IsArray() ? fmt::format("[{}]", open.value.Size()) : (path.empty() ? "" : ".") + open.key;
        return path.empty() ? _problem : path + ": " + _problem;
    }

private:
    /// From this many members on, repeated names are found through an index, so that a huge object is not quadratic.
    static constexpr size_t IndexedSize = 32;

    struct Container {
        Json value;
        std::string key;
        // Maps names to positions rather than pointers, since the member vector reallocates as it
        // grows.
        std::unordered_map<std::string, size_t> index;
    };

    bool Open(Json container) {
        // Allows 128 open containers and refuses the next. This bounds the recursion of the code
        // that later walks the tree, such as TextWriter and Merge. No parse_error event follows,
        // so the problem is recorded here.
        if (_open.size() >= Json::MaxDepth) {
            _problem = "nested too deeply";
            return false;
        }
        _open.push_back({std::move(container)});
        return true;
    }

    bool Close() {
        // The container must leave the stack before Put, which stores into whatever is on top:
        // then the parent, or the result once the stack is empty.
        Json finished = std::move(_open.back().value);
        _open.pop_back();
        return Put(std::move(finished));
    }

    bool Put(Json value) {
        if (_open.empty())
            _result = std::move(value);
        else if (_open.back().value.IsArray())
            _open.back().value.Add(std::move(value));
        else
            MemberOf(_open.back()) = std::move(value);
        return true;
    }

    // Finds or appends the member for the pending key, so a repeated name keeps its first place
    // and takes its last value. Below 32 members a linear search does.
    static Json& MemberOf(Container& object) {
        std::vector<JsonMember>& members = object.value.EditMembers();
        if (members.size() < IndexedSize) return object.value.Edit(object.key);
        // Catches the index up with the members. The first call at 32 members enters all of them,
        // and later calls enter just what was appended since. This relies on unique names, which
        // make the index size equal the number of members already entered.
        for (size_t i = object.index.size(); i < members.size(); ++i)
            object.index.emplace(members[i].Name, i);
        const auto found = object.index.find(object.key);
        return found != object.index.end() ? members[found->second].Value : members.emplace_back(object.key).Value;
    }

    std::vector<Container> _open;
    Json _result;
    std::string _problem;
};

bool Build(std::string_view text, TreeBuilder& builder) {
    // Text left over after the value is an error.
    constexpr bool Strict = true;
    constexpr bool AllowComments = true;
    return Library::sax_parse(text, &builder, Library::input_format_t::json, Strict, AllowComments);
}

class TextWriter {
public:
    explicit TextWriter(bool indented) : _indented(indented) {}

    void Write(const Json& json) {
        switch (json.GetKind()) {
        case Json::Kind::Null: Text += "null"; break;
        case Json::Kind::Bool: Text += json.AsBool() ? "true" : "false"; break;
        case Json::Kind::Integer: Text += std::to_string(json.AsInt64()); break;
        case Json::Kind::Real: WriteReal(json.AsDouble()); break;
        case Json::Kind::String: WriteString(json.AsString()); break;
        case Json::Kind::Array: WriteAll(json.Items(), '[', ']'); break;
        case Json::Kind::Object: WriteAll(json.Members(), '{', '}'); break;
        }
    }

    std::string Text;

private:
    void Write(const JsonMember& member) {
        WriteString(member.Name);
        Text += _indented ? ": " : ":";
        Write(member.Value);
    }

    void WriteReal(double value) {
        const std::string digits = std::isfinite(value) ? fmt::format("{}", value) : "null";
        Text += digits;
        // Keeps a whole real a real when it is read back.
        if (digits.find_first_of(".en") == digits.npos) Text += ".0";
    }

    void WriteString(const std::string& value) {
        const bool plain =
            std::ranges::all_of(value, [](unsigned char c) { return c >= ' ' && c < 127 && c != '"' && c != '\\'; });
        // Printable ASCII without quotes or backslashes is copied directly. The library handles
        // the rest: it escapes what it must, keeps valid UTF-8 as it is, and replaces invalid
        // bytes where its default would throw.
        Text += plain ? '"' + value + '"' : Library(value).dump(-1, ' ', false, Library::error_handler_t::replace);
    }

    template <class Entry>
    void WriteAll(const std::vector<Entry>& entries, char open, char close) {
        Text += open;
        ++_depth;
        for (const Entry& entry : entries) {
            if (&entry != entries.data()) Text += ',';
            BreakLine();
            Write(entry);
        }
        --_depth;
        // Skipped for an empty container, which stays "[]" or "{}" even when indented. The depth
        // is already lowered, so the closing bracket lines up with the line that opened it.
        if (!entries.empty()) BreakLine();
        Text += close;
    }

    void BreakLine() {
        if (_indented) Text.append(1, '\n').append(2 * _depth, ' ');
    }

    bool _indented;
    size_t _depth = 0;
};

} // namespace

Json Json::Parse(std::string_view text, std::string_view source) {
    TreeBuilder builder;
    if (Build(text, builder)) return builder.TakeResult();
    throw JsonError(fmt::format("{}{}{}", source, source.empty() ? "" : ": ", builder.DescribeProblem()));
}

std::optional<Json> Json::TryParse(std::string_view text) {
    TreeBuilder builder;
    if (!Build(text, builder)) return std::nullopt;
    return builder.TakeResult();
}

std::string Json::Dump(bool indented) const {
    TextWriter writer(indented);
    writer.Write(*this);
    // A member is not moved implicitly on return, so without the move the whole text would be
    // copied.
    return std::move(writer.Text);
}

std::ostream& operator<<(std::ostream& stream, const Json& json) {
    return stream << json.Dump();
}

} // namespace pitfold
