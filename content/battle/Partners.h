#pragma once
// The partners of a battle scene: one FriendControl per partner id of the table, standing at a
// fixed place beside the hero (who stands at the origin), each with its muzzles, a range sphere
// (a trigger left untagged, so that nothing else reacts to it), an animator whose "attack"
// recoils the figure, and its muzzle effects. The partner hides itself when it is not owned.
//   partner 0  the rifleman: teal, a rifle
//   partner 1  the grenadier: olive, a grenade pouch and a short launcher
//   partner 2  the flamer: orange, a fuel tank and a nozzle
//   partner 3  the gunner: slate, a heavy gun with two barrels (two muzzles)
// Further partners take these looks in turn, on a wider ring.
#include <vector>

namespace rh {
class FriendControl;
}

namespace rh::content {

// Adds `count` partners (ids 0 .. count - 1) to the scene being built; answers them by id.
std::vector<FriendControl*> AddPartners(int count);

}  // namespace rh::content
