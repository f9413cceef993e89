#pragma once

/// How `Scheduler::Shutdown` reaches the state that Workers.cpp keeps to itself.
namespace pitfold::detail {

void DropResults();

} // namespace pitfold::detail
