/*
 * Decides which ground records a level uses: its own document's, those of a preset the document
 * names, or those of the preset for its grid. Each fallback that fails is logged with a letter of
 * its own, and the worst outcome is an empty set of elements.
 */
#include "game/levelcontent/ground/GroundChoice.h"

#include "core/text/Text.h"
#include "game/levelcontent/ground/GroundShapePresetList.h"

namespace pitfold {

GroundChoice::GroundChoice(const GroundShapePresetList& shapes, std::string levelJsonDataPath, std::string_view grid)
    : _shapes(shapes), _levelJsonDataPath(std::move(levelJsonDataPath)), _grid(Text::Replace(grid, "(Clone)", "")) {}

GroundData::Elements GroundChoice::ElementsFor(const std::optional<GroundConfig>& config) const {
    return config && !config->GroundJson.empty() ? FromDocument(config->GroundJson) : FromGrid();
}

// The grid's preset wins over "default", which is tried only when the first has no text. Text that
// is there but can't be read does not lead on to "default".
GroundData::Elements GroundChoice::FromGrid() const {
    if (const std::string json = PresetJson(_grid); !json.empty()) return ReadElements(json, 'E');
    if (const std::string json = PresetJson("default"); !json.empty()) return ReadElements(json, 'F');
    Report('G');
    return {};
}

GroundData::Elements GroundChoice::FromDocument(const std::string& json) const {
    const std::optional<GroundData> own = Read(json, 'A');
    if (!own) return {};
    if (own->presetId == GroundData::CustomPresetId) return *own->elts;

    const std::string presetJson = PresetJson(own->presetId.value_or(""));
    // A missing preset falls back to the document's own elements, but one that is present and
    // unreadable gives an empty ground.
    if (presetJson.empty()) {
        Report('D');
        return *own->elts;
    }
    const std::optional<GroundData> preset = Read(presetJson, 'B');
    if (!preset) return {};
    // One kind of element does not make a ground.
    if (preset->elts->size() >= 2) return *preset->elts;

    const std::string gridJson = PresetJson(_grid);
    return gridJson.empty() ? GroundData::Elements() : ReadElements(gridJson, 'C');
}

std::string GroundChoice::PresetJson(std::string_view id) const {
    const GroundShapePresetParameters* preset = _shapes.FindWithId(id);
    return preset ? preset->Json.ToText() : std::string();
}

// A returned document has its `elts` set, which is why callers dereference it unchecked. A parse
// error, a JSON null and a document without elements all end in the same report.
std::optional<GroundData> GroundChoice::Read(const std::string& json, char failureCase) const {
    try {
        auto document = FromJson<std::optional<GroundData>>(Json::Parse(json));
        if (document && document->elts) return document;
    } catch (const JsonError& error) {
        Log::Warning(error.what());
    }
    Report(failureCase);
    return std::nullopt;
}

GroundData::Elements GroundChoice::ReadElements(const std::string& json, char failureCase) const {
    return *Read(json, failureCase).value_or(GroundData()).elts;
}

// The letter tells which source failed: A the document, B its preset, C the grid after a one-kind
// preset, D a preset not found, E the grid, F the default, G neither of these two found.
void GroundChoice::Report(char failureCase) const {
    Log::Error("Invalid ground data, case {}, level data path: {}", failureCase, _levelJsonDataPath);
}

} // namespace pitfold
