#pragma once
// RH_ASSERT(condition, message): a check of a caller's mistake, a broken invariant that no data
// or player can cause. It stays in every build, the players' and the tests' included (the
// standard assert is compiled out where NDEBUG is set, as in RelWithDebInfo), so keep the
// condition cheap. When it fails, the program writes the message (which says what to do instead),
// the condition and the place to stderr and the log, and aborts:
//     RH_ASSERT(sink, "Log::AddSink: pass a sink; to stop one, remove it with Log::RemoveSink");
// Bad data is not a caller's mistake: it is reported and the program goes on or refuses to start.
#include <string_view>

#include "engine/core/SourcePlace.h"

namespace rh {

[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, SourcePlace where);

}  // namespace rh

#define RH_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::rh::AssertFailed(#condition, (message), ::rh::SourcePlace{__FILE__, __LINE__}))
