#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pitfold {

class IFileSystem;

/// Ties the files of one save together, so that a reward and the record of its claim reach the disk both or neither.
/// The whole batch goes into one file first, replaced at once, and only then into the state files; the journal is
/// dropped once they are all written. A journal found later belongs to a save that was cut short: its files are
/// written again from it. What a journal names is always the newest text of those files, because a save that finds one
/// writes its files out first, or failing that takes it into its own.
///
/// Used on one thread at a time; the file handler runs it under its folder's write turn.
class SaveBatchJournal {
public:
    static constexpr const char* FileName = "SaveBatch.journal";

    struct Entry {
        /// A file of the folder, such as "PlayerState.save".
        std::string File;
        std::string Text;
    };

    enum class Found { Nothing, Batch, Damaged };

    SaveBatchJournal(std::shared_ptr<IFileSystem> fileSystem, std::filesystem::path folder);

    /// The batch of a save that has not been seen through. A damaged journal is deleted and gives nothing: it was
    /// never committed, since it is replaced whole, so the files beside it are as the save before left them.
    Found ReadPending(std::vector<Entry>& entries) const;
    /// Once this returns, the entries are on the disk, if only here.
    void Commit(const std::vector<Entry>& entries) const;
    void Discard() const;

    std::filesystem::path Path() const { return _folder / FileName; }

    static std::string Encode(const std::vector<Entry>& entries);
    /// Nothing unless the text is whole, as written, and names only files of the folder.
    static std::optional<std::vector<Entry>> Decode(std::string_view text);
    /// Entries of `later` replace those of `earlier` for the same file; the order is the earlier one's.
    static std::vector<Entry> Merge(std::vector<Entry> earlier, const std::vector<Entry>& later);

private:
    std::shared_ptr<IFileSystem> _fileSystem;
    std::filesystem::path _folder;
};

} // namespace pitfold
