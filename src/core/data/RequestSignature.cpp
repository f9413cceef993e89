/*
 * Flattens the argument values to text in member order, appends the key and returns the MD5 digest
 * in hex, so reordering the arguments changes the result.
 */
#include "core/data/RequestSignature.h"

#include "core/io/Digest.h"
#include "core/text/Text.h"

namespace pitfold::RequestSignature {

std::string ArgToString(const Json& token) {
    if (token.IsBool()) return Text::ToString(token.AsBool());
    if (token.IsReal()) return Text::ToString(token.AsDouble());
    if (!token.IsObject() && !token.IsArray()) return token.ToText();

    // At most one loop runs: {"a":1,"b":[2,"x"]} gives "a:1b:2x".
    std::string text;
    for (const JsonMember& member : token.Members())
        text += member.Name + ":" + ArgToString(member.Value);
    for (const Json& item : token.Items())
        text += ArgToString(item);
    return text;
}

std::string Compute(const Json& arguments, std::string_view key) {
    std::string text;
    for (const JsonMember& argument : arguments.Members())
        text += ArgToString(argument.Value);
    return Digest::Md5Hex(text.append(key));
}

} // namespace pitfold::RequestSignature
