#include "journeys/EventRecordsCheck.h"

#include <filesystem>

#include <fmt/ranges.h>

#include "core/io/Files.h"

namespace pitfold {
namespace {

std::string Text(const Json& value) {
    return value.IsString() ? value.AsString() : "";
}

int Whole(const Json& value) {
    return value.IsNumber() ? int(std::lround(value.AsDouble())) : 0;
}

/// The counters of an end record's reward, each a kind of resource.
constexpr std::pair<const char*, const char*> RewardKinds[] = {
    {"coins_granted", "coins"},
    {"booster_granted", "boosters"},
    {"time_limited_boosters_granted", "boosters for a time"},
    {"hearts_granted", "lives"},
    {"time_limited_hearts_granted", "lives for a time"},
};

/// The kind that a resource record's item counts as in an end record's reward, or nothing for an item that no end
/// record counts.
std::string KindOf(const std::string& item) {
    if (item == "coins") return "coins";
    if (item.ends_with("_unlimited") || item == "UnlimitedBonus")
        return item == "lives_unlimited" ? "lives for a time" : "boosters for a time";
    for (const char* booster : {"chrono", "lightning", "compass", "enlarge", "magnet", "freeze"})
        if (item == booster) return "boosters";
    if (item == "freelives" || item == "liferefill") return "lives";
    return "";
}

} // namespace

const std::vector<EventRules>& MonthEvents() {
    static const std::vector<EventRules> events = {
        // The Sub Race moves the player on by one for each won level from the moment they join.
        {"Zivoduzod Adiz", true, {"SubmarineRace"}},
        // A place in the star tournament earns the level's stars, and its start record waits for its invitation.
        {"StarTournament", true, {"star_tournament"}, false, true},
        // The strike rush counts every level but the breaks while its clock runs, also before the player enrols.
        {"Strike Rush", true, {"StrikeRush"}, false, true},
        // A run of the battle royale ends at its first loss or at its last level.
        {"RovidodiRov", true, {"BattleRoyale"}, false, false, false, true},
        // The flash duels earn less for each try, and nothing after the third; each stage's end lists the stages won
        // before it as handed over.
        {"Zezevoz uvav", true, {"ZezevozUvav"}, false, false, false, false, true, true},
        // The solo race climbs a step for each won level, and a loss takes it back to the last chest reached.
        {"Davov Er", true, {"DrillUp"}, true},
        // The treasure hunt reports every level, won or not, with what the hole caught of its items. A step's coins
        // are paid as the special item's.
        {"TreasureHunt", true, {"TreasureHunt", "special_item"}},
        // The cooking party reports only the levels in which chef hats were caught.
        {"Zodivuz Erere", false, {"CookingParty"}},
        // The team event counts its items for a player in a team.
        {"TeamGardening", false, {"TeamGardening"}},
        // The team battle reports the player's count and place as the services last had them, at home; it pays its
        // steps as they are reached and the places of the player and the team at its end.
        {"Team battle", false, {"TeamBattle"}, false, false, true},
        // The chain of offers is a row of offers: it has a start and an end and nothing to count or pay.
        {"Chained Offers", false, {}},
    };
    return events;
}

std::vector<std::string> EveryEventFromLevel15() {
    std::vector<std::string> options;
    for (const char* key :
         {"CLASSIC_RACE_LEVEL_APPEARANCE", "RACE_SOLO_LEVEL_APPEARANCE", "SOLO_EVENT_LEVEL_APPEARANCE",
          "STAR_TOURNAMENT_LEVEL_APPEARANCE", "STRIKE_RUSH_LEVEL_APPEARANCE", "SEASON_PASS_MIN_LEVEL",
          "BATTLE_ROYALE_MINLEVEL", "CHAIN_OFFERS_MINLEVEL", "BEGINNER_PACK_ICON_LEVEL_APPEARANCE",
          "TEAM_EVENT_LEVEL_APPEARANCE", "TEAM_BATTLE_MIN_LEVEL"})
        options.insert(options.end(), {"--remote", fmt::format("{}=15", key)});
    Json flash = Json::Parse(Files::Read(PITFOLD_SOURCE_DIR "/content/config/remote/FLASH_EVENT_CONFIG_2.json"));
    flash.Set("LevelAppearance", 15);
    options.insert(options.end(), {"--remote", "FLASH_EVENT_CONFIG_2=" + flash.ToText()});
    return options;
}

std::set<std::string> BreakTimeLevels() {
    std::set<std::string> names;
    for (const auto& pack : std::filesystem::directory_iterator(PITFOLD_SOURCE_DIR "/content/packs")) {
        if (!pack.is_directory()) continue;
        for (const auto& level : std::filesystem::directory_iterator(pack.path())) {
            if (level.path().extension() != ".json") continue;
            if (Text(Json::Parse(Files::Read(level.path()))["type"]) != "breaktime") continue;
            names.insert(pack.path().filename().string() + "_" + level.path().filename().string().substr(0, 2));
        }
    }
    return names;
}

bool EventRecordsCheck::Amounts::Covers(const Amounts& owed) const {
    for (const auto& [kind, amount] : owed.ByKind)
        if (amount > 0 && (!ByKind.contains(kind) || ByKind.at(kind) < amount)) return false;
    return true;
}

void EventRecordsCheck::Amounts::Add(const Amounts& more) {
    for (const auto& [kind, amount] : more.ByKind)
        ByKind[kind] += amount;
}

void EventRecordsCheck::Amounts::Take(const Amounts& paid) {
    for (const auto& [kind, amount] : paid.ByKind)
        ByKind[kind] = std::max(ByKind[kind] - amount, 0);
}

std::string EventRecordsCheck::Amounts::ToText() const {
    std::string text;
    for (const auto& [kind, amount] : ByKind)
        if (amount > 0) text += fmt::format("{}{} {}", text.empty() ? "" : ", ", amount, kind);
    return text.empty() ? "nothing" : text;
}

EventRecordsCheck::EventRecordsCheck(std::set<std::string> breakTimeLevels, std::vector<EventRules> events,
                                     bool requireEnds)
    : _breaks(std::move(breakTimeLevels)), _events(std::move(events)), _requireEnds(requireEnds) {}

const EventRules* EventRecordsCheck::Rules(const std::string& event) const {
    for (const EventRules& rules : _events)
        if (rules.Name == event) return &rules;
    return nullptr;
}

bool EventRecordsCheck::Holds(const Instance& instance, const Moment& moment) {
    return instance.Start < moment && (!instance.Ends || moment.Utc < *instance.Ends) &&
           (!instance.End || moment < *instance.End);
}

EventRecordsCheck::Instance* EventRecordsCheck::Find(const std::string& event, const std::string& id) {
    for (auto it = _instances.rbegin(); it != _instances.rend(); ++it)
        if (it->Event == event && it->Id == id) return &*it;
    return nullptr;
}

EventRecordsCheck::Instance* EventRecordsCheck::Current(const std::string& event) {
    for (auto it = _instances.rbegin(); it != _instances.rend(); ++it)
        if (it->Event == event) return &*it;
    return nullptr;
}

void EventRecordsCheck::CloseLevel() {
    if (!_level) return;
    const Level level = *std::exchange(_level, std::nullopt);
    if (!level.Won || level.BreakTime || !level.Ended) return;
    // Every instance whose window held the level's win, on the clock that events go by, counts it. A join on the
    // level's own end screen comes after its win.
    for (const Instance& instance : _instances) {
        const EventRules* rules = Rules(instance.Event);
        if (!rules->ReportsEachWin) continue;
        if (!Holds(instance, *level.Ended)) continue;
        if (level.Counted.contains({instance.Event, instance.Id})) continue;
        Fault(fmt::format("{} {} (open from {}{}) counted nothing of level {} ({}), won at {} in its window",
                          instance.Event, instance.Id, instance.Start.ToText(),
                          instance.Ends ? " to " + instance.Ends->ToIso() : "", level.Number, level.Name,
                          level.Ended->ToText()));
    }
}

void EventRecordsCheck::Settle(Instance& instance, const std::string& when) {
    if (instance.Settled) return;
    instance.Settled = true;
    const EventRules& rules = *Rules(instance.Event);
    // A try whose stage had already reported its end sends none: what it paid is a stage won before the next one of its
    // entry.
    if (instance.Retry && !instance.End) {
        if (instance.Paid.ToText() != "nothing") _stagesPaid[instance.Event].push_back(instance.Paid);
        return;
    }
    // Each reward takes its own payments: two rewards of 100 coins need 200 paid.
    Amounts paid = instance.Paid;
    std::vector<Amounts> earlier = rules.ListsEarlierStages ? _stagesPaid[instance.Event] : std::vector<Amounts>{};
    // The rewards that their payments cover take them first, so that one reward short does not leave another unpaid.
    std::vector<const Owed*> unpaid;
    for (const Owed& owed : instance.Rewards) {
        if (owed.Claimed) {
            if (const auto stage = std::ranges::find(earlier, owed.Reward); stage != earlier.end()) {
                earlier.erase(stage);
                continue;
            }
        }
        if (!paid.Covers(owed.Reward)) {
            unpaid.push_back(&owed);
            continue;
        }
        paid.Take(owed.Reward);
        if (rules.ListsEarlierStages) _stagesPaid[instance.Event].push_back(owed.Reward);
    }
    for (const Owed* owed : unpaid) {
        // A payment short of what was owed is that payment all the same, and nothing beyond it.
        paid.Take(owed->Reward);
        Fault(fmt::format("day {}: {} {} ended {} {} ({}), and {} without a payment of it as {}", instance.EndDay + 1,
                          instance.Event, instance.Id, owed->Claimed ? "saying it handed over" : "owing",
                          owed->Reward.ToText(), owed->Text, when, fmt::join(rules.PaysAs, " or ")));
    }
    // What it paid beyond all that its end record lists, claimed or not, is a reward that the record kept quiet about,
    // or one paid twice.
    if (const std::string more = paid.ToText(); more == "nothing")
        return;
    else if (instance.End)
        Fault(fmt::format("day {}: {} {} paid {} from its start beyond what its end record listed, before {}",
                          instance.EndDay + 1, instance.Event, instance.Id, more, when));
    else
        Fault(fmt::format("day {}: {} {} paid {} from its start with no end record to list it, before {}",
                          instance.StartDay + 1, instance.Event, instance.Id, more, when));
}

EventRecordsCheck::Instance& EventRecordsCheck::Open(const std::string& event, const std::string& id,
                                                     std::optional<DateTime> ends) {
    if (Instance* last = Current(event)) Settle(*last, fmt::format("{} started again on day {}", event, _day + 1));
    _joined.insert({event, id});
    const bool retry = Rules(event)->EndsAStageOnce && std::ranges::any_of(_instances, [&](const Instance& earlier) {
                           return earlier.Event == event && earlier.Id == id && earlier.End;
                       });
    return _instances.emplace_back(
        Instance{.Event = event, .Id = id, .Start = _now, .Ends = ends, .StartDay = _day, .Retry = retry});
}

void EventRecordsCheck::Take(const Json& record, int day) {
    _day = day;
    const std::string name = Text(record["name"]);
    const Json& data = record["data"];
    ++_now.Record;
    if (const auto utc = DateTime::TryParseUtc(Text(record["utc"]))) _now.Utc = *utc;

    if (name == "level_started") {
        CloseLevel();
        _lastLevelStart = _now;
        _level = Level{.Number = Whole(data["level_id"])};
        return;
    }
    if (name == "level_end_design") {
        if (!_level) _level = Level{.Number = Whole(data["level_id"])};
        _level->Ended = _now;
        _level->Won = Text(data["status"]) == "completed";
        _level->Name = Text(data["level_name"]);
        _level->BreakTime = _breaks.contains(_level->Name.substr(0, _level->Name.rfind('_')));
        // The season pass has no records of its own: each level's end says how many of the season's milestones are
        // reached, which no level takes back.
        const Json& pass = data["season_pass"];
        if (pass.IsObject()) {
            const int reached = Whole(pass["eol_milestone"]["completed"]);
            const std::string season = Text(pass["id"]);
            if (season == _season && reached < _seasonReached)
                Fault(fmt::format("level {}: the season pass {} fell from {} milestones to {}", _level->Number, season,
                                  _seasonReached, reached));
            _season = season;
            _seasonReached = reached;
        }
        return;
    }
    if (name == "resource_flow" && Text(data["flow_type"]) == "Source") {
        const std::string kind = KindOf(Text(data["item_id"]));
        if (kind.empty()) return;
        const int amount = Whole(data["flow_amount"]);
        for (const EventRules& rules : _events) {
            if (!rules.PaysAs.contains(Text(data["item_type"]))) continue;
            if (Instance* instance = Current(rules.Name))
                instance->Paid.ByKind[kind] += amount;
            else
                Fault(fmt::format("day {}: {} paid {} {} as {} before any instance of it started", day + 1, rules.Name,
                                  amount, kind, Text(data["item_type"])));
        }
        return;
    }
    if (!name.starts_with("live_ops_event_")) return;
    const std::string event = Text(data["event_name"]);
    const EventRules* rules = Rules(event);
    if (!rules) return;
    const std::string id = Text(data["event_id"]);
    Instance* instance = Find(event, id);
    const std::optional<DateTime> ends = DateTime::TryParseUtc(Text(record["ends"]));

    if (name == "live_ops_event_started") {
        // A duel lost and played again at the same stage starts anew under the same id, with no end record between,
        // once the last one's time is up: that is a new try with its own window, not the old one started twice.
        if (instance && !instance->End && !(instance->Ends && *instance->Ends <= _now.Utc)) {
            // An event that opens at its first progress sends its start record once its invitation shows.
            if (instance->Starts++ > 0)
                Fault(fmt::format("day {}: {} {} started again at {}, open since {}", day + 1, event, id, _now.ToText(),
                                  instance->Start.ToText()));
            if (ends) instance->Ends = ends;
            return;
        }
        Open(event, id, ends).Starts = 1;
        // An entry begins at stage 1, and the stages that a later end lists as won before it are its own.
        if (rules->ListsEarlierStages && Whole(data["stage"]) == 1) _stagesPaid.erase(event);
        return;
    }
    if (name == "live_ops_event_progress") {
        if (rules->PaysAs.empty()) {
            Fault(fmt::format("day {}: {} {} reported progress, and it has nothing to count", day + 1, event, id));
            return;
        }
        const std::string level = _level ? fmt::format("level {}", _level->Number) : "at home";
        if (!instance && rules->CountsBeforeItsStart) instance = &Open(event, id, ends);
        if (!instance) {
            Fault(
                fmt::format("day {}, {}: {} reported progress to {}, which never started", day + 1, level, event, id));
            return;
        }
        if (instance->End) {
            Fault(fmt::format("day {}, {}: {} reported progress to {}, which ended at {}", day + 1, level, event, id,
                              instance->End->ToText()));
            return;
        }
        if (ends) instance->Ends = ends;
        if (rules->ScoresAPlace) {
            // The count is the whole so far: what this record adds is what it grew by.
            const int total = Whole(data["points_earned"]), place = Whole(data["players_score"]);
            if (total < instance->Total)
                Fault(fmt::format("day {}, {}: {} {} counted {} after {}", day + 1, level, event, id, total,
                                  instance->Total));
            else if (instance->Ends && *instance->Ends <= _now.Utc && total > instance->Total)
                Fault(fmt::format("day {}, {}: {} {} counted {} at {}, after its window closed at {}", day + 1, level,
                                  event, id, total - instance->Total, _now.ToText(), instance->Ends->ToIso()));
            if (place < 1)
                Fault(fmt::format("day {}, {}: {} {} placed the player {}th", day + 1, level, event, id, place));
            instance->Total = std::max(instance->Total, total);
            instance->Score = place;
            return;
        }
        const int earned = Whole(data["points_earned"]);
        // The Sub Race tells the levels played between its end and its end record, which waits for its result to be
        // seen, as earning nothing.
        if (instance->Ends && *instance->Ends <= _now.Utc && earned > 0)
            Fault(fmt::format("day {}, {}: {} {} counted {} at {}, after its window closed at {}", day + 1, level,
                              event, id, earned, _now.ToText(), instance->Ends->ToIso()));
        if (_level) _level->Counted.insert({event, id});
        const int score = Whole(data["players_score"]);
        const bool failed = Text(data["level_status"]) == "failed";
        // An event that does not report every win may have counted some before its first progress record: the team
        // event reports once the player has a place on the team's board, which the first points bring.
        const int before = instance->Score.value_or(rules->ReportsEachWin ? 0 : score - earned);
        const bool climbedBack = rules->Climbs && failed && earned == 0 && score <= before && score >= 0;
        const bool fell = rules->LossTellsItsStage && earned == 0 && score == before + 1;
        if (before + earned != score && !climbedBack && !fell)
            Fault(fmt::format("day {}, {}: {} {} had {} and earned {}, and says {}", day + 1, level, event, id, before,
                              earned, score));
        instance->Score = score;
        return;
    }
    if (name == "live_ops_event_ended") {
        if (!instance) {
            Fault(fmt::format("day {}: {} ended {}, which never started", day + 1, event, id));
            return;
        }
        if (instance->End) {
            Fault(fmt::format("day {}: {} {} ended again, saying {}, after its end at {}", day + 1, event, id,
                              Whole(data["players_score"]), instance->End->ToText()));
            return;
        }
        instance->End = _now;
        instance->EndDay = day;
        _ended.insert({event, id});
        // A place may change after the last report; a player with a place keeps one.
        if (rules->ScoresAPlace) {
            if (instance->Score && Whole(data["players_score"]) < 1)
                Fault(fmt::format("day {}: {} {} ended with no place for the player, who was placed {}", day + 1, event,
                                  id, *instance->Score));
        } else if (Whole(data["players_score"]) != instance->Score.value_or(0))
            Fault(fmt::format("day {}: {} {} ended saying {} of a score of {}", day + 1, event, id,
                              Whole(data["players_score"]), instance->Score.value_or(0)));
        for (const Json& reward : data["rewards_granted"].Items()) {
            Owed owed{.Text = reward.ToText(), .Claimed = reward["claimed"].IsBool() && reward["claimed"].AsBool()};
            // An entry says how much of each kind it gives, nothing of some kinds; one that names a reward with no
            // amounts at all cannot be held to what is paid.
            if (std::ranges::none_of(RewardKinds, [&](const auto& kind) { return reward.Contains(kind.first); }))
                Fault(fmt::format("day {}: {} {} ended listing a reward without its amount: {}", day + 1, event, id,
                                  owed.Text));
            for (const auto& [counter, kind] : RewardKinds)
                if (const int amount = Whole(reward[counter]); amount > 0) owed.Reward.ByKind[kind] = amount;
            if (!owed.Reward.ByKind.empty()) instance->Rewards.push_back(std::move(owed));
        }
    }
}

void EventRecordsCheck::Finish(int lastDay) {
    CloseLevel();
    for (Instance& instance : _instances) {
        // The home visit after an instance's end brings its end record, and a level started after that visit.
        if (_requireEnds && !instance.End && !instance.Retry && instance.Ends && _lastLevelStart &&
            *instance.Ends < _lastLevelStart->Utc)
            Fault(fmt::format("{} {} closed at {} with no end record, and a level was started after it at {}",
                              instance.Event, instance.Id, instance.Ends->ToIso(), _lastLevelStart->ToText()));
        // One still open may pay more before its end record lists it all.
        if (instance.End && instance.EndDay < lastDay) Settle(instance, "the run ended");
    }
}

} // namespace pitfold
