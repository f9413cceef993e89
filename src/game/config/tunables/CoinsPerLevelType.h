#pragma once

namespace pitfold {

class Fields;

/// The coins that winning a level of each type grants.
struct CoinsPerLevelType {
    void Describe(Fields& fields);

    int Normal = 0;
    int Hard = 0;
    int ExtraHard = 0;
    int BreakTime = 0;
};

} // namespace pitfold
