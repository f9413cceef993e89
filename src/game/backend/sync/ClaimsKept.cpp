/*
 * Carries this device's paid rewards into a downloaded state, editing the download in place.
 * KeepOwnClaims runs through the Claims table for the state's name, SameEntry checks that both
 * copies are in the same entry, and JoinInto merges the member at the claim's path. A member that
 * the download lacks is not created.
 */
#include "game/backend/sync/ClaimsKept.h"

#include <algorithm>
#include <vector>

namespace pitfold::ClaimsKept {

namespace {

/// The member at `path` under `record`, or null where any step of it is missing.
template <class J>
J* At(J& record, std::string_view path) {
    J* at = &record;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        at = at->IsObject() ? at->Find(name) : nullptr;
    }
    return at;
}

bool SameEntry(const Claim& claim, const Json& own, const Json& downloaded) {
    for (const std::string_view path : claim.Entry) {
        const Json* mine = At(own, path);
        const Json* theirs = At(downloaded, path);
        // Null on both sides would compare equal, so a null in the own copy is ruled out as the
        // mark of an entry.
        if (!mine || !theirs || mine->IsNull() || *mine != *theirs) return false;
    }
    return true;
}

void JoinInto(Join how, const Json& mine, Json& theirs) {
    switch (how) {
    case Join::Highest:
        if (mine.IsInteger() && theirs.IsInteger() && mine.AsInt64() > theirs.AsInt64()) theirs = mine;
        return;
    case Join::Either:
        if (mine.IsBool() && theirs.IsBool() && mine.AsBool()) theirs = mine;
        return;
    case Join::EachEither: {
        if (!mine.IsArray() || !theirs.IsArray()) return;
        std::vector<Json>& flags = theirs.EditItems();
        for (size_t i = 0; i < mine.Size(); ++i) {
            if (!mine[i].IsBool()) return;
            // Own [true, false, true] over downloaded [false, true] gives [true, true, true]:
            // flags past the download's end are appended as they are.
            if (i >= flags.size())
                flags.push_back(mine[i]);
            else if (flags[i].IsBool() && mine[i].AsBool())
                flags[i] = mine[i];
        }
        return;
    }
    case Join::Union: {
        if (!mine.IsArray() || !theirs.IsArray()) return;
        std::vector<int64_t> indices;
        for (const Json* list : {&mine, static_cast<const Json*>(&theirs)})
            for (const Json& index : list->Items()) {
                // Nothing has been written yet, so one non-integer on either side leaves the
                // download's list whole.
                if (!index.IsInteger()) return;
                indices.push_back(index.AsInt64());
            }
        std::ranges::sort(indices);
        // Only equal neighbours are dropped, hence the sort before it: [2, 0] with [0, 3] becomes
        // [0, 2, 3].
        indices.erase(std::ranges::unique(indices).begin(), indices.end());
        Json joined = Json::Array();
        for (const int64_t index : indices)
            joined.Add(Json(index));
        theirs = std::move(joined);
        return;
    }
    }
}

} // namespace

void KeepOwnClaims(std::string_view state, const Json& own, Json& downloaded) {
    for (const Claim& claim : Claims) {
        // The loop goes on after a match, since a state may have several claims, as TeamEvents
        // has.
        if (claim.State != state || !SameEntry(claim, own, downloaded)) continue;
        const Json* mine = At(own, claim.Path);
        Json* theirs = At(downloaded, claim.Path);
        if (mine && theirs) JoinInto(claim.How, *mine, *theirs);
    }
}

} // namespace pitfold::ClaimsKept
