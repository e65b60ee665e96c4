// The system-independent virtual-key codes the 3D window shows for its own keys.
#pragma once

namespace velkaro::app {

/// The virtual-key code of the toolkit key `qt_key` (Right 39, Esc 27, A 65, F1 112 ...), or 0
/// for a key without one.
int virtual_key(int qt_key);

}  // namespace velkaro::app
