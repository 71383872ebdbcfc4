#pragma once
// The merge board's template "UI/UpLvPanel" (see RosterContent.h).
namespace rh::content {

void RegisterBoardPanel();

}  // namespace rh::content
