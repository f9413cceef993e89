/*
 * Builds the game's level content from a folder of plans, checking all levels before the first
 * file is written. `BuildContent` makes a `Builder`, whose constructor mounts the assets; `Run`
 * then reads the packs one after another, plans the levels in parallel, collects their problems in
 * order, and writes only if there are none. The levels of all packs lie in one list, and each pack
 * remembers its range of it. What planning finds out is kept in the level's job, so that writing
 * needs no second planning.
 */
#include "content/builder/ContentBuild.h"

#include "content/builder/LevelChecks.h"
#include "core/async/Workers.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "engine/assets/Assets.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/render/ModelIcon.h"
#include "engine/render/model/Model.h"
#include "game/progression/LevelData.h"
#include "game/progression/layout/Level.h"

namespace pitfold {
namespace {

constexpr int PackIconSize = 512;
constexpr size_t DigestDigits = 8;
constexpr const char* ServedBundleFolder = "bundles/v8.3/Primary";

// `ReadPack` fills the first five fields in their declared order, so moving one means changing
// that call too.
struct LevelJob {
    std::string Key;
    std::string Name;
    int Number = 0;
    bool IsShipped = false;
    LevelPlan Plan;

    // From here on `Plan` fills in the results, after `FindSkin` may have added a bundle or a
    // problem.
    Vec2 BombProximity;
    std::string Layout;
    std::set<std::string> Bundles;
    std::string Summary;
    std::vector<std::string> Problems;
};

// It refers to its levels by index, because the list still grows while packs are read. `Id` has to
// stay first, since `Run` sets it by position.
struct PackJob {
    std::string Id;
    bool IsEndless = false;
    size_t FirstLevel = 0;
    size_t LevelCount = 0;
    MeshData Icon;
};

template <class Plan>
Plan ReadPlan(const std::string& key) {
    return FromJson<Plan>(Assets::ReadJson(key), Assets::ContentSettings(key));
}

// `work` may run on several threads at once, so it may change only what belongs to its index or is
// locked. The callers use the results right afterwards, so this must not return before every index
// is done.
void InParallel(size_t count, const std::function<void(size_t)>& work) {
    ParallelFor(count, 1, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            work(i);
    });
}

/// How many tries a win should take. It picks how quickly a player who keeps losing is helped.
int ExpectedAttempts(const std::string& type) {
    if (type == LevelDifficultyType::ExtraHard) return 5;
    if (type == LevelDifficultyType::Hard) return 3;
    // Any other type gives 1. One that is not a type at all is reported by `CheckLevel`, and then
    // nothing is written.
    return type == LevelDifficultyType::NormalPlus ? 2 : 1;
}

/// Mounts everything, and gives the bundle of each key that comes from one.
std::map<std::string, std::string> MountWithBundles(const Files::Path& content) {
    std::map<std::string, std::string> bundleOfKey;
    const std::vector<Files::Path> bundles = Files::ListFolders(content / "bundles");
    for (const Files::Path& bundle : bundles) {
        // Each bundle is first mounted alone, so that the listed keys can be told to be its own.
        // If two bundles hold the same key, the later one is recorded.
        Assets::Reset();
        Assets::MountFolder(bundle);
        for (const std::string& key : Assets::KeysUnder(""))
            bundleOfKey[key] = bundle.filename();
    }
    Assets::Reset();
    Assets::MountFolder(content, {"bundles"});
    for (const Files::Path& bundle : bundles)
        Assets::MountFolder(bundle);
    return bundleOfKey;
}

std::string Summarise(const LevelJob& job, const PlannedLevel& level) {
    std::string summary =
        fmt::format("{:3} {:18} {:10} {:3} s {:5} items {:3} x {:<3}", job.Number, job.Name, job.Plan.Type,
                    job.Plan.Time, level.Placed.Items().size(), level.Ground.width, level.Ground.height);
    for (const RecipeItem& goal : level.Goals)
        summary += fmt::format(" {} {}", goal.Count, goal.Id);
    return summary;
}

class Builder {
public:
    Builder(Files::Path content, const Files::Path& share)
        : _content(std::move(content)),
          _generated(share / "generated"),
          _served(share / "served"),
          _bundleOfKey(MountWithBundles(_content)),
          _catalog(_bundleOfKey) {}

    ContentReport Run() {
        const auto progression = ReadPlan<ProgressionPlan>("packs/progression");
        for (const std::string& id : progression.Shipped)
            ReadPack({id}, true);
        for (const std::string& id : progression.Served)
            ReadPack({id}, false);
        for (const std::string& id : progression.Endless)
            ReadPack({.Id = id, .IsEndless = true}, false);
        // Every pack has been read by now, so the list no longer grows and the references that the
        // workers hold to its elements stay valid.
        InParallel(_levels.size(), [&](size_t i) { Plan(_levels[i]); });

        ContentReport report;
        // Going through the jobs in order keeps the report the same whichever thread finished
        // first. A level whose planning threw has no summary, and shows up by its problems only.
        for (const LevelJob& job : _levels) {
            if (!job.Summary.empty()) report.Levels.push_back(job.Summary);
            for (const std::string& problem : job.Problems)
                report.Problems.push_back(job.Key + ": " + problem);
        }
        if (report.Problems.empty()) Write(progression.Name);
        return report;
    }

private:
    /// Its levels are the plans in its folder, in the order of their names.
    void ReadPack(PackJob pack, bool isShipped) {
        const std::string folder = "packs/" + pack.Id + "/";
        const auto plan = ReadPlan<PackPlan>(folder + "pack");
        pack.Icon = BuildModel(plan.Icon, MeshDetail::Fine, folder + "pack");
        pack.FirstLevel = _levels.size();
        for (const std::string& key : Assets::KeysUnder(folder)) {
            if (key == folder + "pack") continue;
            // Names count from 01 in each pack, while `Number` runs on over all packs: after a
            // first pack of 10 levels, the next pack's first level ends in 01 and has number 11. A
            // plan added in the middle shifts the names and numbers after it.
            const std::string name = fmt::format("{}_{:02}", pack.Id, ++pack.LevelCount);
            LevelJob& job =
                _levels.emplace_back(key, name, int(_levels.size()) + 1, isShipped, ReadPlan<LevelPlan>(key));
            // The level's own skin wins over the pack's. This has to be settled before `FindSkin`
            // looks it up.
            if (job.Plan.Skin.empty()) job.Plan.Skin = plan.Skin;
            FindSkin(job);
        }
        // Thrown, because there is no level whose problems could hold it.
        if (pack.LevelCount == 0) throw PlanError(folder + " has no levels");
        _packs.push_back(std::move(pack));
    }

    void FindSkin(LevelJob& job) const {
        const std::vector<std::string> keys = Assets::KeysUnder("grounds/");
        // The slash makes the whole name count: the skin "Ice" accepts a key that ends in
        // "/IceSkin", but not one that ends in "/NiceSkin".
        const std::string ending = "/" + job.Plan.Skin + "Skin";
        const auto skin = std::ranges::find_if(keys, [&](const std::string& key) { return key.ends_with(ending); });
        if (skin == keys.end())
            job.Problems.push_back(fmt::format("there is no ground skin \"{}\"", job.Plan.Skin));
        else if (_bundleOfKey.contains(*skin))
            job.Bundles.insert(_bundleOfKey.at(*skin));
    }

    // Runs on worker threads: it changes nothing but its own job, and the catalogue it shares with
    // the others has a lock.
    void Plan(LevelJob& job) {
        try {
            const PlannedLevel level(job.Plan, _catalog);
            std::ranges::move(CheckLevel(level, job.Number, _rules), std::back_inserter(job.Problems));
            job.Bundles.merge(level.Bundles());
            // By now the set holds the skin's bundle as well as those of the planned level. Only
            // the first is named.
            if (job.IsShipped && !job.Bundles.empty())
                job.Problems.push_back("it ships with the game, but needs the bundle " + *job.Bundles.begin());
            job.BombProximity = BombDistance(level);
            job.Layout = level.ToLayout().Serialize();
            job.Summary = Summarise(job, level);
        } catch (const std::runtime_error& error) {
            job.Problems.emplace_back(error.what());
        }
    }

    /// Gives the level's record for the progression document.
    Json WriteLevel(const LevelJob& job) const {
        Json record = Json::Object({{"Name", job.Name},
                                    {"Type", job.Plan.Type},
                                    {"EditorVersion", 1},
                                    {"DurationInSeconds", job.Plan.Time},
                                    {"FailNumberForActivation", ExpectedAttempts(job.Plan.Type)},
                                    {"GridUsed", "default"},
                                    {"BombAmount", ToJson(job.Plan.Bombs)},
                                    {"BombProximity", ToJson(job.BombProximity)},
                                    {"UsedLabels", ToJson(job.Bundles)}});
        if (job.IsShipped) {
            const std::string path = fmt::format("{}/{}.json", LevelData::ProdLevelFolderName, job.Name);
            Files::Write(_generated / path, job.Layout);
            record.Set("JsonFilePath", path);
        } else {
            // Players' caches never expire, so a changed layout needs a new name.
            const std::string file =
                fmt::format("{}_{}.json", job.Name, Digest::Sha256Hex(job.Layout).substr(0, DigestDigits));
            // The record gets the bare file name, without the folder "levels".
            Files::Write(_served / "levels" / file, job.Layout);
            record.Set("RemoteLevelUrl", file);
        }
        return record;
    }

    // Gives the pack's record, and writes the layouts of its levels on the way. Core packs are
    // read before endless ones, so `FirstLevel` is the number of core levels that come before a
    // core pack: after two packs of 10 levels, `UnlockLevel` is 20.
    Json WritePack(const PackJob& pack) const {
        Json levels = Json::Array();
        for (const LevelJob& job : std::span(_levels).subspan(pack.FirstLevel, pack.LevelCount))
            levels.Add(WriteLevel(job));
        return Json::Object({{"PackId", pack.Id},
                             {"UnlockLevel", pack.IsEndless ? 0 : pack.FirstLevel},
                             {"UnlockDate", ""},
                             {"Icon", "sprites/packs/" + pack.Id},
                             {"LevelDatas", levels}});
    }

    void Write(const std::string& configName) const {
        // Otherwise layouts of removed levels, and served ones named after an older digest, would
        // stay behind. It has to come before `WritePack`, which already puts files into these
        // folders.
        Files::DeleteFolder(_generated);
        Files::DeleteFolder(_served);
        Json document = Json::Object(
            {{"ConfigName", configName}, {"CoreLevelPacks", Json::Array()}, {"EndlessLevelPacks", Json::Array()}});
        for (const PackJob& pack : _packs)
            document.Edit(pack.IsEndless ? "EndlessLevelPacks" : "CoreLevelPacks").Add(WritePack(pack));
        Files::Write(_generated / "ConfigDefaults/progression_config.json", document.Dump());
        Files::Write(_served / "progression/progression_config.json", document.Dump());

        // The home screen shows packs that have not been downloaded, so their icons ship as pictures.
        const Files::Path icons = _generated / "sprites/packs";
        // Made ahead of the workers, which all save into it.
        Files::CreateFolder(icons);
        InParallel(_packs.size(), [&](size_t i) {
            RenderMeshIcon(_packs[i].Icon, PackIconSize).SavePng(icons / (_packs[i].Id + ".png"));
        });
        BundleBuilder::Build(
            {{_content / "bundles"}, _served / ServedBundleFolder, _generated / "bundles/catalog.json"});
    }

    Files::Path _content, _generated, _served;
    // The order of these fields matters, as they are initialised in it: mounting needs `_content`,
    // and both the catalogue and the rules read assets that must be mounted by then.
    std::map<std::string, std::string> _bundleOfKey;
    ItemCatalog _catalog;
    LevelRules _rules = LevelRules::Read();
    std::vector<PackJob> _packs;
    std::vector<LevelJob> _levels;
};

} // namespace

ContentReport BuildContent(const std::filesystem::path& content, const std::filesystem::path& share) {
    try {
        // The constructor runs inside the `try` too, so runtime errors from mounting or from
        // reading the rules also become a problem in the report.
        return Builder(content, share).Run();
    } catch (const std::runtime_error& error) {
        return {.Problems = {error.what()}};
    }
}

} // namespace pitfold
