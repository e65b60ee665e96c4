// What the picture's edits do to its 16-bit samples: the negative and grey have an exact 16-bit
// meaning and apply to them too; every other edit drops them.
#pragma once

#include "core/model/job.h"
#include "core/model/ui_port.h"

namespace velkaro {

/// The status line's note when an edit drops the 16-bit samples.
inline constexpr const char* kDeepDropped = "16-bit samples dropped: this edit has no exact 16-bit meaning";

/// Every 16-bit sample v becomes 65535 - v.
void negate_deep(Job& job);

/// Colour samples become one grey sample each, their brightness (R + G + B) / 3 rounded.
void grey_deep(Job& job);

/// Forgets the 16-bit samples after an edit they cannot follow; the status line says so when
/// there were any.
void drop_deep(Job& job, UiPort& ui);

}  // namespace velkaro
