/*
 * Packs a batch of state files into one text under a digest, keeps that text as a single file in
 * the folder, and reads it back later. Commit stores what Encode makes; ReadPending loads it and
 * gives a batch only when Decode accepts all of it. Merge joins two batches by file name, and
 * Discard removes the file once its batch is no longer needed. No batch stays in memory here: the
 * object holds just the file system and the folder.
 */
#include "game/save/files/SaveBatchJournal.h"

#include "core/data/Json.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

using Entry = SaveBatchJournal::Entry;

constexpr std::string_view StateFileExtension = ".save";

// The size check refuses a bare ".save", which has the extension but no name before it.
bool IsStateFile(std::string_view file) {
    return Files::IsSafeName(file) && file.ends_with(StateFileExtension) && file.size() > StateFileExtension.size();
}

} // namespace

SaveBatchJournal::SaveBatchJournal(std::shared_ptr<IFileSystem> fileSystem, std::filesystem::path folder)
    : _fileSystem(std::move(fileSystem)), _folder(std::move(folder)) {}

// The digest comes first, on a line of its own, and covers every byte after it.
std::string SaveBatchJournal::Encode(const std::vector<Entry>& entries) {
    Json files = Json::Array();
    for (const Entry& entry : entries)
        files.EditItems().push_back(Json::Object({{"File", entry.File}, {"Text", entry.Text}}));
    const std::string body = files.Dump();
    return Digest::Sha256Hex(body) + '\n' + body;
}

std::optional<std::vector<Entry>> SaveBatchJournal::Decode(std::string_view text) {
    // The first line break ends the digest; a later one would belong to the body, which the digest
    // covers.
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(lineEnd + 1);
    if (text.substr(0, lineEnd) != Digest::Sha256Hex(body)) return std::nullopt;
    const std::optional<Json> files = Json::TryParse(body);
    if (!files || !files->IsArray()) return std::nullopt;

    std::vector<Entry> entries;
    for (const Json& file : files->Items()) {
        if (!file.IsObject() || !file["File"].IsString() || !file["Text"].IsString()) return std::nullopt;
        Entry entry{.File = file["File"].AsString(), .Text = file["Text"].AsString()};
        // One bad entry rejects the whole batch, because writing out the rest would leave the
        // files of one save out of step.
        if (!IsStateFile(entry.File) || entry.Text.empty()) return std::nullopt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<Entry> SaveBatchJournal::Merge(std::vector<Entry> earlier, const std::vector<Entry>& later) {
    for (const Entry& entry : later) {
        // Earlier A and B merged with later B and C give A, B with its later text, then C.
        const auto same = std::ranges::find(earlier, entry.File, &Entry::File);
        if (same != earlier.end())
            same->Text = entry.Text;
        else
            earlier.push_back(entry);
    }
    return earlier;
}

SaveBatchJournal::Found SaveBatchJournal::ReadPending(std::vector<Entry>& entries) const {
    // Emptied first, so that a caller who reuses the vector finds no old entries in it after
    // Nothing or Damaged.
    entries.clear();
    if (!_fileSystem->FileExists(Path())) return Found::Nothing;
    std::optional<std::vector<Entry>> decoded = Decode(_fileSystem->ReadTextFile(Path()));
    if (!decoded) {
        _fileSystem->DeleteFile(Path());
        return Found::Damaged;
    }
    entries = std::move(*decoded);
    return Found::Batch;
}

void SaveBatchJournal::Commit(const std::vector<Entry>& entries) const {
    _fileSystem->WriteTextFile(Path(), Encode(entries), true);
}

// The deletion is flushed before the next save writes a file alone: a journal that a power cut brought back after
// that would put older texts over the newer file at the next start.
void SaveBatchJournal::Discard() const {
    _fileSystem->DeleteFile(Path());
    Files::FlushFolder(_folder);
}

} // namespace pitfold
